#include "engine/coordinate_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"

namespace engine {
namespace {

using state::Config;

class MappingTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { StartEngine(18); }

  // A drawing area 512 x 256 pixels, whose default window maps without any arithmetic.
  void UseExactArea() {
    Config.AreaLeft = 64;
    Config.AreaRight = 576;
    Config.AreaTop = 32;
    Config.AreaBottom = 288;
    SetWindow(0, 0, 512, 256);
  }
  static void Rotate(float degrees) {
    Engine.Rotation = degrees * kPi / 180;
    SetTransform(0, 0);
  }
};

TEST_F(MappingTest, TheDefaultWindowIsTheDrawingAreaWithYUp) {
  const float w = static_cast<float>(Config.AreaRight - Config.AreaLeft);
  const float h = static_cast<float>(Config.AreaBottom - Config.AreaTop);
  int16_t sx = 0, sy = 0;
  WorldToScreen(0, 0, sx, sy);
  EXPECT_EQ(sx, Config.AreaLeft);
  EXPECT_EQ(sy, Config.AreaBottom);
  WorldToScreen(w, h, sx, sy);
  EXPECT_EQ(sx, Config.AreaRight);
  EXPECT_EQ(sy, Config.AreaTop);

  UseExactArea();
  EXPECT_EQ(Engine.TransformActive, 0);
  WorldToScreen(10.5f, 3.5f, sx, sy);  // halves go to the even pixel
  EXPECT_EQ(sx, 64 + 10);
  EXPECT_EQ(sy, 288 - 4);
  WorldToScreen(30000, -30000, sx, sy);  // pixel for pixel there is no limit
  EXPECT_EQ(sx, 30064);
  EXPECT_EQ(sy, 30288);
}

TEST_F(MappingTest, ScreenToWorldAndBackGiveTheSamePixel) {
  const struct {
    float left, bottom, right, top, scaleX, scaleY;
  } windows[] = {
      {0, 0, 535, 443, 1, 1},    {0, 0, 100, 100, 1, 1},  {-250, -40, 1250, 960, 1, 1},
      {10, 20, 30, 40, 2, 0.5f}, {-1, -1, 1, 1, 1.5f, 3},
  };
  const int16_t xs[] = {48, 49, 300, 582, 583};
  const int16_t ys[] = {32, 33, 250, 476, 477};
  for (const auto& w : windows) {
    Engine.ScaleX = w.scaleX;
    Engine.ScaleY = w.scaleY;
    SetWindow(w.left, w.bottom, w.right, w.top);
    for (int16_t sx : xs) {
      for (int16_t sy : ys) {
        float wx = 0, wy = 0;
        ScreenToWorld(sx, sy, wx, wy);
        int16_t x = 0, y = 0;
        WorldToScreen(wx, wy, x, y);
        EXPECT_EQ(x, sx) << w.left << " " << w.right << " " << wx;
        EXPECT_EQ(y, sy) << w.bottom << " " << w.top << " " << wy;
      }
    }
  }
}

TEST_F(MappingTest, AWindowOfAHundredUnitsOnFiveHundredPixels) {
  Config.AreaLeft = 50;
  Config.AreaRight = 550;
  SetWindow(0, 0, 100, 100);
  EXPECT_FLOAT_EQ(Engine.PixelsPerUnitX, 5);
  EXPECT_EQ(Engine.TransformActive, 1);
  int16_t sx = 0, sy = 0;
  WorldToScreen(50, 50, sx, sy);
  EXPECT_EQ(sx, 300);
  EXPECT_EQ(sy, (Config.AreaTop + Config.AreaBottom) / 2);
  // Scale 2 shows half of the window about its centre.
  Engine.ScaleX = 2;
  SetTransform(0, 0);
  WorldToScreen(75, 50, sx, sy);
  EXPECT_EQ(sx, 550);
}

TEST_F(MappingTest, ScreenPointsFarOutsideStopAt22000) {
  SetWindow(0, 0, 100, 100);
  for (float rotation : {0.0f, 30.0f}) {
    Rotate(rotation);
    int16_t sx = 0, sy = 0;
    WorldToScreen(1e7f, 1e7f, sx, sy);
    EXPECT_EQ(sx, 22000) << rotation;
    EXPECT_EQ(sy, -22000) << rotation;
    WorldToScreen(-1e7f, -1e7f, sx, sy);
    EXPECT_EQ(sx, -22000) << rotation;
    EXPECT_EQ(sy, 22000) << rotation;
  }
}

// A quarter turn takes each direction from the centre a quarter turn further counter-clockwise
// (as seen on the screen and the paper); the screen stretches the result, the plotter not.
TEST_F(MappingTest, AQuarterTurnMovesEveryQuadrantOnByOne) {
  const struct {
    float dx, dy;          // world offset from the window centre
    int expectX, expectY;  // signs of the turned offset, world orientation (y up)
  } cases[] = {
      {40, 0, 0, 1},   {0, 40, -1, 0},    {-40, 0, 0, -1},   {0, -40, 1, 0},
      {30, 20, -1, 1}, {-30, 20, -1, -1}, {-30, -20, 1, -1}, {30, -20, 1, 1},
  };
  UseExactArea();
  Rotate(90);
  const float cx = Engine.WindowCentreX;
  const float cy = Engine.WindowCentreY;
  auto sign = [](float v) { return std::fabs(v) < 1.5f ? 0 : v > 0 ? 1 : -1; };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
    int16_t sx = 0, sy = 0;
    WorldToScreen(cx + c.dx, cy + c.dy, sx, sy);
    EXPECT_EQ(sign(sx - Engine.AreaCentreX), c.expectX);
    EXPECT_EQ(sign(Engine.AreaCentreY - sy), c.expectY);
    float px = 0, py = 0;
    WorldToPlotter(cx + c.dx, cy + c.dy, px, py);
    EXPECT_EQ(sign(px - cx), c.expectX);
    EXPECT_EQ(sign(py - cy), c.expectY);
    EXPECT_NEAR(std::hypot(px - cx, py - cy), std::hypot(c.dx, c.dy), 1e-3);
  }
  // Straight above the centre the base angle is a quarter turn: on the 2 : 1 area the point
  // lands left of the centre, 1.5 times as far.
  int16_t sx = 0, sy = 0;
  WorldToScreen(cx, cy + 40, sx, sy);
  EXPECT_EQ(sx, 320 - 60);
  EXPECT_EQ(sy, 160);
}

