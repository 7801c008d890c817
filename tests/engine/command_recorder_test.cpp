#include "engine/command_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/command_parser.h"
#include "engine/screen_drawing.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "engine/text_drawing.h"
#include "engine_fixture.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/video/video_state.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"

namespace engine {
namespace {

using state::Config;

// Keeps the headless host from taking a playback's polls for a wait with nothing left to come.
constexpr const char* kNoOneThere = "wait 1000000\n";

// A new drawing on the 640 x 480 screen (drawing area 48..583 x 32..477) with recording on; its
// prologue fills slots 1..6, so the first recorded line goes to slot 7.
class RecorderTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { Begin(""); }

  void Begin(const std::string& events) {
    host_ = host::HeadlessHost();
    StartEngine(18, events);
    state::Texts.DialogueText[93] = "Recording switched off";
    std::string name;
    StartEmptyDrawing(name);
    int16_t flag = 0;
    ToggleRecording(flag);
    ASSERT_EQ(flag, 1);
  }

  static const std::string& Slot(int n) { return Engine.DrawingScript[static_cast<size_t>(n)]; }

  // The drawing operations of the tools, given world points of the default window (one unit a
  // pixel, y = 0 the area's bottom row).
  static void Rectangle(int16_t variant, float x1, float y1, float x2, float y2, int16_t style = 1,
                        int16_t colour = Config.CurrentColour) {
    int16_t sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    WorldToScreen(x1, y1, sx1, sy1);
    WorldToScreen(x2, y2, sx2, sy2);
    DrawRectangle(sx1, sy1, sx2, sy2, variant, style, colour);
  }
  static void Box(float x1, float y1, float x2, float y2, int16_t style = 1) {
    Rectangle(kRectangleOutline, x1, y1, x2, y2, style);
  }
  static void Line(float x1, float y1, float x2, float y2, int16_t colour = 4) {
    Rectangle(kRectangleLine, x1, y1, x2, y2, 1, colour);
  }
};

// Every action's line, through the operation that records it where there is one. The window is
// twice the drawing area's size, so that world units are not pixels: pixel (148, 377) is world
// (200, 200) and pixel (198, 327) world (300, 300).
TEST_F(RecorderTest, EachActionWritesItsLine) {
  const std::string longText(60, 'W');
  const struct {
    const char* name;
    std::function<void()> record;
    std::string line;
  } cases[] = {
      {"arc", [] { DrawQuarterArc(148, 377, 198, 327, 3); }, "ARC,200,200,300,300"},
      {"box", [] { DrawRectangle(148, 377, 198, 327, kRectangleOutline, 3, 5); },
       "BOX,200,200,300,300,,3"},
      {"filled box", [] { DrawRectangle(148, 377, 198, 327, kRectangleFilled, 0, 5); },
       "FILLBOX,200,200,300,300"},
      {"erased box", [] { DrawRectangle(148, 377, 198, 327, kRectangleErased, 0, 5); },
       "CLEAR,200,200,300,300"},
      {"line", [] { DrawRectangle(148, 377, 198, 327, kRectangleLine, 4, 5); },
       "LINE,200,200,300,300,,4,6"},
      {"ellipse: radii in world units", [] { DrawEllipse(148, 377, 20, 10, 5); },
       "ELLIPSE,200,200,40,20"},
      {"paint",
       [] {
         int16_t pattern = 7;
         PaintArea(148, 377, pattern, 2);
       },
       "PAINT,200,200,7"},
      {"pie: radius in world units, angles in degrees",
       [] { DrawPie(148, 377, 20, 30, 270, 4, 5); }, "PIE,200,200,40,30,270,4"},
      {"text at size 2",
       [] {
         fonts::Fonts.TextScaleY = 2;
         int16_t mode = kCurrentFontText;
         DrawText("HI", 148, 377, 5, mode);
       },
       "TEXT,200,200,6,2,0,HI"},
      {"text in the default font",
       [] {
         int16_t mode = kDefaultFontText;
         DrawText("HI", 148, 377, 5, mode);
       },
       "TEXT,200,200,6,1,1,HI"},
      {"long text cut to 56 characters",
       [&longText] {
         int16_t mode = kCurrentFontText;
         DrawText(longText, 148, 377, 15, mode);
       },
       ("TEXT,200,200,16,1,0," + longText).substr(0, 56)},
      {"colour", [] { RecordCommand(kRecordColour, 4, 0, 0, 0, 0, 0, ""); }, "COLOR,5"},
      {"fill mode", [] { RecordCommand(kRecordFillMode, 2, 0, 0, 0, 0, 0, ""); }, "FILLMODE,2"},
      {"text size", [] { RecordCommand(kRecordTextSize, 3, 0, 0, 0, 0, 0, ""); }, "TEXTSIZE,3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Begin("");
    SetWindow(0, 0, 1070, 890);
    c.record();
    EXPECT_EQ(Slot(7), c.line);
    EXPECT_EQ(Slot(8), "");
    EXPECT_EQ(Engine.RecordCursor, 7);
  }
}

TEST_F(RecorderTest, NothingIsRecordedWhileRecordingIsOff) {
  int16_t flag = 1;
  StopRecording(flag);
  EXPECT_EQ(flag, 0);
  Box(100, 100, 130, 120);
  EXPECT_EQ(Slot(7), "");
  EXPECT_EQ(Engine.RecordCursor, 6);
}

TEST_F(RecorderTest, TextWithALineEndIsNotRecorded) {
  int16_t x = 100, y = 100, size = 1, flag = 1, none = 0, colour = 15;
  RecordCommand(kRecordText, x, y, size, flag, none, colour, std::string("a\nb"));
  RecordCommand(kRecordText, x, y, size, flag, none, colour, std::string(1, '\r'));
  EXPECT_EQ(Slot(7), "");
  RecordCommand(kRecordText, x, y, size, flag, none, colour, std::string("\x0b\x0c"));
  EXPECT_EQ(Slot(7).substr(Slot(7).size() - 2), "\x0b\x0c");  // other glyph codes are kept
}

TEST_F(RecorderTest, RectanglesAtEqualStepsFoldIntoOneLineUntilTheStepChanges) {
  for (float x : {100.0f, 120.0f, 140.0f}) Box(x, 100, x + 30, 120, 3);
  EXPECT_EQ(Slot(7), "BOX,100/20,100,130/20,120,2,3");
  EXPECT_EQ(Slot(8), "");
  EXPECT_EQ(Engine.RecordCursor, 7);

  // 25 further: the run is broken and the box stands on its own; a new run starts from it.
  Box(165, 100, 195, 120, 3);
  EXPECT_EQ(Slot(7), "BOX,100/20,100,130/20,120,2,3");
  EXPECT_EQ(Slot(8), "BOX,165,100,195,120,,3");
  Box(190, 100, 220, 120, 3);
  EXPECT_EQ(Slot(8), "BOX,165/25,100,195/25,120,1,3");
  EXPECT_EQ(Slot(9), "");
  EXPECT_EQ(Engine.RecordCursor, 8);
}

TEST_F(RecorderTest, OnlyItemsOfTheSameKindStyleAndColourFold) {
  const struct {
    const char* name;
    std::function<void()> second;
    std::string line;
  } cases[] = {
      {"another style", [] { Box(120, 100, 150, 120, 2); }, "BOX,120,100,150,120,,2"},
      {"another colour", [] { Rectangle(kRectangleOutline, 120, 100, 150, 120, 1, 3); },
       "BOX,120,100,150,120,,1"},
      {"another kind", [] { Rectangle(kRectangleFilled, 120, 100, 150, 120); },
       "FILLBOX,120,100,150,120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Begin("");
    Box(100, 100, 130, 120);
    c.second();
    EXPECT_EQ(Slot(7), "BOX,100,100,130,120,,1");
    EXPECT_EQ(Slot(8), c.line);
  }
}

TEST_F(RecorderTest, ALineFromThePreviousEndContinuesIt) {
  Line(100, 100, 150, 150);
  Line(150, 150, 200, 100, 2);  // continued in the first line's style and colour
  Line(200, 100, 200, 150);
  EXPECT_EQ(Slot(7), "LINE,100,100,150,150,,1,5");
  EXPECT_EQ(Slot(8), "LINETO,200,100");
  EXPECT_EQ(Slot(9), "LINETO,200,150");
  // A continuation starts no run: the next equal full line stands on its own.
  Line(300, 100, 350, 150);
  EXPECT_EQ(Slot(10), "LINE,300,100,350,150,,1,5");
}

TEST_F(RecorderTest, TwoEqualLinesFoldWithoutSteps) {
  Line(100, 100, 150, 150);
  Line(100, 100, 150, 150);
  EXPECT_EQ(Slot(7), "LINE,100,100,150,150,1,1,5");
  EXPECT_EQ(Slot(8), "");
  Line(100, 100, 150, 150, 3);
  EXPECT_EQ(Slot(8), "LINE,100,100,150,150,,1,4");
}

TEST_F(RecorderTest, AFullScriptStopsRecordingWithMessage11) {
  toolkit::Context.MessagesToStandardError = true;
  Engine.DrawingScript[512] = "* last";
  Engine.RecordCursor = 512;
  ::testing::internal::CaptureStderr();
  Rectangle(kRectangleFilled, 100, 100, 130, 120, 1, 5);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "message 11: MESSAGE 11 (Recording switched off)\n");
  EXPECT_EQ(Engine.RecordingOn, 0);
  EXPECT_EQ(Engine.RecordCursor, 512);
  EXPECT_EQ(Slot(512), "* last");
  int16_t x = 0, y = 0;
  WorldToScreen(115, 110, x, y);
  EXPECT_EQ(platform::GetPixel(x, y), 5);  // drawn all the same
}

TEST_F(RecorderTest, ARunOutlivesRecordingOffAndOnButNotTheLossOfItsLine) {
  int16_t flag = 0;
  Box(100, 100, 130, 120);
  Box(120, 100, 150, 120);
  // Off, a line checked by the parser, on again: the run goes on.
  ToggleRecording(flag);
  EXPECT_EQ(flag, 0);
  int16_t error = 1;
  ParseCommand("BOX,0,0,5,5,7", 1, error);
  ASSERT_EQ(error, 0);
  ToggleRecording(flag);
  EXPECT_EQ(flag, 1);
  Box(140, 100, 170, 120);
  EXPECT_EQ(Slot(7), "BOX,100/20,100,130/20,120,2,1");

  // The user deletes the run's line in the editor: recording continues after the last non-empty
  // line and leaves that line alone.
  StopRecording(flag);
  Engine.DrawingScript[7].clear();
  ToggleRecording(flag);
  EXPECT_EQ(Engine.RecordCursor, 6);
  Box(160, 100, 190, 120);
  EXPECT_EQ(Slot(6), "COLOR,16");
  EXPECT_EQ(Slot(7), "BOX,160,100,190,120,,1");

  StopRecording(flag);
  for (std::string& slot : Engine.DrawingScript) slot.clear();
  ToggleRecording(flag);
  EXPECT_EQ(Engine.RecordCursor, 0);
}

TEST_F(RecorderTest, TruncateScriptCutsBackToTheCountWhileRecording) {
  Line(100, 100, 150, 150);
  int16_t count = 0;
  GetRecordCursor(count);
  EXPECT_EQ(count, 7);
  Line(150, 150, 200, 100);
  Line(200, 100, 250, 150);
  TruncateScript(count);
  EXPECT_EQ(Slot(7), "LINE,100,100,150,150,,1,5");
  EXPECT_EQ(Slot(8), "");
  EXPECT_EQ(Slot(9), "");
  EXPECT_EQ(Engine.RecordCursor, 7);
  // The undone lines cannot be continued: the next line from their end is a full one.
  const std::string full = "LINE,250,150,300,100,,1,5";
  Line(250, 150, 300, 100);
  EXPECT_EQ(Slot(8), full);

  TruncateScript(512);  // nothing after the last slot
  EXPECT_EQ(Slot(8), full);
  int16_t flag = 0;
  StopRecording(flag);
  TruncateScript(7);
  EXPECT_EQ(Slot(8), full);
  EXPECT_EQ(Engine.RecordCursor, 8);
}

TEST_F(RecorderTest, NewDrawingAsksOnTheGraphicsScreenOnly) {
  Begin("key Esc\nkey Enter\nkey Esc\n");
  Box(100, 100, 130, 120);
  std::string name = "PLAN";
  int16_t flag = 7;
  NewDrawing(name, flag);  // answered no
  EXPECT_EQ(Slot(7), "BOX,100,100,130,120,,1");
  EXPECT_EQ(name, "PLAN");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(Engine.RecordingOn, 1);

  NewDrawing(name, flag);  // answered yes
  EXPECT_EQ(Slot(6), "COLOR,16");
  EXPECT_EQ(Slot(7), "");
  EXPECT_EQ(name, "");
  EXPECT_EQ(flag, 0);

  // In text mode, as at start-up, nothing is asked (the Esc left over would answer no).
  Engine.DrawingScript[7] = "BOX,1,1,2,2";
  state::Run.CurrentMode = Config.TextMode;
  NewDrawing(name, flag);
  EXPECT_EQ(Slot(7), "");
}

TEST_F(RecorderTest, AFontLoadedWhileRecordingBecomesAFontLine) {
  const std::filesystem::path drive = testing_support::FreshTestDirectory("recorder");
  platform::Config.drives[2].hostDirectory = drive.string();
  platform::ResetDrives();
  ASSERT_EQ(platform::WriteWholeFile("C:\\SWISS.FON", fonts::EncodeFontFile(8, 8, "Swiss", {})), 0);
  std::string title;
  int16_t width = 0, result = -1;
  fonts::LoadFont("C:", "SWISS.FON", title, width, result);
  std::filesystem::remove_all(drive);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(Slot(7), "FONT,SWISS");
}

// What the recorder writes, played back on a cleared area, draws the same picture as the tools
// drew: folded runs, continuations, radii and angles in world units, colour changes and text.
TEST_F(RecorderTest, PlayingTheRecordedLinesDrawsTheSamePicture) {
  Begin(kNoOneThere);
  fonts::Fonts.FontWidth = 8;
  fonts::Fonts.FontHeight = 8;
  fonts::Fonts.FontGlyphs.fill(0x5AA5);
  // The user's window: two units a pixel.
  Engine.DrawingScript[2] = "WINDOW,0,0,1070,890";
  int16_t error = 1;
  ParseCommand(Slot(2), 2, error);
  ASSERT_EQ(error, 0);
  ASSERT_EQ(Engine.PixelsPerUnitX, 0.5f);

  const int16_t white = Config.CurrentColour;
  for (int16_t x = 100; x <= 140; x = static_cast<int16_t>(x + 20)) {
    DrawRectangle(x, 100, static_cast<int16_t>(x + 30), 120, kRectangleOutline, 3, white);
  }
  DrawRectangle(300, 100, 340, 130, kRectangleFilled, 1, white);
  DrawRectangle(310, 110, 320, 120, kRectangleErased, 1, white);
  DrawRectangle(100, 300, 150, 350, kRectangleLine, 1, 4);
  DrawRectangle(150, 350, 200, 300, kRectangleLine, 1, 4);
  DrawEllipse(400, 300, 30, 20, white);
  int16_t pattern = 5;
  PaintArea(400, 300, pattern, white);
  DrawQuarterArc(450, 200, 500, 250, white);
  DrawPie(250, 250, 40, 30, 100, 9, white);
  int16_t mode = kCurrentFontText;
  DrawText("A", 480, 400, white, mode);
  Config.CurrentColour = 4;
  RecordCommand(kRecordColour, Config.CurrentColour, 0, 0, 0, 0, 0, "");
  DrawRectangle(200, 400, 260, 440, kRectangleOutline, 1, Config.CurrentColour);
  ASSERT_EQ(Engine.RecordCursor, 18);
  const std::vector<uint8_t> drawn = platform::Video.pixels[0];
  ASSERT_GT(std::count(drawn.begin(), drawn.end(), 4), 100);

  int16_t flag = 0;
  StopRecording(flag);
  Config.CurrentColour = white;
  platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
  std::string viewList, chartData, fontName, fontTitle;
  int16_t characterWidth = 8;
  PlayScript(kPlayOnScreen, "C:", viewList, chartData, fontName, fontTitle, characterWidth);
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  EXPECT_TRUE(platform::Video.pixels[0] == drawn);
}

// A new drawing has nothing to save; a recorded line is a change to save until the next new
// drawing, and a line recorded while recording is off is none.
TEST_F(RecorderTest, ARecordedLineIsUnsavedUntilTheDrawingIsNew) {
  EXPECT_FALSE(ScriptUnsaved());
  RecordCommand(kRecordColour, 4, 0, 0, 0, 0, 0, "");
  EXPECT_TRUE(ScriptUnsaved());
  std::string name = "OLD.OBY";
  StartEmptyDrawing(name);
  EXPECT_FALSE(ScriptUnsaved());
  RecordCommand(kRecordColour, 4, 0, 0, 0, 0, 0, "");
  EXPECT_FALSE(ScriptUnsaved());
}

}  // namespace
}  // namespace engine
