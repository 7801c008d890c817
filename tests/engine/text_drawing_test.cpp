#include "engine/text_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_fixture.h"
#include "fonts/font_files.h"
#include "fonts/glyph_drawing.h"

namespace engine {
namespace {

using fonts::DrawGlyph;
using fonts::Fonts;
using state::Config;

// A font whose characters fill their cells, so that every pixel drawn shows, and a default font
// of another size with a hole in each row.
void SetFonts(int16_t width, int16_t height) {
  fonts::ResetFonts();
  Fonts.FontWidth = width;
  Fonts.FontHeight = height;
  Fonts.FontGlyphs.fill(0xFFFF);
  Fonts.DefaultFontWidth = 6;
  Fonts.DefaultFontHeight = 5;
  Fonts.DefaultGlyphs.fill(0x00B4);  // pixels 1, 3, 4, 6: X.XX.X
}

struct Extent {
  int left = 10000, top = 10000, right = -1, bottom = -1, count = 0;
};

Extent ExtentOf(int colour) {
  Extent e;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (platform::GetPixel(x, y) != colour) continue;
      e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x), std::max(e.bottom, y),
           e.count + 1};
    }
  }
  return e;
}

std::vector<uint8_t> Screen() {
  platform::PlanarImage image;
  platform::GetImage(0, 0, 639, 479, image);
  return image.bytes;
}

class TextDrawingTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    StartEngine(18);
    SetFonts(8, 8);
  }
};

