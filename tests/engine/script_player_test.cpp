#include "engine/script_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/coordinate_mapping.h"
#include "engine_fixture.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"

namespace engine {
namespace {

using state::Config;

// Keeps the headless host from taking the player's polls for a wait with nothing left to come.
constexpr const char* kNoOneThere = "wait 1000000\n";

struct Pixel {
  int16_t x = 0, y = 0;
};

Pixel Map(float wx, float wy) {
  Pixel p;
  WorldToScreen(wx, wy, p.x, p.y);
  return p;
}

int ColourAt(float wx, float wy) {
  const Pixel p = Map(wx, wy);
  return platform::GetPixel(p.x, p.y);
}

int Count(int colour) {
  int n = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) n += platform::GetPixel(x, y) == colour;
  }
  return n;
}

// A fresh engine on a 16-colour screen with drive C: a new host directory (the drawing's
// directory and the start directory), the prologue's keywords and a font whose characters fill
// their cells.
class PlayerTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { Begin(kNoOneThere); }

  void Begin(const std::string& events) {
    // A host of its own for every run: opening a host again keeps a wait that the script before
    // left unfinished.
    host_ = host::HeadlessHost();
    StartEngine(18, events);
    ResetPlayer();
    files::ResetFileChecks();
    state::Texts.DialogueText[91] = "In line";
    fonts::ResetFonts();
    fonts::Fonts.FontWidth = 8;
    fonts::Fonts.FontHeight = 8;
    fonts::Fonts.FontGlyphs.fill(0x00FF);
    fonts::Fonts.DefaultFontWidth = 6;
    fonts::Fonts.DefaultFontHeight = 6;
    fonts::Fonts.DefaultGlyphs.fill(0x00FC);
    characterWidth_ = 8;
    if (drive_.empty()) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      drive_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("player-") + test->name() + "-" + std::to_string(::getpid()));
      std::filesystem::remove_all(drive_);
      std::filesystem::create_directories(drive_);
    }
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    files::Checks.StartDirectory = "C:";
  }
  void TearDown() override {
    EngineFixture::TearDown();
    std::error_code ignored;
    if (!drive_.empty()) std::filesystem::remove_all(drive_, ignored);
  }

  static void PutFile(const std::string& name, const std::string& contents) {
    ASSERT_EQ(platform::WriteWholeFile("C:\\" + name, contents), 0);
  }

  void Play(const std::vector<std::string>& lines) {
    for (size_t n = 0; n < lines.size(); ++n) Engine.DrawingScript[n + 1] = lines[n];
    PlayScript(kPlayOnScreen, "C:", viewList_, chartData_, fontName_, fontTitle_, characterWidth_);
  }

  // The messages from here on are written out rather than shown, for ExpectMessage to read.
  static void CaptureMessages() {
    toolkit::Context.MessagesToStandardError = true;
    ::testing::internal::CaptureStderr();
  }

  // Whether message n was shown with the line's text as its extra line.
  static void ExpectMessage(int16_t n, int line) {
    const std::string shown = ::testing::internal::GetCapturedStderr();
    const std::string wanted = "message " + std::to_string(n) + ": MESSAGE " + std::to_string(n) +
                               " (In line " + std::to_string(line) + ")";
    EXPECT_NE(shown.find(wanted), std::string::npos) << shown;
  }

  std::filesystem::path drive_;
  std::string viewList_, chartData_, fontName_, fontTitle_;
  int16_t characterWidth_ = 8;
};

