// The drawing of a playback as vectors: a graphics observer keeps what each drawing call did to
// a rectangle of the screen (the drawing area, or the whole screen) as shapes in colour numbers,
// and writes them as an SVG or PDF page in the palette the screen shows at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/graphics_observer.h"

namespace batch {

enum class VectorFormat { Svg, Pdf };

class VectorPicture : public platform::GraphicsObserver {
 public:
  // The picture of the rectangle left..right x top..bottom of the screen the library is on,
  // starting from what that screen shows now. Installs itself as the observer until destroyed.
  VectorPicture(int left, int top, int right, int bottom);
  ~VectorPicture() override;
  VectorPicture(const VectorPicture&) = delete;
  VectorPicture& operator=(const VectorPicture&) = delete;

  // Writes the page to path, replacing it only when complete; false when it could not.
  bool Write(const std::string& path, VectorFormat format) const;

  void ViewportSet(int left, int top, int right, int bottom) override;
  void PixelPut(int x, int y, int colour) override;
  void LineDrawn(int x1, int y1, int x2, int y2, int colour, uint16_t style) override;
  void BoxDrawn(int x1, int y1, int x2, int y2, int colour, uint16_t style) override;
  void BoxFilled(int x1, int y1, int x2, int y2, int colour) override;
  void RegionFilled(const std::vector<platform::FillRun>& runs,
                    const platform::FillPaint& paint) override;
  void ImagePut(int x, int y, const platform::PlanarImage& image,
                platform::PutAction action) override;
  void PixelsWritten(int page, int left, int top, int right, int bottom) override;

  struct Clip {
    int left = 0, top = 0, right = -1, bottom = -1;
  };
  struct Rectangle {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // One shape in the order drawn. Rectangles: filled in the colour; a stroke: the line of
  // pixels from (x1, y1) to (x2, y2) in the style; a region: rectangles filled with a paint;
  // pixels: a block of colour numbers, -1 where the call left the screen as it was.
  enum class ShapeKind { Rectangles, Stroke, Region, Pixels };
  struct Shape {
    ShapeKind kind = ShapeKind::Rectangles;
    Clip clip;
    int colour = 0;
    std::vector<Rectangle> rectangles;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint16_t style = 0xFFFF;
    platform::FillPaint paint;
    Rectangle block;
    std::vector<int16_t> pixels;
  };

 private:
  // The page of the screen the output shows.
  std::vector<Shape>& PageShapes(int page);
  void AddRectangles(int page, int colour, std::vector<Rectangle> rectangles, const Clip& clip);
  // The pixels of the block as the page holds them now, where touched says so.
  void AddPixels(int page, Rectangle block, const std::vector<bool>& touched, const Clip& clip);

  Rectangle area_;
  int screenHeight_ = 0;
  Clip viewport_;
  std::vector<Shape> pages_[2];
  platform::GraphicsObserver* previous_ = nullptr;
};

}  // namespace batch