TEST_F(TextDrawingTest, GlyphsAreCutAtTheAreasRightAndBottomEdges) {
  const int right = Config.AreaRight;    // 583
  const int bottom = Config.AreaBottom;  // 477
  const int left = Config.AreaLeft;
  const int top = Config.AreaTop;
  const struct {
    const char* what;
    int code, x, y;
    int16_t size, width;
    Extent expected;  // count 0: nothing drawn
  } cases[] = {
      {"whole", 65, 100, 100, 1, 8, {100, 100, 107, 107, 64}},
      {"four columns left", 65, right - 3, 100, 1, 8, {right - 3, 100, right, 107, 32}},
      {"one column left", 65, right, 100, 1, 8, {right, 100, right, 107, 8}},
      {"three rows left", 65, 100, bottom - 2, 1, 8, {100, bottom - 2, 107, bottom, 24}},
      // Doubled columns are taken off whole: 9 pixels hold four of them.
      {"doubled columns", 65, right - 8, 100, 3, 8, {right - 8, 100, right - 1, 123, 192}},
      {"tripled rows cut by pixel", 65, 100, bottom - 4, 3, 8, {100, bottom - 4, 115, bottom, 80}},
      {"wide font", 65, 100, 100, 1, 16, {100, 100, 115, 107, 128}},
      {"code 300", 300, 100, 100, 1, 8, {}},
      {"code -1", -1, 100, 100, 1, 8, {}},
      {"left of the area", 65, left - 1, 100, 1, 8, {}},
      {"right of the area", 65, right + 1, 100, 1, 8, {}},
      {"above the area", 65, 100, top - 1, 1, 8, {}},
      {"below the area", 65, 100, bottom + 1, 1, 8, {}},
      {"font width 0", 65, 100, 100, 1, 0, {}},
      {"font width 17", 65, 100, 100, 1, 17, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::FillBox(0, 0, 639, 479, 0);
    SetFonts(c.width, 8);
    int16_t characterWidth = 0;
    fonts::SetTextSize(characterWidth, c.size);
    DrawGlyph(static_cast<int16_t>(c.code), static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
              4);
    const Extent e = ExtentOf(4);
    EXPECT_EQ(e.count, c.expected.count);
    if (c.expected.count == 0) continue;
    EXPECT_EQ(e.left, c.expected.left);
    EXPECT_EQ(e.top, c.expected.top);
    EXPECT_EQ(e.right, c.expected.right);
    EXPECT_EQ(e.bottom, c.expected.bottom);
  }
}

TEST_F(TextDrawingTest, GlyphsUseOnlyTheirFirstColumnsAndRows) {
  // Rows beyond the font's height and pixels beyond its width are never drawn.
  SetFonts(5, 3);
  DrawGlyph(65, 200, 200, 4);
  const Extent e = ExtentOf(4);
  EXPECT_EQ(e.right, 204);
  EXPECT_EQ(e.bottom, 202);
  EXPECT_EQ(e.count, 15);
}

TEST_F(TextDrawingTest, TheColoursBitsChooseThePlanes) {
  // Over colour 2, exclusive-or with colour 5 (planes 0 and 2) gives 7; over 5 it gives 0.
  const struct {
    int16_t mode, background, colour;
    int expected;
  } cases[] = {{18, 2, 5, 7}, {18, 5, 5, 0}, {18, 0, 15, 15}, {17, 0, 5, 1}, {17, 1, 4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.colour);
    StartEngine(c.mode);
    SetFonts(8, 8);
    platform::FillBox(0, 0, 639, 479, c.background);
    DrawGlyph(65, 100, 100, c.colour);
    EXPECT_EQ(platform::GetPixel(103, 104), c.expected);
    EXPECT_EQ(platform::GetPixel(108, 104), c.background);
  }
}

TEST_F(TextDrawingTest, DrawingTheSameTextTwiceRestoresTheScreen) {
  // A background with detail under the text, and glyphs with holes.
  for (int x = 90; x < 200; x += 3) platform::DrawLine(x, 90, x + 20, 130, x % 16);
  for (size_t k = 0; k < Fonts.FontGlyphs.size(); ++k) {
    Fonts.FontGlyphs[k] = static_cast<uint16_t>(k * 2654435761u >> 7);
  }
  int16_t characterWidth = 0;
  fonts::SetTextSize(characterWidth, 4);
  const std::vector<uint8_t> before = Screen();
  int16_t mode = kCurrentFontText;
  DrawText("Tx7", 100, 100, 9, mode);
  EXPECT_TRUE(Screen() != before);
  DrawText("Tx7", 100, 100, 9, mode);
  EXPECT_TRUE(Screen() == before);
}

TEST_F(TextDrawingTest, TextAdvancesByTheScaledWidthAndStopsPastTheArea) {
  int16_t characterWidth = 0;
  fonts::SetTextSize(characterWidth, 3);  // 2 x 3
  int16_t mode = kCurrentFontText;
  DrawText("AA", 100, 100, 4, mode);
  Extent e = ExtentOf(4);
  EXPECT_EQ(e.right, 131);  // two characters of 16 x 24
  EXPECT_EQ(e.bottom, 123);
  EXPECT_EQ(e.count, 2 * 16 * 24);
  EXPECT_EQ(mode, kCurrentFontText);

  // A character whose start is past the right edge ends the text, even one that would be cut.
  platform::FillBox(0, 0, 639, 479, 0);
  fonts::SetTextSize(characterWidth, 1);
  DrawText("ABCD", static_cast<int16_t>(Config.AreaRight - 12), 100, 4, mode);
  e = ExtentOf(4);
  EXPECT_EQ(e.left, Config.AreaRight - 12);
  EXPECT_EQ(e.right, Config.AreaRight);
  EXPECT_EQ(e.count, (8 + 5) * 8);
}

TEST_F(TextDrawingTest, TheSmallTextUsesTheDefaultFontAndGivesItsAdvance) {
  // Another font loaded and a large size in force do not change the program's own small text.
  int16_t characterWidth = 0;
  fonts::SetTextSize(characterWidth, 4);
  int16_t mode = kDefaultFontText;
  DrawText("AB", 100, 100, 4, mode);
  EXPECT_EQ(mode, 6);
  const Extent e = ExtentOf(4);
  EXPECT_EQ(e.left, 100);
  EXPECT_EQ(e.right, 111);
  EXPECT_EQ(e.bottom, 104);
  EXPECT_EQ(e.count, 2 * 4 * 5);
  EXPECT_EQ(platform::GetPixel(101, 100), 0);  // the default glyph's hole
  EXPECT_EQ(platform::GetPixel(106, 100), 4);  // the second character right after the first
  // The current font and size are back.
  EXPECT_EQ(Fonts.FontWidth, 8);
  EXPECT_EQ(Fonts.FontHeight, 8);
  EXPECT_EQ(Fonts.TextScaleX, 2);
  EXPECT_EQ(Fonts.TextScaleY, 4);
  EXPECT_EQ(Fonts.DefaultFontActive, 0);
}

}  // namespace
}  // namespace engine