TEST_F(PlayerTest, APlayedScriptDrawsItsShapes) {
  Engine.FillMode = 3;
  Play({"SCALE,1,1", "WINDOW,0,0,535,445", "ROTATE,0", "CLEAR", "FILLMODE,2", "COLOR,5",
        "BOX,10,10,100,50", "FILLBOX,200,10,300,50,,4", "LINE,0,100,535,100,,3,3", "LINETO,535,200",
        "ELLIPSE,400,300,50,20", "CLEAR,,,1,1", "LINE,-40,120,40,120", "LINETO,-3000,-900"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  EXPECT_EQ(Player.LinesExecuted, 14);
  EXPECT_EQ(Config.CurrentColour, 4);
  EXPECT_EQ(Engine.FillMode, 2);
  EXPECT_EQ(ColourAt(10, 10), 4);  // the box in the colour set
  EXPECT_EQ(ColourAt(100, 50), 4);
  EXPECT_EQ(ColourAt(50, 30), 0);
  EXPECT_EQ(ColourAt(250, 30), 3);  // the filled box in colour 3 with its own colour
  EXPECT_EQ(ColourAt(200, 10), 3);
  EXPECT_EQ(ColourAt(0, 100), 2);  // the line in colour 2, style 3 (&HF0F0)
  EXPECT_EQ(ColourAt(3, 100), 2);
  EXPECT_EQ(ColourAt(5, 100), 0);
  EXPECT_EQ(ColourAt(535, 150), 2);  // the line on in the line's colour and style
  EXPECT_EQ(ColourAt(450, 300), 4);
  EXPECT_EQ(ColourAt(400, 300), 0);
  // Nothing outside the drawing area, also of a line on far beyond it.
  EXPECT_EQ(ColourAt(0, 120), 4);
  int outside = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inArea = x >= Config.AreaLeft && x <= Config.AreaRight && y >= Config.AreaTop &&
                          y <= Config.AreaBottom;
      if (!inArea && platform::GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) != 0) {
        ++outside;
      }
    }
  }
  EXPECT_EQ(outside, 0);
}

TEST_F(PlayerTest, ClearWithoutCornersClearsTheAreaAndWithHalfOfThemNothing) {
  platform::FillBox(0, 0, 639, 479, 6);
  Play({"CLEAR,,,10,10"});
  EXPECT_EQ(Count(6), 640 * 480);
  Play({"CLEAR,10,10,20,20"});
  EXPECT_EQ(ColourAt(15, 15), 0);
  EXPECT_EQ(ColourAt(25, 15), 6);
  Play({"CLEAR"});
  EXPECT_EQ(platform::GetPixel(Config.AreaLeft, Config.AreaTop), 0);
  EXPECT_EQ(platform::GetPixel(Config.AreaRight, Config.AreaBottom), 0);
  EXPECT_EQ(platform::GetPixel(Config.AreaLeft - 1, Config.AreaTop), 6);
  EXPECT_EQ(Count(6), 640 * 480 - 536 * 446);
}

