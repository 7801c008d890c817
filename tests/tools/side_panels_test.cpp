#include "tools/side_panels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/command_recorder.h"
#include "platform/video/video_services.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"
#include "tools_fixture.h"

namespace tools {
namespace {

using state::Config;
using tools_test::Difference;

class SidePanelsTest : public tools_test::ToolsFixture {};

// Mode 6: AreaTop 17, slots of 8 rows; the width marker moves down 3 rows per width step.
TEST_F(SidePanelsTest, WidthRegionsAndTheMarkerThatMoves) {
  struct Case {
    int16_t y;
    int16_t width;
    int markerTop;
  } cases[] = {
      {18, 1, 21}, {22, 1, 21}, {23, 3, 27},  // AreaTop + 0.75 slot is width 3's first row
      {28, 3, 27}, {29, 5, 33}, {34, 5, 33}, {35, 7, 39},  // AreaTop + 2.25 slot ..
      {39, 7, 39},                                         // .. up to the brushes at 5 slots
  };
  for (const Case& c : cases) {
    Begin(6);
    Choices.LineWidth = 0;
    LeftPanelClick(16, 30);  // a first marker (width 5), to be moved
    LeftPanelClick(16, c.y);
    EXPECT_EQ(Choices.LineWidth, c.width) << c.y;
    const std::vector<uint8_t> actual = Page();
    ClearScreen();
    PutMarker(6 * 8 + 2, c.markerTop);
    EXPECT_EQ(Difference(actual, Page()), "") << c.y;
  }
}

// Mode 18: slots of 19 rows, brushes from row 95, the columns divided at x = 32.
TEST_F(SidePanelsTest, BrushRegionsAndTheInvertedCell) {
  struct Case {
    int16_t x, y;
    int16_t brush;
    int left, top, right, bottom;  // the brush's cell
  } cases[] = {
      {16, 95, 1, 4, 95, 32, 114},     {16, 113, 1, 4, 95, 32, 114},
      {16, 114, 2, 4, 114, 32, 133},   {32, 100, 1, 4, 95, 32, 114},
      {33, 100, 11, 32, 95, 60, 114},  // the right half of the first row
      {40, 284, 20, 32, 266, 60, 285}, {10, 284, 10, 4, 266, 32, 285},
  };
  for (const Case& c : cases) {
    Begin(18);
    Choices.BrushChoice = 0;
    LeftPanelClick(40, 200);  // brush 16 highlighted first
    LeftPanelClick(c.x, c.y);
    EXPECT_EQ(Choices.BrushChoice, c.brush) << c.x << "," << c.y;
    const std::vector<uint8_t> actual = Page();
    ClearScreen();
    platform::FillBox(c.left, c.top, c.right, c.bottom, 15);
    EXPECT_EQ(Difference(actual, Page()), "") << c.x << "," << c.y;
  }
}

TEST_F(SidePanelsTest, ColourRowsAndColumns) {
  struct Case {
    int16_t maxColour;
    int16_t x, y;
    int16_t colour;
  } cases[] = {
      {15, 16, 304, 0}, {15, 16, 322, 0},  {15, 16, 323, 1},  {15, 16, 455, 7},
      {15, 48, 304, 8}, {15, 48, 455, 15}, {15, 16, 460, 15},  // below the rows: MaxColour
      {3, 48, 304, 3},  {3, 48, 440, 3},   {3, 16, 330, 1},   {3, 16, 380, 3},
  };
  for (const Case& c : cases) {
    Begin(18);
    Config.MaxColour = c.maxColour;
    LeftPanelClick(c.x, c.y);
    EXPECT_EQ(Config.CurrentColour, c.colour) << c.x << "," << c.y;
    EXPECT_EQ(platform::VideoServices.foreground, c.colour);
    // The indicator fills the inside of the slot under the brushes.
    EXPECT_EQ(Count(5, 286, 59, 303, c.colour), 55 * 18) << c.x << "," << c.y;
  }
}

TEST_F(SidePanelsTest, AColourIsRecordedWhileRecording) {
  Begin(18);
  engine::Engine.RecordingOn = 1;
  engine::Engine.RecordCursor = 6;
  LeftPanelClick(48, 340);  // colour 9
  EXPECT_EQ(engine::Engine.RecordCursor, 7);
  EXPECT_EQ(engine::Engine.DrawingScript[7], "COLOR,10");
  engine::Engine.RecordingOn = 0;
  LeftPanelClick(16, 340);
  EXPECT_EQ(engine::Engine.RecordCursor, 7);
}

// Mode 18: line styles from AreaTop + 9 in steps of 15.2 rows, patterns on slots 9..24.
TEST_F(SidePanelsTest, RightPanelRegionsAndMarkers) {
  struct Case {
    int16_t y;
    bool style;
    int16_t choice;
    int markerTop;
  } cases[] = {
      {40, true, 1, 37},    {57, true, 1, 37},    {58, true, 2, 52},    {117, true, 5, 98},
      {118, true, 6, 113},  {163, true, 8, 143},  {170, true, 8, 143},  // none: style 8
      {171, false, 1, 178}, {189, false, 1, 178}, {190, false, 2, 197}, {474, false, 16, 463},
      {475, false, 1, 178},  // below the last box: pattern 1
  };
  for (const Case& c : cases) {
    Begin(18);
    Choices.LineStyleChoice = 0;
    Choices.CurrentPattern = 0;
    RightPanelClick(600, c.style ? 80 : 300);  // a first marker of the same kind, to be moved
    RightPanelClick(600, c.y);
    EXPECT_EQ(c.style ? Choices.LineStyleChoice : Choices.CurrentPattern, c.choice) << c.y;
    EXPECT_EQ(c.style ? Choices.CurrentPattern : Choices.LineStyleChoice, 0) << c.y;
    const std::vector<uint8_t> actual = Page();
    ClearScreen();
    PutMarker(582, c.markerTop);
    EXPECT_EQ(Difference(actual, Page()), "") << c.y;
  }
}

TEST_F(SidePanelsTest, PatternColumnInEachFillMode) {
  struct Case {
    int16_t mode, fillMode;
  } cases[] = {{18, 1}, {18, 2}, {18, 3}, {6, 2}, {6, 3}};
  for (const Case& c : cases) {
    Begin(c.mode);
    engine::Engine.FillMode = c.fillMode;
    FillPattern();
    RedrawPatternColumn();
    const int slot = Config.PanelSlot;
    const int planesMask = Config.MaxColour;
    for (int k = 1; k <= 16; ++k) {
      const int top = (8 + k) * slot, bottom = (9 + k) * slot;
      EXPECT_EQ(platform::GetPixel(596, top + 1), Config.ShadeColour1) << k;
      // On the 200-row screens the last box runs off the bottom of the screen, and the clearing
      // stops two rows above it.
      const int height = platform::Graphics.height;
      if (bottom < height) {
        EXPECT_EQ(platform::GetPixel(620, bottom), Config.ShadeColour1) << k;
      }
      int wrong = 0;
      for (int y = top + 1; y < bottom && y < height - 1; ++y) {
        for (int x = 597; x <= 635; ++x) {
          int expected = 0;
          if (c.fillMode == 2) {
            // Two-colour screens fill only the boxes of colours 0 and 1.
            expected = c.mode == 6 && k > 2 ? 0 : k - 1;
          } else {
            const auto& rows =
                (c.fillMode == 3 ? engine::Tables.GreyTiles
                                 : engine::Tables.HatchTiles)[static_cast<size_t>(k)];
            const uint8_t bits = rows[static_cast<size_t>(y) % rows.size()];
            expected = (bits >> (7 - x % 8) & 1) != 0 ? planesMask : 0;
          }
          wrong += platform::GetPixel(x, y) != expected;
        }
      }
      EXPECT_EQ(wrong, 0) << "mode " << c.mode << ", fill mode " << c.fillMode << ", box " << k;
    }
    // The column is cleared up to two pixels from the right and bottom edges of the screen.
    const int screenBottom = Config.CellHeight * Config.TextRows - 1;
    EXPECT_EQ(platform::GetPixel(638, 9 * slot + 3), 0);
    EXPECT_NE(Count(639, 9 * slot, 639, screenBottom, 0), screenBottom - 9 * slot + 1);
  }
}

TEST_F(SidePanelsTest, InvertButtonKeepsTheOldPictureForAnUndo) {
  struct Case {
    int16_t mode, item;
    bool kept;
  } cases[] = {{18, 1, true}, {18, 11, true}, {18, 6, false}, {18, 0, false}, {6, 14, true}};
  for (const Case& c : cases) {
    Begin(c.mode);
    state::Run.MenuItem = c.item;
    FillPattern();
    const std::vector<uint8_t> before = Page();
    const int16_t buttonY = static_cast<int16_t>(15 * Config.PanelSlot + 2);
    LeftPanelClick(16, buttonY);
    int changed = 0, outside = 0;
    for (int y = 0; y < platform::Graphics.height; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int old = before[static_cast<size_t>(y * 640 + x)];
        const bool inArea = x >= Config.AreaLeft && x <= Config.AreaRight && y >= Config.AreaTop &&
                            y <= Config.AreaBottom;
        const int now = platform::GetPixel(x, y);
        if (inArea) changed += now != (~old & Config.MaxColour);
        if (!inArea) outside += now != old;
      }
    }
    EXPECT_EQ(changed, 0) << "item " << c.item;
    EXPECT_EQ(outside, 0) << "item " << c.item;
    const toolkit::SavedAreaSlot& snapshot = toolkit::Screen.Slots[2];
    EXPECT_EQ(snapshot.upper.height > 0, c.kept) << "item " << c.item;
    if (c.kept) {
      toolkit::RestoreArea(2);  // the undo item
    } else {
      LeftPanelClick(16, buttonY);
    }
    EXPECT_EQ(Difference(Page(), before), "") << "item " << c.item;
  }
}

TEST_F(SidePanelsTest, AColourIsChosenWhileAWindowWaits) {
  const std::string sounds =
      (testing_support::FreshTestDirectory("panels") / "sounds.log").string();
  // From the pointer at (300, 300) to colour 9's slot, then Esc.
  const std::string script = "mickeys -252 40\npress left\nwait 1\nrelease\nkey Esc";
  Begin(18, script);
  std::string error;
  ASSERT_TRUE(host_.Open(host::HeadlessOptions{script, "", sounds, 1}, error)) << error;
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(25, 10, 50, 14, x, y);
  x = 300;
  y = 300;
  int16_t answer = 0;
  toolkit::WaitAnswer(x, y, answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(Config.CurrentColour, 9);
  EXPECT_EQ(platform::GetPixel(30, 15 * 19 + 5), 9);  // the indicator
  std::ifstream log(sounds);
  std::string line;
  EXPECT_FALSE(std::getline(log, line)) << "beeped: " << line;
}

// Showing the panels with one set of choices and then clicking another choice gives the same
// screen as showing them with the other choice: the markers come and go at the same places.
TEST_F(SidePanelsTest, RebuildShowsEachChoiceWhereAClickPutsIt) {
  struct Case {
    const char* name;
    void (*set)(PanelChoices&, int16_t&);  // the other choice, as the click makes it
    int16_t x, y;                          // the click
  } cases[] = {
      {"width", [](PanelChoices& p, int16_t&) { p.LineWidth = 5; }, 16, 70},
      {"brush", [](PanelChoices& p, int16_t&) { p.BrushChoice = 13; }, 40, 140},
      {"colour", [](PanelChoices&, int16_t& colour) { colour = 9; }, 48, 340},
      {"style", [](PanelChoices& p, int16_t&) { p.LineStyleChoice = 6; }, 600, 120},
      {"pattern", [](PanelChoices& p, int16_t&) { p.CurrentPattern = 3; }, 600, 215},
  };
  for (const Case& c : cases) {
    Begin(18);
    engine::Engine.FillMode = 1;
    DrawSidePanels();
    EXPECT_EQ(Choices.LineWidth, 1);
    EXPECT_EQ(Choices.BrushChoice, 1);
    EXPECT_EQ(Choices.LineStyleChoice, 1);
    EXPECT_EQ(Choices.CurrentPattern, 16);
    EXPECT_EQ(Config.CurrentColour, 15);
    if (c.x < 300) {
      LeftPanelClick(c.x, c.y);
    } else {
      RightPanelClick(c.x, c.y);
    }
    const std::vector<uint8_t> clicked = Page();
    const PanelChoices after = Choices;

    Begin(18);
    engine::Engine.FillMode = 1;
    c.set(Choices, Config.CurrentColour);
    DrawSidePanels();
    EXPECT_EQ(Difference(clicked, Page()), "") << c.name;
    EXPECT_EQ(Choices.LineWidth, after.LineWidth) << c.name;
    EXPECT_EQ(Choices.BrushChoice, after.BrushChoice) << c.name;
    EXPECT_EQ(Choices.LineStyleChoice, after.LineStyleChoice) << c.name;
    EXPECT_EQ(Choices.CurrentPattern, after.CurrentPattern) << c.name;
  }
}

TEST_F(SidePanelsTest, SwatchesFillTheColourCells) {
  Begin(18);
  DrawSidePanels();
  for (int k = 0; k <= 15; ++k) {
    const int x = k <= 7 ? 16 : 48;
    const int y = static_cast<int>((16.5 + k % 8) * 19);
    EXPECT_EQ(platform::GetPixel(x, y), k) << k;
  }
  Begin(6);
  DrawSidePanels();
  EXPECT_EQ(platform::GetPixel(16, 140), 1);  // colour 1's cell
  EXPECT_EQ(platform::GetPixel(16, 148), 0);  // the cell of colour 2 is not filled here
  EXPECT_EQ(platform::GetPixel(48, 132), 0);
}

TEST_F(SidePanelsTest, RebuildRecordsTheColourAgainWhileRecording) {
  Begin(18);
  engine::Engine.RecordingOn = 1;
  engine::Engine.RecordCursor = 6;
  Config.CurrentColour = 4;
  DrawSidePanels();
  EXPECT_EQ(engine::Engine.RecordCursor, 7);
  EXPECT_EQ(engine::Engine.DrawingScript[7], "COLOR,5");
}

}  // namespace
}  // namespace tools
