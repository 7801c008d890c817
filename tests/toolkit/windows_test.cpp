#include "toolkit/windows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/drawing_tables.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"
#include "toolkit/event_service.h"
#include "toolkit/messages.h"

namespace toolkit {
namespace {

using state::Config;

constexpr char kErrorTune[] = "T64L24N16";

// The question window of ConfirmQuestion on the 640 x 480 screen (cells 8 x 16): it spans pixel
// columns 204..404 with its middle column at 304; the answer line lies below y = 200.
constexpr int16_t kLeft = 25, kTop = 10, kRight = 50, kBottom = 14;

class WindowsTest : public testing_support::ProgramFixture {
 protected:
  void Begin(int16_t inputMode, const std::string& script, int16_t mode = 18) {
    Start(mode, script);
    soundLog_ = (testing_support::FreshTestDirectory("windows") / "sounds.log").string();
    std::string error;
    ASSERT_TRUE(host_.Open(host::HeadlessOptions{script, "", soundLog_, 1}, error)) << error;
    ResetWindows();
    ResetEventService();
    BuildKeyMap();
    engine::BuildDrawingTables();
    BuildPointerImages();
    state::Run.InputMode = inputMode;
    Config.ShadeColour2 = 9;
    Config.ShadeColour3 = 10;
    state::Texts.DialogueText[174] = "Really?";
    state::Texts.DialogueText[175] = "No";
    state::Texts.DialogueText[176] = "Yes";
    state::Texts.ErrorText[3] = "File not found";
    Config.MouseSpeed = 1;
  }
  int ErrorSounds() const {
    std::ifstream log(soundLog_);
    int n = 0;
    for (std::string line; std::getline(log, line);) n += line == kErrorTune;
    return n;
  }
  static void Open(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    int16_t x = 0, y = 0;
    OpenWindow(left, top, right, bottom, x, y);
  }
  static int Count(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += platform::GetPixel(x, y) == colour;
    }
    return n;
  }
  static void FillPattern() {
    for (int y = 0; y < platform::Video.info.height; ++y) {
      platform::DrawLine(0, y, 639, y, 1 + y % 7);
    }
  }

