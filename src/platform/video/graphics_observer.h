// An observer of the screen's drawing: the graphics library and the video services tell it of
// every call that drew, after drawing, with what the call was given, so that a second picture
// (vectors, say) can be built beside the pixels. None is installed by default; then the library
// only tests one pointer per call.
//
// The library's calls concern the page Video.drawingPage names at the time of the call and are
// clipped by the viewport last reported; a call that draws nothing at all (no screen, an empty
// viewport) is not reported. Colours arrive masked to the screen's colour count.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/graphics.h"

namespace platform {

// The pixels left..right of row y that a flood fill painted.
struct FillRun {
  int y = 0, left = 0, right = 0;
};

// What a flood fill painted with: 8 colours for each row, the rows repeating downwards, aligned
// to the screen (pixel (x, y) took colours[8 x (y mod rows) + x mod 8]). One row for one colour.
struct FillPaint {
  int rows = 0;
  std::vector<uint8_t> colours;
};

class GraphicsObserver {
 public:
  virtual ~GraphicsObserver() = default;
  // The viewport, inclusive; empty when left > right.
  virtual void ViewportSet(int left, int top, int right, int bottom) = 0;
  virtual void PixelPut(int x, int y, int colour) = 0;
  virtual void LineDrawn(int x1, int y1, int x2, int y2, int colour, uint16_t style) = 0;
  // A rectangle one pixel wide or high is reported as the line it is drawn as.
  virtual void BoxDrawn(int x1, int y1, int x2, int y2, int colour, uint16_t style) = 0;
  virtual void BoxFilled(int x1, int y1, int x2, int y2, int colour) = 0;
  // runs: exactly the pixels painted, each once.
  virtual void RegionFilled(const std::vector<FillRun>& runs, const FillPaint& paint) = 0;
  virtual void ImagePut(int x, int y, const PlanarImage& image, PutAction action) = 0;
  // The rectangle of page was written outside the library (characters in graphics cells,
  // scrolling), without regard to the viewport; its pixels are to be read from the page.
  virtual void PixelsWritten(int page, int left, int top, int right, int bottom) = 0;
};

// Installs the observer (null: none). It stays installed over ResetGraphics.
void SetGraphicsObserver(GraphicsObserver* observer);
GraphicsObserver* CurrentGraphicsObserver();

}  // namespace platform
