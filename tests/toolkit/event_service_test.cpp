#include "toolkit/event_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/coordinate_mapping.h"
#include "engine/cursor_coordinates.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "platform/devices/mouse.h"
#include "platform/devices/serial.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"

namespace toolkit {
namespace {

using state::Config;

class EventServiceTest : public testing_support::ProgramFixture {
 protected:
  // Mode 18 (cells 8 x 16) with the given pointing device and script.
  void Begin(int16_t inputMode, const std::string& script, int16_t mode = 18) {
    Start(mode, script);
    ResetEventService();
    BuildKeyMap();
    engine::BuildDrawingTables();
    BuildPointerImages();
    state::Run.InputMode = inputMode;
  }
  // Polls until a key or a command arrives (a modifier held alone gives 0 without ascii).
  static void ReadOneKey(int16_t& ascii, int16_t& code) {
    for (int i = 0; i < 100; ++i) {
      ReadKey(ascii, code);
      if (code != kNoKey && (code != 0 || ascii != 0)) return;
    }
  }
  static size_t Lit() {
    const auto& page = platform::Video.pixels[0];
    return page.size() - static_cast<size_t>(std::count(page.begin(), page.end(), 0));
  }
};

TEST_F(EventServiceTest, ReadKeyGivesTheCommandCodes) {
  struct Case {
    const char* script;
    int16_t ascii, code;
  } cases[] = {
      {"key Esc", 27, 127},
      {"key Enter", 13, 100},
      {"key F10", 0, 110},
      {"key Kp8", 0, 121},  // Num Lock off: the keypad is the cursor block
      {"key Kp9", 0, 115},
      {"numlock on\nkey Kp8", '8', 0},  // Num Lock on: a digit, not a command
      {"key Shift+Up", 0, 221},
      {"key Shift+F1", 0, 201},
      {"key Ctrl+F1", 0, 301},  // straight from the key table
      {"key Ctrl+Right", 0, 223},
      {"key Alt+F3", 0, 403},
      {"key a", 'a', 0},
  };
  for (const Case& c : cases) {
    Begin(1, c.script);
    int16_t ascii = -1, code = -1;
    ReadOneKey(ascii, code);
    EXPECT_EQ(ascii, c.ascii) << c.script;
    EXPECT_EQ(code, c.code) << c.script;
  }
  Begin(1, "");
  int16_t ascii = -1, code = -1;
  ReadKey(ascii, code);
  EXPECT_EQ(ascii, 0);
  EXPECT_EQ(code, kNoKey);
}

TEST_F(EventServiceTest, KeypadMovesThePointerByTheStepOfTheGrid) {
  struct Case {
    const char* script;
    int16_t snapLevel;
    int16_t startX;
    int16_t x, y, code;
  } cases[] = {
      {"key Kp8", 0, 300, 300, 200, 121},            // Num Lock off: a command, no move
      {"numlock on\nkey Kp8", 0, 300, 300, 184, 1},  // one cell height up
      {"numlock on\nkey Kp3", 0, 300, 316, 216, 1},
      {"key 1", 0, 300, 284, 216, 1},                         // main keyboard digits move too
      {"numlock on\nkey Kp5\nkey Kp4", 0, 300, 299, 200, 1},  // 5: single pixels
      {"key 5\nkey 5\nkey 2", 0, 300, 300, 216, 1},           // and back
      {"key 6", 2, 300, 364, 200, 1},                         // four times the step on a grid of 4
      {"key 6", 0, 575, 583, 200, 1},                         // kept in the drawing area
  };
  for (const Case& c : cases) {
    Begin(1, c.script);
    state::Run.SnapLevel = c.snapLevel;
    int16_t x = c.startX, y = 200, code = -1;
    WaitEvent(x, y, 1, code);
    EXPECT_EQ(x, c.x) << c.script;
    EXPECT_EQ(y, c.y) << c.script;
    EXPECT_EQ(code, c.code) << c.script;
  }
}

TEST_F(EventServiceTest, KeypadInClickModeMovesUntilEnter) {
  Begin(1, "key 6\nkey 6\nkey Enter");
  int16_t x = 600, y = 200, code = -1;
  WaitEvent(x, y, 0, code);
  EXPECT_EQ(code, 100);
  EXPECT_EQ(x, 632);  // outside the drawing area: mode 0 keeps the screen
  EXPECT_EQ(y, 200);
}

TEST_F(EventServiceTest, AHeldMouseButtonIsOnePress) {
  Begin(2, "mickeys 2 0\npress left\nmickeys 3 0\nmickeys 4 0\nrelease\nmickeys 5 0\npress left");
  int16_t x = 300, y = 200, code = -1;
  WaitEvent(x, y, 0, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(x, 302);
  WaitEvent(x, y, 0, code);  // the button is still down: no second press before the release
  EXPECT_EQ(code, 1);
  EXPECT_EQ(x, 314);
  EXPECT_EQ(y, 200);
}

TEST_F(EventServiceTest, LargeMouseJumpsAreSpedUpInBothAxes) {
  struct Case {
    int dx, dy;
    int16_t x, y;
  } cases[] = {
      {15, 2, 315, 202},  // below a cell height: as it is
      {16, 1, 348, 203},  // a cell height or more: MouseSpeed times both
      {-2, -16, 294, 152},
  };
  for (const Case& c : cases) {
    Begin(2, "mickeys " + std::to_string(c.dx) + " " + std::to_string(c.dy));
    Config.MouseSpeed = 3;
    int16_t x = 300, y = 200, code = -1;
    for (int poll = 0; poll < 10 && x == 300; ++poll) WaitEvent(x, y, 1, code);
    EXPECT_EQ(x, c.x) << c.dx << "," << c.dy;
    EXPECT_EQ(y, c.y) << c.dx << "," << c.dy;
    EXPECT_EQ(code, 0);
  }
}

class TabletTest : public EventServiceTest {
 protected:
  // A tablet of one unit per pixel over the 640 x 480 screen on COM1 (port 0) or COM2 (1).
  void BeginTablet(const std::string& script, float width = 640.0f, int16_t port = 0) {
    Begin(1, script);
    platform::Config.serialPorts[static_cast<size_t>(port)] = "tablet";
    Config.TabletPort = port;
    Config.TabletResolution = 1;
    Config.TabletWidth = width;
    Config.TabletHeight = 480.0f;
    InitPointer(3, state::Run.InputMode);
  }
};

TEST_F(TabletTest, SetUpSendsTheStartByteAndFallsBackWithoutASize) {
  BeginTablet("");
  EXPECT_EQ(state::Run.InputMode, 3);
  EXPECT_EQ(platform::SerialSent(1), std::vector<uint8_t>{0x40});
  EXPECT_EQ(platform::SerialPorts.ports[0].settings, (platform::SerialSettings{9600, 'O', 1, 8}));
  BeginTablet("", 0.0f);
  EXPECT_EQ(state::Run.InputMode, 1);
}

TEST_F(TabletTest, ATabletOnCom2IsSetUpAndReadThere) {
  BeginTablet("", 640.0f, 1);
  EXPECT_EQ(platform::SerialSent(2), std::vector<uint8_t>{0x40});
  EXPECT_TRUE(platform::SerialSent(1).empty());
  // The line control went to COM2's register: odd parity there, COM1 left alone.
  EXPECT_EQ(platform::SerialPorts.ports[1].settings, (platform::SerialSettings{9600, 'O', 1, 8}));
  EXPECT_NE(platform::SerialPorts.ports[0].settings.parity, 'O');
  platform::SerialArrive(2, {0x81, 100, 0, 80, 0});
  int16_t x = 300, y = 200, code = -1;
  WaitEvent(x, y, 0, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 400);
}

TEST_F(TabletTest, APacketWithAByteAbove128IsDropped) {
  BeginTablet("tablet 100 80 1");
  // Cut short by a byte of 200: thrown away, with what follows up to the next sync byte.
  platform::SerialArrive(1, {0x81, 200, 1, 2, 3});
  int16_t x = 300, y = 200, code = -1;
  WaitEvent(x, y, 0, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 400);  // the tablet counts upwards
}

TEST_F(TabletTest, ButtonsCountFromTheButtonBase) {
  BeginTablet("tablet 100 80 0\ntablet 100 80 3");
  Config.TabletButtonBase = 1;
  int16_t x = 300, y = 200, code = -1;
  WaitEvent(x, y, 1, code);
  EXPECT_EQ(code, 0);  // below 1: no button
  WaitEvent(x, y, 1, code);
  EXPECT_EQ(code, 2);
}

TEST_F(EventServiceTest, DragRectangleSnapsTheMovingCornerToTheStartsGrid) {
  struct Case {
    int16_t menuItem, snapLevel;
    int16_t startX, startY;
    const char* motion;
    int16_t x1, y1, x2, y2;
  } cases[] = {
      // Grid of 4 through (101, 202): 108 -> 109, 207 -> 206, then 112 -> 113, 212 -> 214.
      {1, 2, 101, 202, "mickeys 7 5\nmickeys 3 6\n", 101, 202, 113, 214},
      // Up and to the left: corners come back ordered.
      {1, 2, 200, 300, "mickeys -9 -9\n", 188, 288, 200, 300},
      // Item 6 draws on single pixels whatever the grid.
      {6, 2, 101, 202, "mickeys 7 5\n", 101, 202, 108, 207},
      // Snapped past the area's bottom (477): one unit back, 472 + 6 - 8.
      {1, 3, 103, 206, "mickeys 0 300\n", 103, 206, 103, 470},
  };
  for (const Case& c : cases) {
    // The wait takes the button state on entry, so the press comes after a first reading; the
    // mouse stands still before the release, whose own poll's motion the band leaves out.
    Begin(2, std::string("mickeys 0 0\npress left\n") + c.motion + "mickeys 0 0\nrelease");
    state::Run.MenuItem = c.menuItem;
    state::Run.SnapLevel = c.snapLevel;
    Config.MouseSpeed = 1;
    int16_t x = c.startX, y = c.startY, code = -1;
    WaitEvent(x, y, 0, code);
    ASSERT_EQ(code, 1);
    int16_t x2 = 0, y2 = 0;
    DragRectangle(x, y, x2, y2);
    EXPECT_EQ(x, c.x1) << c.motion;
    EXPECT_EQ(y, c.y1) << c.motion;
    EXPECT_EQ(x2, c.x2) << c.motion;
    EXPECT_EQ(y2, c.y2) << c.motion;
    EXPECT_EQ(state::Run.SnapLevel, c.snapLevel);
    EXPECT_EQ(Lit(), 0u) << "band or pointer left on the screen";
  }
}

TEST_F(EventServiceTest, DragRectangleWithTheKeypadEndsWithEnter) {
  Begin(1, "key 3\nkey 6\nkey Enter");
  int16_t x1 = 100, y1 = 100, x2 = 0, y2 = 0;
  DragRectangle(x1, y1, x2, y2);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(y1, 100);
  EXPECT_EQ(x2, 132);
  EXPECT_EQ(y2, 116);
  EXPECT_EQ(Lit(), 0u);
}

TEST_F(EventServiceTest, InitPointerSetsTheMouseRanges) {
  Begin(1, "");
  int16_t mode = 0;
  InitPointer(2, mode);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(platform::Mouse.maxX, Config.AreaRight);
  EXPECT_EQ(platform::Mouse.maxY, Config.AreaBottom);
  InitPointer(1, mode);
  EXPECT_EQ(mode, 1);
}

TEST_F(EventServiceTest, NoMouseDriverEndsTheProgram) {
  Start(0, "key Enter");
  platform::Config.mouseDriver = false;
  int16_t mode = 0;
  EXPECT_EXIT(InitPointer(2, mode), testing::ExitedWithCode(0), "");
}

class TextScreenReadout : public EventServiceTest {
 protected:
  void SetUp() override {
    Start(0, "key Enter");
    ResetEventService();
    BuildKeyMap();
    engine::BuildDrawingTables();
    testing_support::ConfigureMode(18);  // the area's values only; the screen stays in text
  }
  static std::string Cells(int16_t row, int16_t column, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>(platform::TextCellCharacter(row, static_cast<int16_t>(column + i)));
    }
    return text;
  }
};

TEST_F(TextScreenReadout, DebugModeShowsTheMemoryFigures) {
  platform::WriteText(3, 1, "9999999");
  state::Run.DebugFlag = 1;
  int16_t x = 300, y = 200, code = 0;
  WaitEvent(x, y, 0, code);
  EXPECT_EQ(Cells(3, 1, 7), "48000 9");  // left-aligned in six cells
  EXPECT_EQ(Cells(4, 1, 6), "350000");
}

TEST_F(TextScreenReadout, CursorCoordinatesWhileRecordingInDrawingItems) {
  engine::Engine.WindowRight = static_cast<float>(Config.AreaRight - Config.AreaLeft);
  engine::Engine.WindowTop = static_cast<float>(Config.AreaBottom - Config.AreaTop);
  engine::SetTransform(Config.AreaLeft, Config.AreaBottom);  // reference at world (0, 0)
  const int16_t sx = static_cast<int16_t>(Config.AreaLeft + 100);
  const int16_t sy = static_cast<int16_t>(Config.AreaBottom - 50);

  engine::Engine.RecordingOn = 1;
  state::Run.MenuItem = 3;  // not a drawing item
  engine::ShowCursorCoordinates(sx, sy, 0);
  EXPECT_EQ(Cells(1, 21, 14), std::string(14, ' '));

  state::Run.MenuItem = 2;
  engine::ShowCursorCoordinates(sx, sy, 0);
  EXPECT_EQ(Cells(1, 21, 14), "100     50    ");

  engine::SetTransform(static_cast<int16_t>(Config.AreaLeft + 40), Config.AreaBottom);
  engine::ShowCursorCoordinates(sx, sy, 1);
  EXPECT_EQ(Cells(1, 53, 14), "60      50    ");

  engine::Engine.RecordingOn = 0;
  engine::ShowCursorCoordinates(static_cast<int16_t>(sx + 1), sy, 0);
  EXPECT_EQ(Cells(1, 21, 3), "100");  // left as it was
}

}  // namespace
}  // namespace toolkit
