#include "engine/screen_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_fixture.h"

namespace engine {
namespace {

using state::Config;

class DrawingTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { StartEngine(18); }

  static int Count(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += platform::GetPixel(x, y) == colour;
    }
    return n;
  }

  struct Extent {
    int left = 10000, top = 10000, right = -1, bottom = -1;
  };
  // The rectangle around every pixel of the colour.
  static Extent ExtentOf(int colour) {
    Extent e;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (platform::GetPixel(x, y) != colour) continue;
        e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x), std::max(e.bottom, y)};
      }
    }
    return e;
  }
};

TEST(DrawingTablesTest, AnglesUseTheDrawingsPi) {
  BuildDrawingTables();
  // With 3.14159 a quarter turn falls just short of 90 degrees, so its cosine stays positive.
  EXPECT_GT(Tables.QuarterCosine[30], 1e-6f);
  EXPECT_LT(Tables.QuarterCosine[30], 2e-6f);
  EXPECT_FLOAT_EQ(Tables.QuarterSine[30], 1);
  EXPECT_NEAR(Tables.QuarterSine[10], 0.5f, 1e-5f);
  EXPECT_NEAR(Tables.QuarterCosine[1], 0.99863f, 1e-5f);
  for (int level = 0; level <= 3; ++level) EXPECT_EQ(Tables.PowersOfTwo[level + 1], 1 << level);
}

TEST_F(DrawingTest, AQuarterArcBulgesAwayFromItsCentre) {
  DrawQuarterArc(100, 50, 200, 150, 4);
  EXPECT_EQ(platform::GetPixel(200, 150), 4);
  EXPECT_EQ(platform::GetPixel(100, 50), 4);
  EXPECT_EQ(platform::GetPixel(171, 79), 4);   // 45 degrees about (100, 150)
  EXPECT_EQ(platform::GetPixel(150, 100), 0);  // the chord's middle
  EXPECT_EQ(platform::GetPixel(100, 150), 0);
  const Extent e = ExtentOf(4);
  EXPECT_EQ(e.left, 100);
  EXPECT_EQ(e.top, 50);
  EXPECT_EQ(e.right, 200);
  EXPECT_EQ(e.bottom, 150);
  // Only the arc: one pixel per row or column at most where it is steep or flat.
  EXPECT_EQ(Count(100, 50, 200, 50, 4) < 15, true);
}

TEST_F(DrawingTest, EllipsesTakeTheirVerticalRadiusFromTheRatio) {
  const struct {
    int16_t rx, ry;
    float aspect;
    Extent expected;
  } cases[] = {
      {100, 0, 0.43f, {200, 157, 400, 243}},  // a circle corrected for the pixel shape
      {40, 0, 1.0f, {260, 160, 340, 240}},
      {100, 50, 0.43f, {200, 150, 400, 250}},
      {0, 60, 0.43f, {300, 140, 300, 260}},  // a vertical line of 2 x ry
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rx << " " << c.ry);
    platform::FillBox(0, 0, 639, 479, 0);
    Config.AspectRatio = c.aspect;
    DrawEllipse(300, 200, c.rx, c.ry, 4);
    const Extent e = ExtentOf(4);
    EXPECT_EQ(e.left, c.expected.left);
    EXPECT_EQ(e.top, c.expected.top);
    EXPECT_EQ(e.right, c.expected.right);
    EXPECT_EQ(e.bottom, c.expected.bottom);
    EXPECT_EQ(platform::GetPixel(300, 200), c.rx == 0 ? 4 : 0);
  }
  // A vertical line has every pixel.
  EXPECT_EQ(Count(300, 140, 300, 260, 4), 121);
}

TEST_F(DrawingTest, APieWithNegativeSweepIsTwoRadiiAndTheirChord) {
  DrawPie(300, 200, 100, 0, -90, 16, 4);
  EXPECT_EQ(platform::GetPixel(400, 200), 4);
  EXPECT_EQ(platform::GetPixel(300, 243), 4);
  EXPECT_EQ(platform::GetPixel(350, 200), 4);
  EXPECT_EQ(platform::GetPixel(300, 220), 4);
  EXPECT_GE(Count(350, 219, 350, 224, 4), 1);  // the chord
  EXPECT_EQ(platform::GetPixel(330, 215), 0);  // not filled
  EXPECT_EQ(platform::GetPixel(371, 230), 0);  // no rim
  // The last rim point is left in the parse result.
  EXPECT_NEAR(Engine.ArgX2, 300, 0.01);
  EXPECT_NEAR(Engine.ArgY2, 243, 0.01);
}

TEST_F(DrawingTest, AFullPieIsAFilledEllipseWithOneRadius) {
  DrawPie(300, 200, 100, 0, 360, 16, 4);
  for (const auto& [x, y] : {std::pair{300, 157}, {200, 200}, {300, 243}, {400, 200}, {350, 200}}) {
    EXPECT_EQ(platform::GetPixel(x, y), 4) << x << " " << y;
  }
  for (const auto& [x, y] : {std::pair{250, 200}, {350, 190}, {350, 210}, {300, 230}, {300, 170}}) {
    EXPECT_EQ(platform::GetPixel(x, y), 15) << x << " " << y;  // the solid grey tile
  }
  EXPECT_EQ(platform::GetPixel(300, 156), 0);
  EXPECT_EQ(platform::GetPixel(401, 200), 0);
  EXPECT_EQ(platform::GetPixel(250, 199), 15);  // the seed's side has no radius
}