  std::string soundLog_;
};

// A click at (x, y) for a pointer that starts at (300, 300): raw motion comes in one piece, so
// the press cannot overtake the move, and the button stays down for a tick, so that the event
// service's reading of the buttons sees it.
std::string Click(int x, int y) {
  return "mickeys " + std::to_string(x - 300) + " " + std::to_string(y - 300) +
         "\npress left\nwait 1\nrelease";
}

TEST_F(WindowsTest, AnswersByDeviceKeyAndPlace) {
  struct Case {
    const char* name;
    int16_t inputMode;  // 1 keypad, 2 mouse
    std::string script;
    int16_t mode;  // WaitAnswer's answer on input
    int16_t x, y;  // the pointer at the start
    int16_t answer;
    int beeps;
    bool stillOpen;
  } cases[] = {
      {"mouse Enter far away", 2, "key Enter", 0, 20, 460, 1, 0, false},
      {"keypad Enter on the left field", 1, "key Enter", 0, 250, 216, 2, 0, false},
      {"keypad Enter on the right field", 1, "key Enter", 0, 350, 216, 1, 0, false},
      {"keypad Enter outside, then Esc", 1, "key Enter\nkey Esc", 0, 20, 460, 2, 1, false},
      {"keypad Esc on the right field", 1, "key Esc", 0, 350, 216, 2, 0, false},
      {"mouse Esc in body mode", 2, "key Esc", kBodyMode, 350, 216, 2, 0, false},
      {"click on the left field", 2, Click(230, 220), 0, 300, 300, 2, 0, false},
      {"click on the right field", 2, Click(380, 220), kBodyMode, 300, 300, 1, 0, false},
      {"body mode: middle column of the answer line", 2, Click(304, 220), kBodyMode, 300, 300, 3, 0,
       true},
      {"answer mode: middle column beeps", 2, Click(304, 220) + "\nkey Esc", 0, 300, 300, 2, 1,
       false},
      {"body mode: next to the middle column", 2, Click(303, 220), kBodyMode, 300, 300, 2, 0,
       false},
      {"body mode: a click in the body", 2, Click(250, 180), kBodyMode, 300, 300, 3, 0, true},
      {"answer mode: the body beeps", 2, Click(250, 180) + "\nkey Esc", 0, 300, 300, 2, 1, false},
      {"body mode: above the body beeps", 2, Click(250, 166) + "\nkey Esc", kBodyMode, 300, 300, 2,
       1, false},
      {"body mode: a command key", 1, "key F3", kBodyMode, 350, 216, 103, 0, true},
      {"answer mode: a command key is a click", 1, "key F3", 0, 250, 216, 2, 0, false},
  };
  for (const Case& c : cases) {
    Begin(c.inputMode, c.script);
    Open(kLeft, kTop, kRight, kBottom);
    int16_t x = c.x, y = c.y, answer = c.mode;
    WaitAnswer(x, y, answer);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(ErrorSounds(), c.beeps) << c.name;
    EXPECT_EQ(Windows.Stack[1], c.stillOpen ? 1 : 0) << c.name;
  }
}

TEST_F(WindowsTest, WithoutAWindowTheAnswerIsNo) {
  Begin(1, "");  // nothing to read: a wait would end the run
  int16_t x = 300, y = 200, answer = 0;
  WaitAnswer(x, y, answer);
  EXPECT_EQ(answer, 2);
}

TEST_F(WindowsTest, ClosingPutsTheScreenBackAndTheCursorShape) {
  Begin(1, "key Esc\nkey Esc");
  FillPattern();
  const std::vector<uint8_t> before = platform::Video.pixels[0];
  state::Run.AreaCursorShape = 5;
  Open(10, 4, 60, 20);
  EXPECT_EQ(state::Run.AreaCursorShape, 3);  // a tall window
  Open(kLeft, kTop, kRight, kBottom);
  EXPECT_EQ(state::Run.AreaCursorShape, 1);
  int16_t x = 300, y = 300, answer = 0;
  WaitAnswer(x, y, answer);
  WaitAnswer(x, y, answer);
  EXPECT_EQ(Windows.Stack[1], 0);
  EXPECT_EQ(platform::Video.pixels[0], before);
  // One shape is kept, from the last opening: the outer window's own shape comes back.
  EXPECT_EQ(state::Run.AreaCursorShape, 3);
}

TEST_F(WindowsTest, NestedFramesUseTheThirdShadeAndAFourthWindowIsNotDrawn) {
  Begin(1, "key Esc");
  Open(2, 2, 30, 8);
  EXPECT_GT(Count(16, 32, 247, 47, 9), 0);  // the first window's top row: the second shade
  EXPECT_EQ(Count(16, 32, 247, 47, 10), 0);
  Open(40, 2, 70, 8);
  EXPECT_GT(Count(320, 32, 567, 47, 10), 0);
  EXPECT_EQ(Count(320, 32, 567, 47, 9), 0);
  Open(2, 12, 30, 18);
  EXPECT_GT(Count(16, 192, 247, 207, 10), 0);
  FillPattern();
  const std::vector<uint8_t> before = platform::Video.pixels[0];
  Open(40, 12, 70, 18);
  EXPECT_EQ(Windows.Stack[1], 3);
  EXPECT_EQ(platform::Video.pixels[0], before);
  // The answer goes to the third window.
  int16_t x = 300, y = 300, answer = 0;
  WaitAnswer(x, y, answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(Windows.Stack[1], 2);
  EXPECT_EQ(Windows.Stack[10], 2);  // the third window's left column, still in its entry
}

TEST_F(WindowsTest, ALargeFirstWindowOnTheEgaScreenUsesTheSecondPage) {
  Begin(1, "key Esc", 16);
  Config.AdapterKind = 4;
  FillPattern();
  const std::vector<uint8_t> before = platform::Video.pixels[0];
  Open(10, 4, 60, 20);
  EXPECT_EQ(platform::Video.displayPage, 1);
  EXPECT_EQ(platform::Video.drawingPage, 1);
  EXPECT_EQ(platform::Video.pixels[0], before);
  EXPECT_EQ(Count(Config.AreaLeft, 300, Config.AreaRight, Config.AreaBottom, 0),
            (Config.AreaRight - Config.AreaLeft + 1) * (Config.AreaBottom - 300 + 1));
  int16_t x = 300, y = 300, answer = 0;
  WaitAnswer(x, y, answer);
  EXPECT_EQ(platform::Video.displayPage, 0);
  EXPECT_EQ(platform::Video.drawingPage, 0);
  EXPECT_EQ(platform::Video.pixels[0], before);
  EXPECT_EQ(Windows.OnPageOne, 0);
}

TEST_F(WindowsTest, MessageBoxAndQuestionWaitInAWindow) {
  // The message box's pointer starts on its only field; the question's on the affirmative one.
  Begin(1, "key Enter\nkey Enter\nkey Esc");
  FillPattern();
  const std::vector<uint8_t> before = platform::Video.pixels[0];
  MessageBox("A:\\PLAN.OBY", 3);
  EXPECT_EQ(ErrorSounds(), 1);
  EXPECT_EQ(Windows.Stack[1], 0);
  EXPECT_EQ(platform::Video.pixels[0], before);
  int16_t answer = 0;
  ConfirmQuestion(answer);
  EXPECT_EQ(answer, 1);
  answer = 0;
  ConfirmQuestion(answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(platform::Video.pixels[0], before);
}

}  // namespace
}  // namespace toolkit
