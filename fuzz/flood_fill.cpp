// A flood fill against a plain model of what it must paint: the four-connected pixels of the seed
// in the viewport that are not of the border colour, as the picture was. The input draws the
// picture (lines and boxes, so that corridors of every width come about), then chooses the
// screen, the viewport, the seed, the border, a colour or a tile, and whether an observer listens;
// any pixel the fill paints otherwise than the model, or a region pixel the observer is told of
// other than once, stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/video/graphics.h"
#include "platform/video/graphics_observer.h"
#include "platform/video/video_state.h"
#include "support/fill_model.h"

namespace {

// The input's bytes, one at a time, zeros once they run out.
struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Next() { return at < size ? data[at++] : 0; }
  int Word() { return Next() << 8 | Next(); }
};

std::vector<uint8_t> Screen() { return platform::Video.pixels[platform::Video.drawingPage]; }

// Counts the times each pixel is told as filled.
struct FillCounter : platform::GraphicsObserver {
  FillCounter(int rowWidth, size_t pixels) : width(rowWidth), told(pixels, 0) {}
  void ViewportSet(int, int, int, int) override {}
  void PixelPut(int, int, int) override {}
  void LineDrawn(int, int, int, int, int, uint16_t) override {}
  void BoxDrawn(int, int, int, int, int, uint16_t) override {}
  void BoxFilled(int, int, int, int, int) override {}
  void RegionFilled(const std::vector<platform::FillRun>& runs,
                    const platform::FillPaint&) override {
    for (const platform::FillRun& run : runs) {
      for (int x = run.left; x <= run.right; ++x) ++told[static_cast<size_t>(run.y * width + x)];
    }
  }
  void ImagePut(int, int, const platform::PlanarImage&, platform::PutAction) override {}
  void PixelsWritten(int, int, int, int, int) override {}

  const int width;
  std::vector<int> told;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  Bytes in{data, size};
  constexpr int16_t kModes[] = {18, 16, 14, 17, 6};
  const int16_t mode = kModes[in.Next() % 5];
  ResetVideo();
  ResetGraphics();
  if (!EnterMode(mode) || !SetGraphicsScreen(mode)) return 0;
  const int width = Graphics.width, height = Graphics.height;
  const int colours = Graphics.colours;
  AllowWideCompares(in.Next() % 2 == 0);
  const int border = in.Next() % colours;
  // The picture: up to 64 lines and boxes, each in the border colour or another one.
  const int shapes = in.Next() % 65;
  for (int shape = 0; shape < shapes; ++shape) {
    const int kind = in.Next();
    const int x1 = in.Word() % width, y1 = in.Word() % height;
    const int x2 = in.Word() % width, y2 = in.Word() % height;
    const int colour = kind & 0x10 ? (kind >> 5) % colours : border;
    switch (kind % 4) {
      case 0: DrawLine(x1, y1, x2, y2, colour); break;
      case 1: DrawLine(x1, y1, x1, y2, colour); break;  // upright walls make corridors
      case 2: DrawBox(x1, y1, x2, y2, colour); break;
      default: FillBox(x1, y1, x2, y2, colour); break;
    }
  }
  SetViewport(in.Word() % width, in.Word() % height, in.Word() % width, in.Word() % height);
  const int seedX = in.Word() % width, seedY = in.Word() % height;
  const bool tiled = in.Next() % 2 == 1;
  std::vector<uint8_t> tile;
  if (tiled) {
    const int rows = 1 + in.Next() % 8;
    for (int i = 0; i < rows * Graphics.planes; ++i)
      tile.push_back(static_cast<uint8_t>(in.Next()));
  }
  const int colour = in.Next() % colours;
  const bool observed = in.Next() % 4 == 0;

  // The model, on the picture as it was.
  const std::vector<uint8_t> before = Screen();
  const testing_support::FillView view{Graphics.viewLeft, Graphics.viewTop, Graphics.viewRight,
                                       Graphics.viewBottom};
  const std::vector<uint8_t> region =
      testing_support::FillRegion(before, width, view, seedX, seedY, static_cast<uint8_t>(border));
  std::vector<uint8_t> expected = before;
  for (size_t i = 0; i < region.size(); ++i) {
    if (region[i] == 0) continue;
    const int x = static_cast<int>(i % static_cast<size_t>(width));
    const int y = static_cast<int>(i / static_cast<size_t>(width));
    expected[i] =
        tiled ? static_cast<uint8_t>(testing_support::TileColour(tile, Graphics.planes, x, y) &
                                     (colours - 1))
              : static_cast<uint8_t>(colour);
  }

  FillCounter counter(width, before.size());
  if (observed) SetGraphicsObserver(&counter);
  if (tiled) {
    FloodFillTile(seedX, seedY, tile, border);
  } else {
    FloodFill(seedX, seedY, colour, border);
  }
  SetGraphicsObserver(nullptr);
  if (Screen() != expected) std::abort();
  if (observed) {
    for (size_t i = 0; i < region.size(); ++i) {
      if (counter.told[i] != (region[i] != 0 ? 1 : 0)) std::abort();
    }
  }
  return 0;
}
