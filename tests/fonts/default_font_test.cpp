// The default font as the build makes it from its glyph source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "fonts/font_files.h"
#include "support/case_names.h"

namespace fonts {
namespace {

std::vector<uint8_t> ShippedFile() {
  std::ifstream file(DEFAULT_FONT_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DefaultFontTest : public FontFixture {
 protected:
  void SetUp() override {
    Begin();
    PutHostFile("TRACELIN.FON", ShippedFile());
    std::string name, title;
    int16_t width = 0;
    int16_t result = -1;
    LoadDefaultFont(name, title, width, result);
    ASSERT_EQ(result, 0);
    title_ = title;
  }

  bool Pixel(int code, int column, int row) const {
    return GlyphPixel(Fonts.DefaultGlyphs[static_cast<size_t>(16 * code + row)], column);
  }
  // The set pixels of a character as (column, row) pairs.
  std::set<std::pair<int, int>> Pixels(int code) const {
    std::set<std::pair<int, int>> set;
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 16; ++column) {
        if (Pixel(code, column, row)) set.insert({column, row});
      }
    }
    return set;
  }
  // Whether every set pixel lies within columns 0..width-1 and rows 0..height-1.
  bool Within(int code, int width, int height) const {
    for (const auto& [column, row] : Pixels(code)) {
      if (column >= width || row >= height) return false;
    }
    return true;
  }

  std::string title_;
};

TEST_F(DefaultFontTest, TheFileHasTheFontHeader) {
  const std::vector<uint8_t> file = ShippedFile();
  ASSERT_EQ(file.size(), 8256u);
  const std::vector<int> header{16, 16, 6, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16 ^ 16 ^ 6 ^ 10, 320};
  for (int word = 1; word <= 16; ++word)
    EXPECT_EQ(HeaderWord(file, word), header[word - 1]) << word;
  EXPECT_EQ(title_, "TRACELIN standard font");
  EXPECT_EQ(Fonts.DefaultFontWidth, 6);
  EXPECT_EQ(Fonts.DefaultFontHeight, 10);
}

TEST_F(DefaultFontTest, EveryPrintableCharacterIsDrawnWithinTheFontAndUnlikeTheOthers) {
  EXPECT_TRUE(Pixels(32).empty());
  std::set<std::set<std::pair<int, int>>> seen;
  for (int code = 33; code <= 126; ++code) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(Pixels(code).empty());
    // Column 5 and the rows below 10 are never drawn: nothing may depend on them.
    EXPECT_TRUE(Within(code, 5, 10));
    EXPECT_TRUE(seen.insert(Pixels(code)).second);
  }
}

// Where each pointer shape is put on the pointer: the pixel of the image at the pointer.
struct HotSpot {
  int glyph, column, row;
};

void PrintTo(const HotSpot& c, std::ostream* os) {
  *os << "glyph " << c.glyph << " at column " << c.column << " row " << c.row;
}

class PointerShapeTest : public DefaultFontTest, public ::testing::WithParamInterface<HotSpot> {};

TEST_P(PointerShapeTest, HasItsHotSpotSet) {
  const HotSpot& c = GetParam();
  EXPECT_TRUE(Pixel(c.glyph, c.column, c.row));
}

INSTANTIATE_TEST_SUITE_P(Shapes, PointerShapeTest,
                         ::testing::Values(HotSpot{1, 0, 0}, HotSpot{2, 15, 0}, HotSpot{3, 0, 15},
                                           HotSpot{4, 15, 15}, HotSpot{5, 7, 7}, HotSpot{8, 7, 7},
                                           HotSpot{9, 8, 15}),
                         [](const auto& test) {
                           return testing_support::Numbered("Glyph", test.param.glyph);
                         });

TEST_F(DefaultFontTest, TheCornerArrowsAreOneArrowMirrored) {
  const auto arrow = Pixels(1);
  ASSERT_FALSE(arrow.empty());
  std::set<std::pair<int, int>> right, down, both;
  for (const auto& [column, row] : arrow) {
    right.insert({15 - column, row});
    down.insert({column, 15 - row});
    both.insert({15 - column, 15 - row});
  }
  EXPECT_EQ(Pixels(2), right);
  EXPECT_EQ(Pixels(3), down);
  EXPECT_EQ(Pixels(4), both);
}

TEST_F(DefaultFontTest, TheCentredShapesAreSymmetricAboutTheirHotSpot) {
  // Left and right of column 7 for the cross-hair and the busy sign, of column 8 for the arrow
  // down; above and below row 7 for the cross-hair (the busy sign's sand has run down).
  const auto mirrored = [this](int glyph, int axis) {
    for (const auto& [column, row] : Pixels(glyph)) {
      if (!Pixel(glyph, 2 * axis - column, row)) return false;
    }
    return true;
  };
  EXPECT_TRUE(mirrored(5, 7));
  EXPECT_TRUE(mirrored(8, 7));
  EXPECT_TRUE(mirrored(9, 8));
  for (const auto& [column, row] : Pixels(5)) EXPECT_TRUE(Pixel(5, column, 14 - row));
}

TEST_F(DefaultFontTest, TheTextBarAndThePanelMarkerFitWhereTheyAreDrawn) {
  // The text bar covers a cell of any height from its top.
  for (int row = 0; row < 16; ++row) EXPECT_TRUE(Pixel(6, 0, row)) << row;
  // The marker image is 16 x 12, and it sits 14 pixels before the samples of either panel.
  EXPECT_FALSE(Pixels(7).empty());
  EXPECT_TRUE(Within(7, 14, 12));
}

TEST_F(DefaultFontTest, TheChartMarkersAreSmallSymbolsCentredOnTheirPoint) {
  std::set<std::set<std::pair<int, int>>> seen;
  for (int code = 10; code <= 17; ++code) {
    SCOPED_TRACE(code);
    ASSERT_FALSE(Pixels(code).empty());
    EXPECT_TRUE(Within(code, 5, 5));
    // Drawn 2 pixels up and left of the point: the symbol is centred on pixel (2, 2).
    int top = 15, bottom = 0;
    for (const auto& [column, row] : Pixels(code)) {
      EXPECT_TRUE(Pixel(code, 4 - column, row));
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
    EXPECT_EQ(top + bottom, 4);
    EXPECT_TRUE(seen.insert(Pixels(code)).second);
  }
}

}  // namespace
}  // namespace fonts
