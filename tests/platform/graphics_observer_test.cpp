#include "platform/video/graphics_observer.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/video_services.h"
#include "platform/video/video_state.h"

namespace platform {
namespace {

// Writes every call down as a line of text; keeps the pixels of the fills.
class Listener : public GraphicsObserver {
 public:
  std::vector<std::string> calls;
  std::set<std::pair<int, int>> filled;
  FillPaint paint;

  void ViewportSet(int l, int t, int r, int b) override { Note("view", {l, t, r, b}); }
  void PixelPut(int x, int y, int c) override { Note("pixel", {x, y, c}); }
  void LineDrawn(int x1, int y1, int x2, int y2, int c, uint16_t s) override {
    Note("line", {x1, y1, x2, y2, c, s});
  }
  void BoxDrawn(int x1, int y1, int x2, int y2, int c, uint16_t s) override {
    Note("box", {x1, y1, x2, y2, c, s});
  }
  void BoxFilled(int x1, int y1, int x2, int y2, int c) override {
    Note("fillbox", {x1, y1, x2, y2, c});
  }
  void RegionFilled(const std::vector<FillRun>& runs, const FillPaint& p) override {
    for (const FillRun& run : runs) {
      for (int x = run.left; x <= run.right; ++x) {
        EXPECT_TRUE(filled.insert({x, run.y}).second) << "painted twice: " << x << "," << run.y;
      }
    }
    paint = p;
    Note("region", {p.rows});
  }
  void ImagePut(int x, int y, const PlanarImage& image, PutAction a) override {
    Note("image", {x, y, image.width, image.height, static_cast<int>(a)});
  }
  void PixelsWritten(int page, int l, int t, int r, int b) override {
    Note("written", {page, l, t, r, b});
  }

 private:
  void Note(const char* what, std::initializer_list<int> values) {
    std::ostringstream text;
    text << what;
    for (int v : values) text << ' ' << v;
    calls.push_back(text.str());
  }
};

class GraphicsObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetVideo();
    ResetGraphics();
    ResetVideoServices();
    ASSERT_TRUE(EnterMode(18));
    ASSERT_TRUE(SetGraphicsScreen(18));
    SetGraphicsObserver(&listener);
  }
  void TearDown() override { SetGraphicsObserver(nullptr); }
  Listener listener;
};

TEST_F(GraphicsObserverTest, CallsArriveWithTheirArgumentsAndMaskedColours) {
  SetViewport(300, 200, 10, 20);
  PutPixel(12, 22, 0x15);
  DrawLine(10, 20, 100, 50, 3, 0xF0F0);
  DrawBox(50, 60, 20, 30, 4, 0xAAAA);
  DrawBox(20, 30, 20, 90, 6);  // one pixel wide: the line it is drawn as
  FillBox(0, 0, 40, 40, 18);
  PutImage(30, 40, PlanarImage::Blank(9, 3, 4), PutAction::ExclusiveOr);
  // Calls that draw nothing are not heard of.
  SetViewport(1000, 1000, 2000, 2000);
  PutPixel(1, 1, 1);
  DrawLine(0, 0, 9, 9, 1);
  FillBox(0, 0, 9, 9, 1);
  FloodFill(5, 5, 1, 2);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{
                                "view 10 20 300 200", "pixel 12 22 5", "line 10 20 100 50 3 61680",
                                "box 50 60 20 30 4 43690", "line 20 30 20 90 6 65535",
                                "fillbox 0 0 40 40 2", "image 30 40 9 3 1", "view 0 0 -1 -1"}));
}

// The fills report exactly the pixels that changed, each once, and the tile they took.
TEST_F(GraphicsObserverTest, AFloodFillReportsThePixelsItPainted) {
  // A ring with a gap on a scribbled ground, and a viewport that cuts it.
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) PutPixel(x, y, (x * 3 + y) % 7 == 0 ? 9 : 0);
  }
  DrawBox(20, 20, 140, 100, 15);
  DrawBox(40, 40, 120, 80, 15);
  PutPixel(20, 60, 0);
  SetViewport(0, 0, 130, 119);
  const std::vector<uint8_t> tile = {0xF0, 0x0F, 0, 0, 0x0F, 0xF0, 0, 0};  // two rows, 4 planes
  for (int tiled = 0; tiled < 2; ++tiled) {
    listener.filled.clear();
    const std::vector<uint8_t> before = Video.pixels[0];
    if (tiled) {
      FloodFillTile(30, 30, tile, 15);
    } else {
      FloodFill(30, 30, 4, 15);
    }
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const size_t at = static_cast<size_t>(y) * 640 + static_cast<size_t>(x);
        if (Video.pixels[0][at] != before[at]) changed.insert({x, y});
      }
    }
    // Pixels already of the fill's colour change nothing but are painted all the same.
    for (const auto& [x, y] : listener.filled) {
      if (!changed.count({x, y})) {
        EXPECT_EQ(before[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)], GetPixel(x, y));
      }
    }
    for (const auto& p : changed)
      EXPECT_TRUE(listener.filled.count(p)) << p.first << "," << p.second;
    EXPECT_TRUE(listener.filled.count({25, 60}));    // through the gap
    EXPECT_FALSE(listener.filled.count({131, 60}));  // beyond the viewport
    EXPECT_FALSE(listener.filled.count({60, 60}));   // inside the inner box
    for (const auto& [x, y] : listener.filled) {
      ASSERT_EQ(GetPixel(x, y),
                listener.paint.colours[static_cast<size_t>(8 * (y % listener.paint.rows) + x % 8)]);
    }
  }
  EXPECT_EQ(listener.paint.rows, 2);
}

TEST_F(GraphicsObserverTest, CharactersInGraphicsCellsReportTheirCell) {
  listener.calls.clear();
  WriteText(2, 3, "A");
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"written 0 24 32 31 47"}));
}

}  // namespace
}  // namespace platform
