/*
 * Checks inversion, frames, saved screen areas, page selection and the memory estimate by reading
 * pixels and shared state after the calls. Several tests first paint a known colour or stripes, so
 * that a pixel changed outside the expected rectangle shows up as a wrong count. Saving and
 * restoring work through Screen, whose slots hold the pixels and whose SavedAreas holds edges and
 * a counter.
 */
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/video/rom_font.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"

namespace toolkit {
namespace {

using state::Config;

class ScreenTest : public testing_support::ProgramFixture {};

// Counts the pixels of a rectangle that have the colour.
int Count(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += platform::GetPixel(x, y) == colour;
  }
  return n;
}

TEST_F(ScreenTest, TheLastMenuItemCoversColumns600To639OfTheMenuBar) {
  Start(18);
  ToggleMenuItem(16);
  // Colour 0 inverts to 15. Column 599 and row 16 pin the edges of the item; a second toggle
  // undoes the first, and item 0 changes nothing.
  EXPECT_EQ(Count(600, 0, 639, 15, 15), 40 * 16);
  EXPECT_EQ(Count(599, 0, 599, 15, 15), 0);
  EXPECT_EQ(Count(600, 16, 639, 16, 15), 0);
  ToggleMenuItem(16);
  EXPECT_EQ(Count(0, 0, 639, 479, 0), 640 * 480);
  ToggleMenuItem(0);
  EXPECT_EQ(Count(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(ScreenTest, InvertingTheOptionRowInvertsExactlyRowOne) {
  Start(16);
  platform::FillBox(0, 0, 639, 349, 5);
  InvertCells(2, 1, 20, 2);
  // Cells are 8 x 14 here. Columns 2 to 20 become pixels 16 to 160 with both ends included, hence
  // (20 - 2) * 8 + 1 = 145, while the rows stop at 27, just before cell row 2.
  EXPECT_EQ(Count(16, 14, 160, 27, 10), 145 * 14);  // colour 5 complemented
  EXPECT_EQ(Count(0, 0, 639, 349, 10), 145 * 14);
}

TEST_F(ScreenTest, FramesAreCharactersOrOnTheCgaScreenPixelLines) {
  Start(6);
  DrawFrame(10, 3, 50, 10);
  // Through the centres of the corner cells, in the first shade.
  EXPECT_EQ(platform::GetPixel(84, 28), Config.ShadeColour1);
  // Cells are 8 x 8 in this mode, so cell (50, 10) has its centre at 50 * 8 + 4 = 404 and 10 * 8 +
  // 4 = 84.
  EXPECT_EQ(platform::GetPixel(404, 84), Config.ShadeColour1);
  EXPECT_EQ(platform::GetPixel(83, 28), 0);

  Start(18);
  platform::SetColours(12, 0);
  DrawFrame(10, 3, 50, 10);
  // The top-left corner character: its horizontal stroke reaches the right edge of the cell.
  EXPECT_EQ(Count(80, 48, 87, 63, 12) > 0, true);
  EXPECT_EQ(Count(80, 48, 87, 63, 7), 0);
  const uint8_t* corner = platform::RomGlyph(16, 218);
  for (int row = 0; row < 16; ++row) {
    for (int bit = 0; bit < 8; ++bit) {
      // The highest bit of a glyph row is its leftmost pixel.
      const bool on = (corner[row] >> (7 - bit)) & 1;
      EXPECT_EQ(platform::GetPixel(80 + bit, 48 + row), on ? 12 : 0) << row << " " << bit;
    }
  }
}

TEST_F(ScreenTest, ATallAreaUsesBothBuffersAndComesBackWhole) {
  Start(18);
  for (int y = 0; y < 480; ++y) platform::DrawLine(0, y, 639, y, y % 16);
  SaveArea(48, 32, 583, 477, 2);
  // Rows 32 to 477 are 446 rows: the upper buffer takes 240 and the lower one the remaining 206.
  EXPECT_EQ(Screen.Slots[2].upper.height, 240);
  EXPECT_EQ(Screen.Slots[2].lower.height, 206);
  EXPECT_EQ(Screen.SavedAreas[6], 48);
  EXPECT_EQ(Screen.SavedAreas[9], 477);
  platform::FillBox(0, 0, 639, 479, 0);
  RestoreArea(2);
  for (int y = 32; y <= 477; ++y) ASSERT_EQ(Count(48, y, 583, y, y % 16), 536) << y;
  EXPECT_EQ(Count(0, 0, 639, 31, 0), 640 * 32);
  EXPECT_EQ(Screen.Slots[2].upper.height, 0);  // released
}

TEST_F(ScreenTest, AThirdAutomaticSaveSavesNothingAndItsRestoreRestoresNothing) {
  Start(14);
  platform::FillBox(0, 0, 99, 99, 1);
  SaveArea(0, 0, 99, 99, 0);
  platform::FillBox(0, 0, 99, 99, 2);
  SaveArea(0, 0, 99, 99, 0);
  platform::FillBox(0, 0, 99, 99, 3);
  SaveArea(0, 0, 99, 99, 0);
  // The counter rises even for the save that stored nothing, so three restores pair up with three
  // saves: the first leaves colour 4 in place, the next two bring back 2 and then 1.
  EXPECT_EQ(Screen.SavedAreas[1], 3);
  platform::FillBox(0, 0, 99, 99, 4);
  RestoreArea(0);
  EXPECT_EQ(platform::GetPixel(50, 50), 4);
  RestoreArea(0);
  EXPECT_EQ(platform::GetPixel(50, 50), 2);
  RestoreArea(0);
  EXPECT_EQ(platform::GetPixel(50, 50), 1);
  EXPECT_EQ(Screen.SavedAreas[1], 0);
}

// The copy of the main screen on the EGA: drawn into page 1 while page 0 stays in view.
TEST_F(ScreenTest, TextsAndFramesGoToTheSelectedPageWhileAnotherIsShown) {
  Start(16);
  platform::SelectPage(1);
  platform::SelectGraphicsPages(1, 0);
  DrawFrame(0, 0, 10, 3);
  platform::WriteText(1, 1, "page");
  platform::FillBox(100, 100, 120, 120, 4);
  EXPECT_EQ(platform::Video.displayPage, 0);
  const auto& shown = platform::Video.pixels[0];
  const auto& drawn = platform::Video.pixels[1];
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 640 * 350);
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), 15), 100);  // the frame and the text
  EXPECT_EQ(drawn[110 * 640 + 110], 4);
  platform::SelectPage(0);
  platform::SelectGraphicsPages(0, 0);
  EXPECT_EQ(platform::GetPixel(110, 110), 0);
}

TEST_F(ScreenTest, TheSnapshotEstimateFollowsTheDrawingArea) {
  Start(18);
  Config.AreaLeft = 48;
  Config.AreaRight = 583;
  Config.AreaTop = 32;
  Config.AreaBottom = 477;
  EXPECT_EQ(RequiredMemory(false), 20000);
  // 536 columns x 4 planes x 446 rows / 8 + 4, and the reserve.
  EXPECT_EQ(RequiredMemory(true), 20000 + 119532 + 16384);
}

TEST_F(ScreenTest, TooLittleMemoryEndsTheProgramAfterTheMessage) {
  Start(0, "key Enter\n");
  platform::Config.freeMemory = 30000;
  testing_support::ConfigureMode(18);
  // The exit happens in a child process, so the test itself carries on and can make the smaller
  // check with the same 30000 bytes.
  EXPECT_EXIT(CheckMemory(true), ::testing::ExitedWithCode(0), "");
  CheckMemory(false);  // 20000 bytes are enough
}

}  // namespace
}  // namespace toolkit
