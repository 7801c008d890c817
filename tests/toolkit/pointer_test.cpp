/*
 * Checks which pointer shape is drawn where, and that drawing and removing it leave the picture as
 * it was. The fixture gives the glyphs one-pixel patterns, so a single screen coordinate reveals
 * both the shape and its offset. The tests set the area's shape, show the pointer and read the
 * pixels back.
 */
#include "toolkit/pointer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"

namespace toolkit {
namespace {

using state::Config;

class PointerTest : public testing_support::ProgramFixture {
 protected:
  // Glyphs 1..9 of a made-up default font: each a single pixel at (glyph, glyph).
  void StartWithGlyphs(int16_t mode) {
    Start(mode);
    for (int glyph = 1; glyph <= 9; ++glyph) {
      std::array<bool, 16> row{};
      row[static_cast<size_t>(glyph)] = true;
      // A glyph takes 16 row words, so row 3 of glyph 3 is word 16 * 3 + 3 = 51. The pointer
      // images are built from these words, which must be in place before BuildPointerImages runs.
      fonts::Fonts.DefaultGlyphs[static_cast<size_t>(16 * glyph + glyph)] =
          fonts::GlyphRowWord(row);
    }
    BuildPointerImages();
  }
  static size_t Lit() {
    const auto& page = platform::Video.pixels[0];
    return page.size() - static_cast<size_t>(std::count(page.begin(), page.end(), 0));
  }
};

TEST_F(PointerTest, TheShapeFollowsThePlaceAndItsImageSitsAtItsOffset) {
  StartWithGlyphs(18);
  state::Run.AreaCursorShape = 5;
  struct Case {
    int16_t x, y;
    int16_t shape;
    int pixelX, pixelY;  // where glyph's single pixel lands
  } cases[] = {
      {300, 200, 5, 300 - 7 + 5, 200 - 7 + 5},  // inside: the area's shape
      {10, 200, 1, 10 + 1, 200 + 1},            // left of the area
      {620, 200, 2, 620 - 15 + 2, 200 + 2},     // right: image flipped left
      {300, static_cast<int16_t>(Config.AreaBottom - 10), 3, 300 + 3,
       Config.AreaBottom - 10 - 15 + 3},
      {620, static_cast<int16_t>(Config.AreaBottom - 10), 4, 620 - 15 + 4,
       Config.AreaBottom - 10 - 15 + 4},
  };
  for (const Case& c : cases) {
    ShowPointer(c.x, c.y);
    EXPECT_EQ(Pointer.ShapeDrawn, c.shape) << c.x << "," << c.y;
    EXPECT_EQ(platform::GetPixel(c.pixelX, c.pixelY), 15) << c.x << "," << c.y;
    EXPECT_EQ(Lit(), 1u);  // the one before was removed
  }
  HidePointer();
  EXPECT_EQ(Lit(), 0u);
  HidePointer();  // nothing drawn: nothing happens
  EXPECT_EQ(Lit(), 0u);
}

TEST_F(PointerTest, DrawnByExclusiveOrOverAnyColour) {
  StartWithGlyphs(16);
  platform::FillBox(0, 0, 639, 349, 9);
  state::Run.AreaCursorShape = 1;
  ShowPointer(300, 100);
  // 9 ^ 15 is 6, and combining with 15 again on hiding gives 9 back, so the colour underneath
  // returns without a saved copy.
  EXPECT_EQ(platform::GetPixel(301, 101), 9 ^ 15);
  HidePointer();
  EXPECT_EQ(platform::GetPixel(301, 101), 9);
}

TEST_F(PointerTest, TheBusySignSitsMidScreenAndKeepsTheAreasShape) {
  StartWithGlyphs(18);
  state::Run.AreaCursorShape = 3;
  ShowBusyPointer();
  EXPECT_EQ(Pointer.ShapeDrawn, 7);
  // Shape 7 shows glyph 8, centred as shape 5 is: the pixel lands at 321 across and 209 down.
  EXPECT_EQ(platform::GetPixel(320 - 7 + 8, 208 - 7 + 8), 15);  // glyph 8's pixel
  EXPECT_EQ(state::Run.AreaCursorShape, 3);
}

}  // namespace
}  // namespace toolkit