TEST_F(DrawingTest, PieFillsFollowTheFillMode) {
  const struct {
    int16_t fillMode, pattern, maxColour;
    int inside;
  } cases[] = {
      {2, 9, 3, 3},  // a plain fill in the screen's colours
      {2, 4, 15, 3}, {3, 16, 15, 15}, {1, 16, 15, 15},
      {1, 1, 15, 0}, {3, 0, 15, -2},  // pattern 0: no fill, the outline stays open to the seed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fillMode << " " << c.pattern);
    platform::FillBox(0, 0, 639, 479, 2);
    Engine.FillMode = c.fillMode;
    Config.MaxColour = c.maxColour;
    DrawPie(300, 200, 100, 0, 90, c.pattern, 1);
    const int expected = c.inside == -2 ? 2 : c.inside;
    EXPECT_EQ(platform::GetPixel(335, 185), expected);
    EXPECT_EQ(platform::GetPixel(320, 195), expected);
    EXPECT_EQ(platform::GetPixel(280, 195), 2);
  }
}

TEST_F(DrawingTest, PaintAreaFillsWithTheTileOrColourOfThePattern) {
  const struct {
    int16_t mode, fillMode, pattern, maxColour, patternUsed;
    std::vector<uint8_t> rows;  // the tile; empty for a plain fill
    int colour;                 // the tile's set bits, or the plain fill
  } cases[] = {
      {18, 3, 0, 15, 16, {0xFF}, 15},  // 0 is the solid grey
      {18, 3, 17, 15, 16, {0xFF}, 15},
      {18, 3, 4, 15, 4, {0x88, 0x22}, 15},
      {18, 1, 9, 15, 9, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, 15},
      {18, 1, -3, 15, 13, {0x88, 0x00, 0x22, 0x00}, 15},
      {18, 1, 1, 15, 1, {0x00}, 15},
      {6, 3, 8, 1, 8, {0xAA, 0x55}, 1},
      {6, 3, 0, 1, 16, {0xFF}, 1},
      {18, 2, 9, 3, 4, {}, 3},  // brought into colours 0..3
      {18, 2, 0, 15, 1, {}, 0},
      {18, 2, 6, 15, 6, {}, 5},
      {18, 2, 20, 15, 16, {}, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.fillMode << " " << c.pattern);
    StartEngine(c.mode);
    const int before = c.mode == 6 ? 0 : 2;
    const int border = c.mode == 6 ? 1 : 4;
    platform::FillBox(100, 100, 299, 199, before);
    platform::DrawBox(99, 99, 300, 200, border);
    Engine.FillMode = c.fillMode;
    Config.MaxColour = c.maxColour;
    int16_t pattern = c.pattern;
    PaintArea(150, 150, pattern, static_cast<int16_t>(border));
    EXPECT_EQ(pattern, c.patternUsed);
    int wrong = 0;
    for (int y = 100; y <= 199; ++y) {
      for (int x = 100; x <= 299; ++x) {
        const bool set = !c.rows.empty() && ((c.rows[y % c.rows.size()] >> (7 - x % 8)) & 1);
        const int expected = c.rows.empty() ? c.colour : set ? c.colour : 0;
        wrong += platform::GetPixel(x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(platform::GetPixel(99, 150), border);
    EXPECT_EQ(platform::GetPixel(50, 50), 0);
  }
}

TEST_F(DrawingTest, RectangleVariants) {
  const struct {
    int16_t variant, style;
    std::vector<std::array<int, 3>> probes;  // x, y, colour
  } cases[] = {
      {kRectangleLine, 2, {{100, 100, 4}, {101, 100, 2}, {104, 100, 4}, {128, 100, 4}}},
      {kRectangleLine, 0, {{100, 100, 2}, {120, 100, 2}}},  // mask 0 draws nothing
      {kRectangleOutline, 4, {{107, 100, 4}, {108, 100, 2}, {116, 100, 4}, {150, 125, 2}}},
      {kRectangleFilled, 1, {{100, 100, 4}, {150, 125, 4}, {199, 149, 4}, {200, 150, 2}}},
      {kRectangleErased, 1, {{100, 100, 0}, {150, 125, 0}, {199, 149, 0}, {200, 150, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.variant << " " << c.style);
    platform::FillBox(0, 0, 639, 479, 2);
    const int16_t y2 = c.variant == kRectangleLine ? 100 : 149;
    DrawRectangle(100, 100, 199, y2, c.variant, c.style, 4);
    for (const auto& [x, y, colour] : c.probes) EXPECT_EQ(platform::GetPixel(x, y), colour) << x;
  }
}

}  // namespace
}  // namespace engine
