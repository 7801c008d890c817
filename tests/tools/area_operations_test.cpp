#include "tools/area_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/picture_capture.h"
#include "toolkit/event_service.h"
#include "tools_fixture.h"

namespace tools {
namespace {

using state::Config;
using tools_test::Difference;

// A colour for every pixel of a block, never 0, so that a cleared or doubled block shows.
int BlockColour(int i, int j) { return (7 * i + 3 * j) % 15 + 1; }

void DrawBlock(int left, int top, int width, int height) {
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) platform::PutPixel(left + i, top + j, BlockColour(i, j));
  }
}

// Mode 18: the drawing area is 64..575 x 33..478.
class AreaOperationsTest : public tools_test::ToolsFixture {
 protected:
  // The press that the main loop takes before it calls the tool, at (x, y).
  void Press(const std::string& script, int16_t x, int16_t y) {
    Begin(18, "mickeys 0 0\npress left\n" + script);
    state::Run.MenuItem = 6;
    int16_t code = 0;
    toolkit::WaitEvent(x, y, 0, code);
    ASSERT_EQ(code, 1);
    toolkit::HidePointer();  // the test draws its picture next
  }
};

TEST_F(AreaOperationsTest, CopyAndMoveCarryTheBlockToTheDrop) {
  // The block (100, 100)-(139, 129) is dragged out, picked up at its corner (where the pointer
  // is put) and let go after one motion.
  struct Case {
    const char* name;
    int16_t field;
    int dx, dy;
    bool sourceKept;  // otherwise cleared to 0
    bool dropped;     // the block shows at the drop place
    int dropX, dropY;
  } cases[] = {
      {"copy", 1, 200, 100, true, true, 300, 200},
      {"move", 2, 200, 100, false, true, 300, 200},
      {"move past the right and bottom edges stays inside", 2, 600, 600, false, true, 536, 449},
      {"move let go where picked up puts the block back", 2, 0, 0, true, false, 0, 0},
      {"copy let go where picked up combines the block with itself", 1, 0, 0, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    Press("mickeys 39 29\nmickeys 0 0\nrelease\npress left\nmickeys " + std::to_string(c.dx) + " " +
              std::to_string(c.dy) + "\nmickeys 0 0\nrelease",
          100, 100);
    ClearScreen();
    DrawBlock(100, 100, 40, 30);
    state::Run.OptionField = c.field;
    int16_t x = 100, y = 100;
    AreaTool(x, y);
    toolkit::HidePointer();
    EXPECT_FALSE(output::PictureBuffers().upper.Whole()) << c.name;
    const std::vector<uint8_t> actual = Page();

    ClearScreen();
    if (c.sourceKept) DrawBlock(100, 100, 40, 30);
    if (c.dropped) DrawBlock(c.dropX, c.dropY, 40, 30);
    EXPECT_EQ(Difference(actual, Page()), "") << c.name;
  }
}

TEST_F(AreaOperationsTest, EscBeforeThePickUpLeavesThePicture) {
  Press("mickeys 39 29\nmickeys 0 0\nrelease\nkey Esc", 100, 100);
  ClearScreen();
  DrawBlock(100, 100, 40, 30);
  const std::vector<uint8_t> before = Page();
  state::Run.OptionField = 1;
  int16_t x = 100, y = 100;
  AreaTool(x, y);
  toolkit::HidePointer();
  EXPECT_EQ(Difference(Page(), before), "");
}

TEST_F(AreaOperationsTest, FlipTurnsATallRectangleAcrossBothBuffers) {
  // 20 x 300 pixels from the area's left edge: widened to 32 on the right, 240 rows in the upper
  // buffer and 60 in the lower one.
  Press("mickeys 19 299\nmickeys 0 0\nrelease", 64, 40);
  FillPattern();
  const std::vector<uint8_t> before = Page();
  state::Run.OptionField = 4;
  int16_t x = 64, y = 40;
  AreaTool(x, y);
  EXPECT_EQ(x, 64);
  EXPECT_EQ(y, 40);
  toolkit::HidePointer();
  EXPECT_FALSE(output::PictureBuffers().upper.Whole());

  std::vector<uint8_t> expected = before;
  for (int row = 40; row <= 339; ++row) {
    for (int column = 64; column <= 95; ++column) {
      const int from = 40 + 339 - row;
      expected[static_cast<size_t>(row * 640 + column)] =
          before[static_cast<size_t>(from * 640 + column)];  // the colours stay
    }
  }
  EXPECT_EQ(Difference(Page(), expected), "");
}

TEST_F(AreaOperationsTest, CaptureWidensToWholeWordsInsideTheArea) {
  struct Case {
    int16_t x1, x2;
    int16_t left, right;
  } cases[] = {
      {100, 149, 93, 156},  // 7 pixels on each side
      {64, 113, 64, 127},   // the area's left edge stops the left side
      {526, 575, 512, 575},
      {100, 131, 100, 131},  // already whole words
  };
  for (const Case& c : cases) {
    Begin(18);
    int16_t x1 = c.x1, y1 = 50, x2 = c.x2, y2 = 60, height = 0, width = 0;
    output::CapturePicture(x1, y1, x2, y2, height, width, output::CaptureKind::GivenWidened);
    EXPECT_EQ(x1, c.left) << c.x1;
    EXPECT_EQ(x2, c.right) << c.x1;
    EXPECT_EQ(width, c.right - c.left + 1) << c.x1;
    EXPECT_EQ(height, 11) << c.x1;
  }
}

TEST_F(AreaOperationsTest, MagnifierStrokesPaintOrEraseAndOkWritesThemBack) {
  // Two strokes along grid row 5 (screen row 145; cells are 8 x 6 pixels from (192, 112)): the
  // first starts on a pixel of colour 0 and paints cells 10..18, the second starts on a coloured
  // pixel and erases cells 24..28. Then OK (x > 320 on the answer line) or Cancel.
  struct Case {
    const char* name;
    int16_t clickX, clickY;
    int answerX;
    bool written;
    int blockLeft, blockTop;
  } cases[] = {
      {"OK", 300, 200, 432, true, 272, 184},
      {"OK near the left edge", 70, 200, 432, true, 64, 184},
      {"Cancel", 300, 200, 208, false, 272, 184},
  };
  for (const Case& c : cases) {
    Begin(18, "drag 276 145 340 145\ndrag 388 145 420 145\nclick " + std::to_string(c.answerX) +
                  " 328");
    state::Run.MenuItem = 6;
    FillPattern();
    const int row = c.blockTop + 5;
    for (int i = 0; i < 32; ++i) platform::PutPixel(c.blockLeft + i, row, i < 16 ? 0 : 9);
    const std::vector<uint8_t> before = Page();
    state::Run.OptionField = 3;
    const int16_t speed = Config.MouseSpeed = 3;
    int16_t x = c.clickX, y = c.clickY;
    AreaTool(x, y);
    toolkit::HidePointer();
    EXPECT_EQ(Config.MouseSpeed, speed) << c.name;

    std::vector<uint8_t> expected = before;
    if (c.written) {
      EXPECT_EQ(x, c.blockLeft + 16) << c.name;
      EXPECT_EQ(y, c.blockTop + 16) << c.name;
      for (int i = 10; i <= 18; ++i)
        expected[static_cast<size_t>(row * 640 + c.blockLeft + i)] = 15;
      for (int i = 24; i <= 28; ++i) expected[static_cast<size_t>(row * 640 + c.blockLeft + i)] = 0;
    }
    EXPECT_EQ(Difference(Page(), expected), "") << c.name;
  }
}

}  // namespace
}  // namespace tools
