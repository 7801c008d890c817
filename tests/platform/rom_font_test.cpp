#include "platform/video/rom_font.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/case_names.h"

namespace platform {
namespace {

class RomFontSizes : public ::testing::TestWithParam<int> {
 protected:
  int height() const { return GetParam(); }
  const uint8_t* Glyph(int code) const { return RomGlyph(height(), static_cast<uint8_t>(code)); }
  // The rows in which a glyph touches its left (bit 7) or right (bit 0) edge.
  std::vector<int> EdgeRows(int code, uint8_t bit) const {
    std::vector<int> rows;
    for (int y = 0; y < height(); ++y) {
      if (Glyph(code)[y] & bit) rows.push_back(y);
    }
    return rows;
  }
};

TEST_P(RomFontSizes, EveryCharacterButTheBlanksHasPixels) {
  for (int code = 0; code < 256; ++code) {
    bool any = false;
    for (int y = 0; y < height(); ++y) any = any || Glyph(code)[y] != 0;
    const bool blank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(any, !blank) << "code " << code;
  }
  EXPECT_NE(std::vector<uint8_t>(Glyph('A'), Glyph('A') + height()),
            std::vector<uint8_t>(Glyph('B'), Glyph('B') + height()));
}

TEST_P(RomFontSizes, BoxDrawingStrokesJoinAcrossCells) {
  // Left and right neighbours: the right edge of the first meets the left edge of the second.
  const int horizontal[][2] = {{218, 196}, {196, 191}, {196, 196}, {192, 196},
                               {196, 217}, {195, 196}, {196, 180}, {194, 196},
                               {196, 193}, {197, 196}, {201, 205}, {205, 187},
                               {205, 205}, {200, 205}, {205, 188}, {219, 219}};
  for (const auto& pair : horizontal) {
    EXPECT_EQ(EdgeRows(pair[0], 0x01), EdgeRows(pair[1], 0x80)) << pair[0] << " " << pair[1];
    EXPECT_FALSE(EdgeRows(pair[0], 0x01).empty()) << pair[0];
  }
  // Upper and lower neighbours: the bottom row of the first meets the top row of the second.
  const int vertical[][2] = {{179, 179}, {218, 179}, {179, 192}, {191, 179}, {179, 217},
                             {194, 179}, {179, 193}, {195, 179}, {179, 197}, {186, 186},
                             {201, 186}, {186, 200}, {219, 219}};
  for (const auto& pair : vertical) {
    EXPECT_EQ(Glyph(pair[0])[height() - 1], Glyph(pair[1])[0]) << pair[0] << " " << pair[1];
    EXPECT_NE(Glyph(pair[1])[0], 0) << pair[1];
  }
}

INSTANTIATE_TEST_SUITE_P(RomFont, RomFontSizes, ::testing::Values(8, 14, 16), [](const auto& test) {
  return testing_support::Numbered("Height", test.param);
});

TEST(RomFont, OnlyTheThreeCellSizesExist) {
  EXPECT_EQ(RomGlyph(9, 'A'), nullptr);
  EXPECT_EQ(RomGlyph(0, 'A'), nullptr);
  // Consecutive glyphs follow each other in the ROM.
  EXPECT_EQ(RomGlyph(14, 'B'), RomGlyph(14, 'A') + 14);
}

}  // namespace
}  // namespace platform
