/*
 * Runs the drawing tools on scripted mouse input and compares the resulting page, pixel by pixel,
 * with one drawn by simpler calls. A case starts the screen, sets the choices in force, calls the
 * tool with the starting point or points, then checks coordinates, viewport and picture. Most
 * cases draw the expected picture on a cleared screen; the eraser tests rebuild it on the earlier
 * background, because what the eraser leaves alone matters as much as what it clears. Screen,
 * configuration and choices are global state, so the order of these steps matters.
 */
#include "tools/drawing_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/screen_drawing.h"
#include "toolkit/event_service.h"
#include "tools/side_panels.h"
#include "tools_fixture.h"

namespace tools {
namespace {

using state::Config;
using tools_test::Difference;

// The mouse pressed where it stands, moved by each "dx dy" of motions, stopped and released.
std::string Stroke(const std::vector<std::pair<int, int>>& motions) {
  // The press is a separate step before the first motion, so Press can take it and leave the
  // motions and the release for the tool. With {{40, 30}} the script reads: stand still, press,
  // move 40 30, stand still, release.
  std::string script = "mickeys 0 0\npress left\n";
  for (const auto& [dx, dy] : motions) {
    script += "mickeys " + std::to_string(dx) + " " + std::to_string(dy) + "\n";
  }
  return script + "mickeys 0 0\nrelease";
}

// The style number indexes the table directly, so it must not be negative: the cast would turn it
// into a huge index.
uint16_t Style(int16_t style) { return engine::Tables.LineStyles[static_cast<size_t>(style)]; }

// Mode 18: the drawing area is 64..575 x 33..478.
class DrawingToolsTest : public tools_test::ToolsFixture {
 protected:
  // The press that the main loop takes before it calls a tool.
  void Press(const std::string& script, int16_t& x, int16_t& y) {
    // Begin comes first, so a test sets its choices, mouse speed and recording state after Press,
    // not before it.
    Begin(18, script);
    int16_t code = 0;
    toolkit::WaitEvent(x, y, 0, code);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(code, 1);
  }
  // What the tool left, the pointer taken away, against a fresh screen with the expected drawing.
  template <typename Draw>
  static std::string Compare(Draw drawExpected) {
    toolkit::HidePointer();
    // This is a copy of the page, taken before the screen is cleared for the expected drawing.
    const std::vector<uint8_t> actual = Page();
    ClearScreen();
    // The expected drawing is clipped to the drawing area, so a case may give the full shape even
    // where it runs over the edge. The viewport is reset afterwards, before the page is read.
    platform::SetViewport(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom);
    drawExpected();
    platform::ResetViewport();
    return Difference(actual, Page());
  }
};

TEST_F(DrawingToolsTest, RectangleCornersWidthAndFill) {
  struct Case {
    const char* name;
    int16_t x, y;
    int dx, dy;
    int16_t width, fill, style;
    int16_t endX, endY;  // where the pointer ends
    void (*expected)();
  } cases[] = {
      {"down right", 100, 100, 40, 30, 1, 1, 3, 140, 130,
       [] { platform::DrawBox(100, 100, 140, 130, 15, Style(3)); }},
      {"up left", 140, 130, -40, -30, 1, 1, 3, 100, 100,
       [] { platform::DrawBox(100, 100, 140, 130, 15, Style(3)); }},
      {"up right", 100, 130, 40, -30, 1, 1, 3, 140, 100,
       [] { platform::DrawBox(100, 100, 140, 130, 15, Style(3)); }},
      {"width 7 grows inwards", 140, 100, -40, 30, 7, 1, 2, 100, 130,
       [] {
         // Seven nested boxes, from 100,100..140,130 down to 106,106..134,124: the outer edge
         // stays on the dragged corners however wide the line is.
         for (int i = 0; i < 7; ++i)
           platform::DrawBox(100 + i, 100 + i, 140 - i, 130 - i, 15, Style(2));
       }},
      {"filled ignores width and style", 100, 100, 40, 30, 7, 2, 3, 140, 130,
       [] { platform::FillBox(100, 100, 140, 130, 15); }},
  };
  for (const Case& c : cases) {
    int16_t x = c.x, y = c.y;
    Press(Stroke({{c.dx, c.dy}}), x, y);
    Choices.LineWidth = c.width;
    Choices.BoxFillChoice = c.fill;
    Choices.LineStyleChoice = c.style;
    RectangleTool(x, y);
    // The tool receives x and y by reference and leaves the release point in them, even when the
    // drag went up or left and the box's corners had to be swapped.
    EXPECT_EQ(x, c.endX) << c.name;
    EXPECT_EQ(y, c.endY) << c.name;
    EXPECT_TRUE(WholeScreenViewport()) << c.name;
    EXPECT_EQ(Compare(c.expected), "") << c.name;
  }
}

TEST_F(DrawingToolsTest, EllipseRadiiFromThreePoints) {
  struct Case {
    const char* name;
    int16_t x1, y1, x2, y2, x3, y3;
    int16_t width;
    void (*expected)();
  } cases[] = {
      // 19 rows below at aspect 0.95: a radius of 20.
      {"first point twice", 300, 200, 300, 200, 300, 219, 1,
       [] { engine::DrawEllipse(300, 200, 20, 0, 15); }},
      // SQR(30^2 + (40 / 0.95)^2) = 51.7.
      {"second point twice", 300, 200, 330, 240, 330, 240, 1,
       [] { engine::DrawEllipse(300, 200, 51, 0, 15); }},
      {"three points on a row, width 3", 300, 200, 305, 200, 310, 200, 3,
       [] {
         // The width is built from whole ellipses inwards: the distance of 10 gives radii 10, 9
         // and 8.
         for (int16_t r = 10; r >= 8; --r) engine::DrawEllipse(300, 200, r, 0, 15);
       }},
      {"the larger distances, width 2", 300, 200, 340, 210, 320, 250, 2,
       [] {
         // The distances from the first point are 40 and 10 for the second, 20 and 50 for the
         // third. The larger of each pair counts, giving 40 across and 50 down, and width 2 adds
         // the pair one smaller.
         engine::DrawEllipse(300, 200, 40, 50, 15);
         engine::DrawEllipse(300, 200, 39, 49, 15);
       }},
      {"cut at the area's edge", 70, 200, 70, 200, 150, 200, 1,
       [] { engine::DrawEllipse(70, 200, 80, 0, 15); }},
  };
  for (const Case& c : cases) {
    Begin(18);
    Choices.LineWidth = c.width;
    int16_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2, x3 = c.x3, y3 = c.y3;
    EllipseTool(x1, y1, x2, y2, x3, y3);
    EXPECT_TRUE(WholeScreenViewport()) << c.name;
    // The ellipse around x = 70 with radius 80 would reach x = -10. The columns left of the area,
    // 0..63, must still be all 0, which makes 64 * 480 pixels.
    EXPECT_EQ(Count(0, 0, Config.AreaLeft - 1, 479, 0), Config.AreaLeft * 480) << c.name;
    EXPECT_EQ(Compare(c.expected), "") << c.name;
  }
}

TEST_F(DrawingToolsTest, LinesThickenedAcrossTheirDirection) {
  struct Offset {
    int dx, dy;
  };
  struct Case {
    const char* name;
    int16_t x, y;
    int dx, dy;
    int16_t width, style;
    // Shifts of the dragged line that together make up its width. A flat or steep line of width w
    // is shifted up to (w - 1) / 2 pixels to either side, so width 7 takes -3..3; at 45 degrees it
    // is shifted along both axes.
    std::vector<Offset> offsets;
  } cases[] = {
      {"horizontal", 100, 200, 60, 0, 3, 1, {{0, -1}, {0, 0}, {0, 1}}},
      {"vertical", 100, 100, 0, 60, 3, 1, {{-1, 0}, {0, 0}, {1, 0}}},
      {"45 degrees", 100, 100, 40, 40, 3, 1, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
      // Drawn from where the drag started: the style mask starts there.
      {"up and left, styled", 160, 230, -60, -30, 1, 3, {{0, 0}}},
      // A slope of 0.5 rounds to 0: flat.
      {"slope one half, width 5",
       160,
       230,
       -60,
       -30,
       5,
       1,
       {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}}},
      {"steep, width 7",
       100,
       100,
       10,
       60,
       7,
       1,
       {{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    int16_t x = c.x, y = c.y;
    Press(Stroke({{c.dx, c.dy}}), x, y);
    Choices.LineWidth = c.width;
    Choices.LineStyleChoice = c.style;
    LineTool(x, y);
    EXPECT_EQ(x, c.x + c.dx) << c.name;
    EXPECT_EQ(y, c.y + c.dy) << c.name;
    EXPECT_TRUE(WholeScreenViewport()) << c.name;
    EXPECT_EQ(Compare([&] {
                for (const Offset& o : c.offsets) {
                  // Start and end keep the order of the drag, since swapping them would begin a
                  // styled line's mask at the other end.
                  platform::DrawLine(c.x + o.dx, c.y + o.dy, c.x + c.dx + o.dx, c.y + c.dy + o.dy,
                                     15, Style(c.style));
                }
              }),
              "")
        << c.name;
  }
}

TEST_F(DrawingToolsTest, EraserErasesWhereItWasAndKeepsItsLastPlace) {
  struct Case {
    const char* name;
    int16_t x, y;
    std::vector<std::pair<int, int>> motions;
    // The box is 32 x 16 pixels with the pointer at its top left corner: from 200,200 it covers
    // 200..231 x 200..215. After a move only the place it left is erased, not the one where it is
    // released.
    int left, top, right, bottom;  // erased; right < left for nothing
  } cases[] = {
      {"pressed and released", 200, 200, {}, 0, 0, -1, 0},
      {"moved once", 200, 200, {{40, 0}}, 200, 200, 231, 215},
      // The box stops at the area's edges; the mouse moves at speed 1 while erasing.
      {"from the corner of the area", 570, 470, {{-100, -100}}, 570, 470, 575, 478},
  };
  for (const Case& c : cases) {
    int16_t x = c.x, y = c.y;
    Press(Stroke(c.motions), x, y);
    // A speed other than 1, so that the check after the call shows that the tool put the
    // configured value back.
    Config.MouseSpeed = 3;
    FillPattern();
    const std::vector<uint8_t> before = Page();
    EraserTool(x, y);
    EXPECT_EQ(Config.MouseSpeed, 3) << c.name;
    int motionX = 0, motionY = 0;
    for (const auto& [dx, dy] : c.motions) motionX += dx, motionY += dy;
    EXPECT_EQ(x, c.x + motionX) << c.name;
    EXPECT_EQ(y, c.y + motionY) << c.name;
    toolkit::HidePointer();
    const std::vector<uint8_t> actual = Page();
    // The old picture goes back into the page directly, and the erased box is drawn over it.
    // Comparing with a cleared screen would not show whether the surroundings survived.
    platform::Video.pixels[0] = before;
    if (c.right >= c.left) platform::FillBox(c.left, c.top, c.right, c.bottom, 0);
    EXPECT_EQ(Difference(actual, Page()), "") << c.name;
  }
}

TEST_F(DrawingToolsTest, EraserOnItsOwnMenuLabelClearsTheArea) {
  Begin(18);
  FillPattern();
  Config.BackColour = 2;
  const std::vector<uint8_t> before = Page();
  // A point above the drawing area, whose top is row 33. No press is scripted: the tool clears the
  // area in the background colour, here 2, and moves y down to the area's first row.
  int16_t x = 170, y = 5;
  EraserTool(x, y);
  EXPECT_EQ(y, Config.AreaTop);
  const std::vector<uint8_t> actual = Page();
  platform::Video.pixels[0] = before;
  platform::FillBox(64, 33, 575, 478, 2);
  EXPECT_EQ(Difference(actual, Page()), "");
}

TEST_F(DrawingToolsTest, BrushStrokesFollowThePointer) {
  struct Case {
    const char* name;
    int16_t brush;
    int16_t x, y;
    std::vector<std::pair<int, int>> motions;
    void (*expected)();
  } cases[] = {
      // 13 x 13 squares at each new position only; a command key does not end the stroke.
      {"brush 9",
       9,
       100,
       100,
       {{20, 0}, {0, 20}},
       [] {
         // Nothing is expected at 100,100, where the button went down: the first square belongs to
         // the position after the first move.
         platform::FillBox(120, 100, 132, 112, 15);
         platform::FillBox(120, 120, 132, 132, 15);
       }},
      {"brush 9 at the right edge",
       9,
       560,
       200,
       {{10, 0}},
       [] { platform::FillBox(570, 200, 582, 212, 15); }},
      {"brush 1: 12 strokes below each other",
       1,
       100,
       100,
       {{30, 0}},
       [] { platform::FillBox(100, 100, 130, 111, 15); }},
      {"brush 13: 9 strokes side by side",
       13,
       100,
       100,
       {{0, 30}},
       [] { platform::FillBox(100, 100, 108, 130, 15); }},
      {"brush 16: 3 strokes rising",
       16,
       100,
       100,
       {{30, 0}},
       [] {
         // Each of the three strokes lies one row lower and one pixel further left than the one
         // before.
         for (int l = 0; l < 3; ++l) platform::DrawLine(100 - l, 100 + l, 130 - l, 100 + l, 15);
       }},
      {"brush 20: a thin line per move",
       20,
       100,
       100,
       {{20, 0}, {0, 30}},
       [] {
         platform::DrawLine(100, 100, 120, 100, 15);
         platform::DrawLine(120, 100, 120, 130, 15);
       }},
  };
  for (const Case& c : cases) {
    int16_t x = c.x, y = c.y;
    std::string script = Stroke(c.motions);
    // The search starts at 20, past the opening "mickeys", and finds the one at 23, just after the
    // press. The key therefore arrives while the button is held and before the first motion.
    script.insert(script.find("mickeys", 20), "key F3\n");
    Press(script, x, y);
    Config.MouseSpeed = 3;
    Choices.BrushChoice = c.brush;
    BrushTool(x, y);
    EXPECT_EQ(Config.MouseSpeed, 3) << c.name;
    EXPECT_TRUE(WholeScreenViewport()) << c.name;
    EXPECT_EQ(Compare(c.expected), "") << c.name;
  }
}

TEST_F(DrawingToolsTest, OnlyBrush20Records) {
  for (const int16_t brush : {int16_t{20}, int16_t{9}}) {
    int16_t x = 100, y = 100;
    Press(Stroke({{20, 0}, {0, 30}, {-10, 5}}), x, y);
    engine::Engine.RecordingOn = 1;
    // The cursor stands on the last line used, so the next recorded line goes to entry 7.
    engine::Engine.RecordCursor = 6;
    Choices.BrushChoice = brush;
    BrushTool(x, y);
    const auto& script = engine::Engine.DrawingScript;
    if (brush == 9) {
      EXPECT_EQ(engine::Engine.RecordCursor, 6);
      continue;
    }
    // One line per move: a line, then lines that go on from where the last one ended.
    ASSERT_EQ(engine::Engine.RecordCursor, 9);
    // Searching backwards from position 0 tests for a prefix. The comma is part of it, so that
    // "LINETO," does not pass for "LINE,".
    EXPECT_EQ(script[7].rfind("LINE,", 0), 0u) << script[7];
    EXPECT_EQ(script[8].rfind("LINETO,", 0), 0u) << script[8];
    EXPECT_EQ(script[9].rfind("LINETO,", 0), 0u) << script[9];
  }
}

}  // namespace
}  // namespace tools