TEST_F(MappingTest, TheWindowFillsThePageAboutItsCentre) {
  int16_t px = 0, py = 0;
  const float w = Engine.WindowRight;
  const float h = Engine.WindowTop;
  WorldToPage(0, 0, px, py);  // 0.5 and 1499.5 go to the even neighbours
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 1500);
  WorldToPage(w, h, px, py);
  EXPECT_EQ(px, 2400);
  EXPECT_EQ(py, 0);
  for (float rotation : {0.0f, 30.0f, 90.0f, 180.0f, 270.0f, -45.0f}) {
    Rotate(rotation);
    WorldToPage(w / 2, h / 2, px, py);
    EXPECT_EQ(px, 1200) << rotation;
    EXPECT_EQ(py, 750) << rotation;
  }
  // A quarter turn on the page: right of the centre goes up, shrunk by 0.625 x 0.875.
  Rotate(90);
  WorldToPage(w / 2 + w / 4, h / 2, px, py);
  EXPECT_NEAR(px, 1200, 1);
  EXPECT_NEAR(py, 750 - 599.75 * 0.625 * 0.875, 1);
}

TEST_F(MappingTest, ThePlotterScalesAboutTheWindowCentreAndShiftsItsOrigin) {
  SetWindow(-100, -50, 300, 350);  // centre (100, 150)
  Engine.ScaleX = 2;
  Engine.ScaleY = 0.5f;
  Engine.PlotOffsetX = 100;
  Engine.PlotOffsetY = 50;
  float px = 0, py = 0;
  WorldToPlotter(150, 250, px, py);
  EXPECT_FLOAT_EQ(px, 100 + 100 + 100);
  EXPECT_FLOAT_EQ(py, 150 + 50 + 50);
}

TEST_F(MappingTest, RecordedPointsIgnoreTheRotation) {
  UseExactArea();
  Rotate(90);
  float wx = 0, wy = 0;
  ScreenToWorld(330, 160, wx, wy);
  EXPECT_FLOAT_EQ(wx, 266);
  EXPECT_FLOAT_EQ(wy, 128);
  SetTransform(74, 278);
  EXPECT_FLOAT_EQ(Engine.ReferenceX, 10);
  EXPECT_FLOAT_EQ(Engine.ReferenceY, 10);
}

}  // namespace
}  // namespace engine
