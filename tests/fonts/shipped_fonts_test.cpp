// The fonts that ship beside the default font: each loads with its size and title, draws every
// character it holds within that size, and saves back to the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "fonts/font_format.h"

namespace fonts {
namespace {

struct ShippedFont {
  const char* file;
  const char* title;
  int width, height;
};

void PrintTo(const ShippedFont& c, std::ostream* os) {
  *os << c.file << " \"" << c.title << "\" " << c.width << " x " << c.height;
}

class ShippedFontTest : public FontFixture, public ::testing::WithParamInterface<ShippedFont> {};

TEST_P(ShippedFontTest, LoadsDrawsItsCharactersAndSavesTheSameFile) {
  const ShippedFont& c = GetParam();
  std::ifstream in(std::string(SHIPPED_FONTS_DIR) + "/" + c.file, std::ios::binary);
  const std::vector<uint8_t> shipped{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
  ASSERT_EQ(shipped.size(), kFontFileSize);
  Begin("key Enter\nkey Enter\n");  // the save confirms its name
  PutHostFile(c.file, shipped);
  std::string title;
  int16_t width = 0;
  int16_t result = -1;
  LoadFont("C:", c.file, title, width, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(title, c.title);
  EXPECT_EQ(Fonts.FontWidth, c.width);
  EXPECT_EQ(Fonts.FontHeight, c.height);
  EXPECT_EQ(width, c.width);

  std::set<std::vector<uint16_t>> seen;
  for (int code = 33; code <= 126; ++code) {
    SCOPED_TRACE(code);
    std::vector<uint16_t> rows;
    for (int row = 0; row < 16; ++row) {
      const uint16_t word = Fonts.FontGlyphs[static_cast<size_t>(16 * code + row)];
      for (int column = 0; column < 16; ++column) {
        if (GlyphPixel(word, column)) {
          EXPECT_TRUE(column < c.width && row < c.height);
        }
      }
      rows.push_back(word);
    }
    EXPECT_NE(rows, std::vector<uint16_t>(16, 0));
    EXPECT_TRUE(seen.insert(rows).second);  // no two characters alike
  }

  std::string copy = "COPY.FON";
  SaveFont(copy, title, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(HostFile("COPY.FON"), shipped);
}

INSTANTIATE_TEST_SUITE_P(Fonts, ShippedFontTest,
                         ::testing::Values(ShippedFont{"LARGE.FON", "TRACELIN large font", 16, 16},
                                           ShippedFont{"NARROW.FON", "TRACELIN narrow font", 5,
                                                       10}),
                         [](const auto& test) {
                           const std::string file = test.param.file;
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace fonts