TEST_F(PlayerTest, RepeatedCommandsDrawACopyPerStep) {
  const struct {
    const char* line;
    std::vector<std::pair<float, float>> drawn, blank;
  } cases[] = {
      // Four parallel lines 10 units apart.
      {"LINE,10/10,20,10/10,120,3",
       {{10, 70}, {20, 70}, {30, 70}, {40, 70}},
       {{15, 70}, {50, 70}, {0, 70}}},
      {"BOX,10/30,10,30/30,30,2", {{10, 20}, {40, 20}, {70, 20}, {90, 30}}, {{100, 20}, {20, 20}}},
      // Steps on y only, and both corners.
      {"FILLBOX,10,10/40,30,30/40,1,16", {{20, 20}, {20, 60}}, {{20, 100}, {20, 40}}},
      // Three arcs, at the base position and one and two steps further.
      {"ARC,100/50,100,150/50,150,2",
       {{150, 150}, {200, 150}, {250, 150}, {200, 100}},
       {{300, 150}, {250, 100}}},
      {"ELLIPSE,100,100/60,20,20,1", {{120, 100}, {120, 160}}, {{120, 220}, {100, 100}}},
      // A negative count draws nothing.
      {"LINE,10,20,10,120,-1", {}, {{10, 70}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    platform::FillBox(0, 0, 639, 479, 0);
    Play({c.line});
    ASSERT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
    for (const auto& [x, y] : c.drawn) EXPECT_NE(ColourAt(x, y), 0) << x << " " << y;
    for (const auto& [x, y] : c.blank) EXPECT_EQ(ColourAt(x, y), 0) << x << " " << y;
  }
  // Paint moves only its seed.
  platform::FillBox(0, 0, 639, 479, 0);
  Engine.FillMode = 2;
  Play({"BOX,0,0,99,99", "BOX,100,0,199,99", "BOX,200,0,299,99", "PAINT,50/100,50,4,16,1"});
  EXPECT_EQ(ColourAt(50, 50), 3);
  EXPECT_EQ(ColourAt(150, 50), 3);
  EXPECT_EQ(ColourAt(250, 50), 0);
}

TEST_F(PlayerTest, RotatedShapesFollowTheirMappedPoints) {
  Play({"ROTATE,30", "WINDOW,0,0,0,0", "BOX,100,100,200,150", "ELLIPSE,300,300,40,20",
        "ARC,400,100,450,150", "FILLBOX,10,300,60,350,,16", "CLEAR,10,300,60,350"});
  ASSERT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  ASSERT_EQ(Engine.TransformActive, 1);
  // The box's corners, the ellipse's ends of its axes and the arc's end points.
  const float drawn[][2] = {{100, 100}, {200, 100}, {200, 150}, {100, 150}, {340, 300},
                            {260, 300}, {300, 320}, {300, 280}, {400, 100}, {450, 150}};
  for (const auto& [x, y] : drawn) EXPECT_EQ(ColourAt(x, y), 15) << x << " " << y;
  // The upright corner is off the turned box.
  const Pixel upright = {static_cast<int16_t>(Config.AreaLeft + 100),
                         static_cast<int16_t>(Config.AreaBottom - 150)};
  EXPECT_EQ(platform::GetPixel(upright.x, upright.y), 0);
  // The turned filled box is erased, outline and inside, and no colour 1 is left.
  EXPECT_EQ(ColourAt(35, 325), 0);
  EXPECT_EQ(ColourAt(10, 300), 0);
  EXPECT_EQ(Count(1), 0);
}

TEST_F(PlayerTest, EmptyAndCommentSlotsAreSkipped) {
  Play({"", "*LINE,0,50,100,50", "", "*", "LINE,0,10,100,10"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  EXPECT_EQ(Player.LinesExecuted, 1);
  EXPECT_EQ(ColourAt(50, 10), 15);
  EXPECT_EQ(ColourAt(50, 50), 0);

  Begin(kNoOneThere);
  Play({"", "*LINE,0,0,100,100", "", "*", "", "*TEXT,1,1,0,0,0,A"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  EXPECT_EQ(Player.LinesExecuted, 0);
  EXPECT_EQ(Count(0), 640 * 480);  // nor a message
}

TEST_F(PlayerTest, CommandsThatEndPlaybackShowTheirMessageWithTheLine) {
  const struct {
    std::vector<std::string> lines;
    int16_t message;
    int16_t line;
  } cases[] = {
      {{"LINE,0,10,100,10", "*", "STOP", "LINE,0,20,100,20"}, 19, 3},
      {{"LINE,0,10,100,10", "SLIDESHOW,DEMO,3", "LINE,0,20,100,20"}, 25, 2},
      {{"LINE,0,10,100,10", "CHART,SALES,BARS,1", "LINE,0,20,100,20"}, 22, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Begin("wait 100\n");
    CaptureMessages();
    Play(c.lines);
    EXPECT_EQ(Player.LastEnd, PlaybackEnd::Message);
    EXPECT_EQ(Player.ResultCode, c.message);
    EXPECT_EQ(Player.LastLine, c.line);
    EXPECT_EQ(ColourAt(50, 10), 15);  // the lines before stay drawn
    EXPECT_EQ(ColourAt(50, 20), 0);
    ExpectMessage(c.message, c.line);
  }
}

TEST_F(PlayerTest, IncludesGoTwoLevelsDeep) {
  PutFile("ONE.OBY", "LINE,0,10,100,10\r\n*a comment\r\n\r\nINCLUDE,TWO\r\nLINE,0,40,100,40\r\n");
  PutFile("TWO.OBY", "LINE,0,20,100,20\nINCLUDE,THREE\n");
  PutFile("THREE.OBY", "LINE,0,30,100,30\r\n");
  PutFile("FLAT.OBY", "LINE,0,50,100,50\r\n" + std::string(70, ' ') + "BOX,10,60,20,70\r\n");

  Begin("wait 100\n");
  CaptureMessages();
  Play({"*", "INCLUDE,FLAT", "INCLUDE,one", "LINE,0,80,100,80"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::Message);
  EXPECT_EQ(Player.ResultCode, 17);
  EXPECT_EQ(Player.LastLine, 3);
  // An included line is not cut to a slot's length.
  EXPECT_EQ(ColourAt(50, 50), 15);
  EXPECT_EQ(ColourAt(10, 65), 15);
  EXPECT_EQ(ColourAt(50, 10), 15);
  EXPECT_EQ(ColourAt(50, 20), 15);
  EXPECT_EQ(ColourAt(50, 30), 0);
  EXPECT_EQ(ColourAt(50, 40), 0);
  EXPECT_EQ(ColourAt(50, 80), 0);
  ExpectMessage(17, 3);

  // A missing file: the file check reports the name first.
  Begin("wait 100\n");
  CaptureMessages();
  Play({"LINE,0,10,100,10", "INCLUDE,NOWHERE", "LINE,0,20,100,20"});
  EXPECT_EQ(Player.ResultCode, 16);
  EXPECT_EQ(Player.LastLine, 2);
  EXPECT_EQ(ColourAt(50, 20), 0);
  ExpectMessage(16, 2);
}

TEST_F(PlayerTest, AGotoInAnIncludedFileContinuesTheScriptAtItsTarget) {
  PutFile("JUMP.OBY", "GOTO,4\r\nLINE,0,10,100,10\r\n");
  Play({"INCLUDE,JUMP", "LINE,0,20,100,20", "LINE,0,30,100,30", "LINE,0,40,100,40"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  EXPECT_EQ(ColourAt(50, 10), 15);  // the file is read to its end
  EXPECT_EQ(ColourAt(50, 20), 0);
  EXPECT_EQ(ColourAt(50, 30), 0);
  EXPECT_EQ(ColourAt(50, 40), 15);
}

TEST_F(PlayerTest, GotoLoopsEndByEscapeOrTheLineLimit) {
  const struct {
    const char* what;
    const char* events;
    int32_t limit;
    std::vector<std::string> lines;
    PlaybackEnd end;
    int32_t executed;  // -1: more than the script's lines
    int16_t lastLine;  // -1: wherever the key came
  } cases[] = {
      {"escape",
       "wait 40\nkey Esc\n",
       0,
       {"LINE,0,10,100,10", "*", "GOTO,1"},
       PlaybackEnd::Escape,
       -1,
       -1},
      {"limit",
       kNoOneThere,
       50,
       {"LINE,0,10,100,10", "*", "GOTO,1"},
       PlaybackEnd::LineLimit,
       50,
       1},
      {"own line", kNoOneThere, 7, {"GOTO,1"}, PlaybackEnd::LineLimit, 7, 1},
      {"exactly the limit",
       kNoOneThere,
       2,
       {"LINE,0,10,100,10", "GOTO,3"},
       PlaybackEnd::ScriptEnded,
       2,
       0},
      {"escape in an include",
       "wait 10\nkey Esc\n",
       0,
       {"INCLUDE,LOOP", "GOTO,1"},
       PlaybackEnd::Escape,
       -1,
       -1},
      // One line that repeats its fill for ever as far as a person can tell: Esc ends it
      // between two copies, long before the last.
      {"escape inside a repeat",
       "wait 10\nkey Esc\n",
       0,
       {"FILLBOX,0,0,100/0,60,32767,5"},
       PlaybackEnd::Escape,
       -1,
       1},
  };
  PutFile("LOOP.OBY", "LINE,0,10,100,10\r\nLINE,0,20,100,20\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.events);
    const std::vector<uint8_t> blank = MessageArea();
    toolkit::Context.PlaybackLineLimit = c.limit;
    Play(c.lines);
    EXPECT_EQ(Player.LastEnd, c.end);
    if (c.executed < 0) {
      EXPECT_GT(Player.LinesExecuted, 3);
      EXPECT_LT(Player.LinesExecuted, 30000);
    } else {
      EXPECT_EQ(Player.LinesExecuted, c.executed);
    }
    if (c.lastLine >= 0) {
      EXPECT_EQ(Player.LastLine, c.lastLine);
    }
    EXPECT_EQ(Player.ResultCode, 0);
    EXPECT_TRUE(MessageArea() == blank);
  }
}

TEST_F(PlayerTest, PausesAndKeyWaitsEndPlaybackOnEscape) {
  const struct {
    const char* what;
    const char* events;
    bool keyWaitsContinue;
    const char* line;
    PlaybackEnd end;
  } cases[] = {
      {"pause", kNoOneThere, false, "PAUSE,2", PlaybackEnd::ScriptEnded},
      {"pause ended by Esc", "wait 5\nkey Esc\n", false, "PAUSE,60", PlaybackEnd::Escape},
      {"a key",
       "wait 5\nkey Enter\n"
       "wait 1000000\n",
       false, "WAITKEY", PlaybackEnd::ScriptEnded},
      {"Esc", "wait 5\nkey Esc\n", false, "WAITKEY", PlaybackEnd::Escape},
      {"no one there", kNoOneThere, true, "WAITKEY", PlaybackEnd::ScriptEnded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.events);
    toolkit::Context.KeyWaitsContinue = c.keyWaitsContinue;
    Play({"LINE,0,10,100,10", c.line, "LINE,0,20,100,20"});
    EXPECT_EQ(Player.LastEnd, c.end);
    EXPECT_EQ(ColourAt(50, 20), c.end == PlaybackEnd::Escape ? 0 : 15);
  }
}

TEST_F(PlayerTest, TextIsDrawnACharacterAtATimeUpToAComma) {
  const struct {
    std::vector<std::string> lines;
    int left, right, top, count;
    int16_t characterWidth;
  } cases[] = {
      {{"TEXT,10,100,0,0,0,AB,CD"}, 10, 25, 100, 2 * 64, 8},
      // Size 3: characters of 16 x 24, 16 apart.
      {{"TEXT,10,100,0,3,0,AB"}, 10, 41, 100, 2 * 16 * 24, 16},
      {{"TEXTSIZE,3", "TEXT,10,100,0,0,0,AB"}, 10, 41, 100, 2 * 16 * 24, 16},
      // The small text goes on by the default font's width.
      {{"TEXT,10,100,0,2,1,ABC"}, 10, 27, 100, 3 * 36, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.back());
    Begin(kNoOneThere);
    Play(c.lines);
    ASSERT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
    const Pixel start = Map(static_cast<float>(c.left), static_cast<float>(c.top));
    EXPECT_EQ(Count(15), c.count);
    EXPECT_EQ(platform::GetPixel(start.x, start.y), 15);
    EXPECT_EQ(platform::GetPixel(start.x + c.right - c.left, start.y), 15);
    EXPECT_EQ(platform::GetPixel(start.x + c.right - c.left + 1, start.y), 0);
    EXPECT_EQ(characterWidth_, c.characterWidth);
  }
}

TEST_F(PlayerTest, SetFontLoadsAFontOnceAndFailsWithMessage21) {
  fonts::GlyphTable glyphs{};
  glyphs.fill(0x00F0);
  const std::vector<uint8_t> file = fonts::EncodeFontFile(4, 4, "Tiny", glyphs);
  ASSERT_EQ(platform::WriteWholeFile("C:\\TINY.FON", file), 0);
  Play({"FONT,tiny", "TEXTSIZE,3", "TEXT,10,100,0,0,0,AB"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  EXPECT_EQ(fontName_, "TINY.FON");
  EXPECT_EQ(fontTitle_, "Tiny");
  EXPECT_EQ(characterWidth_, 8);
  EXPECT_EQ(Count(15), 2 * 8 * 12);

  // The same name again is not read again, even when the file has gone.
  ASSERT_EQ(platform::DeleteFile("C:\\TINY.FON"), 0);
  Play({"FONT,TINY"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);

  Begin("wait 100\n");
  CaptureMessages();
  Play({"FONT,NONE"});
  EXPECT_EQ(Player.ResultCode, 21);
  EXPECT_EQ(fontName_, "TINY.FON");
  ExpectMessage(21, 1);
}

TEST_F(PlayerTest, PiesStartAtTheRotation) {
  Engine.FillMode = 2;
  Play({"PIE,200,200,50,0,90,5,2"});
  EXPECT_EQ(ColourAt(250, 200), 1);
  EXPECT_EQ(ColourAt(215, 210), 4);  // filled with pattern 5 less 1
  EXPECT_EQ(ColourAt(185, 210), 0);
  platform::FillBox(0, 0, 639, 479, 0);
  Engine.Rotation = kPi / 2;  // as a rotation of 90 degrees leaves it, without a new mapping
  Play({"PIE,200,200,50,0,90,5,2"});
  EXPECT_EQ(ColourAt(215, 210), 0);
  EXPECT_EQ(ColourAt(185, 210), 4);
}

}  // namespace
}  // namespace engine
