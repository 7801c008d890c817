#include "tools/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/video/video_state.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"

namespace tools {
namespace {

using state::Config;

// Contents lines "Topic 1".."Topic 19"; topic 1 of two lines, topic 5 of 30, topic 7 of two
// lines and a comment whose number (9) ends it before its third; topic 25 stops the index.
std::string HelpText(const std::string& end = "\r\n") {
  std::string text = "; help for the tests" + end + end;
  for (int n = 1; n <= 19; ++n) text += "H00=Topic " + std::to_string(n) + end;
  text += "H01=General 1" + end + "H01=General 2" + end;
  for (int n = 1; n <= 30; ++n) text += "H05=Line " + std::to_string(n) + end;
  text += "H07=Seven 1   " + end + "H07=Seven 2" + end + ";09 the rest is later" + end;
  text += "H07=Hidden" + end + "H08=Eight" + end + "H25=Beyond" + end + "H10=After" + end;
  return text;
}

class HelpTest : public tools_test::DialogFixture {
 protected:
  // The help file in place and indexed, the screen striped so that what help leaves shows.
  void OpenHelp(const std::string& script, int16_t mode = 18) {
    Open(script, mode);
    PutFile(kHelpFileName, HelpText());
    BuildHelpIndex();
    FillPattern();
    before_ = Page();
  }
  // Runs the viewer from a topic; gives the topic it ended on.
  int16_t View(int16_t topic) {
    HelpViewer(topic);
    return topic;
  }
  std::string Line(const std::string& shot, int row, bool inverted = false) const {
    return ShotText(shot, row, 10, 58, inverted, Config.CellHeight);
  }

  std::vector<uint8_t> before_;
};

TEST_F(HelpTest, IndexHoldsTheFirstByteOfEachTopic) {
  for (const std::string end : {"\r\n", "\n"}) {
    Open("");
    const std::string text = HelpText(end);
    PutFile(kHelpFileName, text);
    BuildHelpIndex();
    const auto at = [&](const char* key) { return static_cast<int32_t>(text.find(key) + 1); };
    std::array<int32_t, kHelpTopics> expected{};
    expected[0] = 1;
    expected[1] = at("H01=");
    expected[5] = at("H05=");
    expected[7] = at("H07=");
    expected[8] = at("H08=");  // topic 10 comes after topic 25, where reading stopped
    EXPECT_EQ(Help.HelpIndex, expected) << (end.size() == 2 ? "CR LF" : "LF");
  }
}

TEST_F(HelpTest, AStartWithoutAUsableFileEnds) {
  struct Case {
    const char* contents;  // nullptr: no file
    const char* message;
  } cases[] = {{nullptr, "message 3: E3"},
               {"H00=Contents\r\nH01=One\r\nOne more\r\n", "message 51"}};
  for (const Case& c : cases) {
    Open("");
    if (c.contents != nullptr) PutFile(kHelpFileName, c.contents);
    toolkit::Context.MessagesToStandardError = true;
    EXPECT_EXIT(BuildHelpIndex(), ::testing::ExitedWithCode(0), c.message);
  }
}

// On both the 640 x 480 screen and the 640 x 350 one, which shows help on its second page.
TEST_F(HelpTest, ContentsSelectionWrapsAndEscClosesHelp) {
  for (const int16_t mode : {int16_t{18}, int16_t{16}}) {
    OpenHelp("key Up\nshot " + Shot("up") + "\nkey Down\nshot " + Shot("down") + "\nkey Esc", mode);
    Config.CurrentColour = 4;
    state::Run.AreaCursorShape = 5;
    EXPECT_EQ(View(0), 0);
    EXPECT_EQ(Line("up", 22, true), "Topic 19") << mode;
    EXPECT_EQ(Line("down", 4, true), "Topic 1") << mode;
    EXPECT_EQ(Line("down", 22), "Topic 19") << mode;
    toolkit::HidePointer();
    EXPECT_EQ(tools_test::Difference(Page(), before_), "") << mode;
    EXPECT_EQ(platform::Video.displayPage, 0);
    EXPECT_EQ(platform::VideoServices.foreground, 4);
    EXPECT_EQ(state::Run.AreaCursorShape, 5);
  }
}

// Rows 4..22 hold contents lines 1..19; row 3 is the frame.
TEST_F(HelpTest, AClickOnTheContentsOpensTheTopicOfItsRow) {
  OpenHelp(tools_test::ClickCell(30, 3) + "\n" + tools_test::ClickCell(60, 10) + "\nshot " +
           Shot("seven") + "\nkey Esc\nshot " + Shot("back") + "\nkey Esc");
  EXPECT_EQ(View(0), 0);
  EXPECT_EQ(Tunes(tools_test::kErrorTune), 1);  // the click on the frame
  EXPECT_EQ(Line("seven", 4), "Seven 1");
  EXPECT_EQ(Line("seven", 5), "Seven 2");
  EXPECT_EQ(Line("seven", 6), "");  // the comment numbered 9 ended topic 7
  EXPECT_EQ(Line("back", 10, true), "Topic 7");
}

TEST_F(HelpTest, PagesOfALongTopic) {
  OpenHelp("key PgDn\nshot " + Shot("down") + "\nkey PgDn\nkey PgUp\nshot " + Shot("up") +
           "\nkey Esc\nshot " + Shot("contents") + "\nkey Esc");
  EXPECT_EQ(View(5), 0);
  EXPECT_EQ(Line("down", 4), "Line 12");
  EXPECT_EQ(Line("down", 22), "Line 30");
  EXPECT_EQ(Tunes(tools_test::kErrorTune), 1);  // the second PgDn
  EXPECT_EQ(Line("up", 4), "Line 1");
  EXPECT_EQ(Line("up", 22), "Line 19");
  EXPECT_EQ(Line("contents", 8, true), "Topic 5");
}

// The down arrow is the cell at column 70, row 22.
TEST_F(HelpTest, HoldingTheDownArrowScrollsToTheEnd) {
  OpenHelp("move 564 360\npress left\nwait 100\nrelease\nshot " + Shot("held") +
           "\nkey Esc\nkey Esc");
  EXPECT_EQ(View(5), 0);
  EXPECT_EQ(Line("held", 4), "Line 12");
  EXPECT_EQ(Line("held", 21), "Line 29");
  EXPECT_EQ(Line("held", 22), "Line 30");
  EXPECT_EQ(Tunes(tools_test::kAttentionTune), 1);
  EXPECT_EQ(Tunes(tools_test::kErrorTune), 0);
}

// The keypad has no button to hold: a click on an arrow scrolls once, and the attention tune
// still tells when that brought the first line back. The pointer starts at (360, 48) and the
// keys step it 16 pixels, onto the up arrow at column 70, row 4.
TEST_F(HelpTest, AKeypadClickOnAnArrowScrollsOnceAndSoundsAtTheEnd) {
  OpenHelp("key Down\ntype 6666666666666\ntype 2\nkey Enter\nshot " + Shot("keypad") +
               "\nkey Esc\nkey Esc",
           18);
  state::Run.InputMode = 1;
  EXPECT_EQ(View(5), 0);
  EXPECT_EQ(Line("keypad", 4), "Line 1");
  EXPECT_EQ(Tunes(tools_test::kAttentionTune), 1);
  EXPECT_EQ(Tunes(tools_test::kErrorTune), 0);
}

TEST_F(HelpTest, HelpThatCannotBeShownLeavesTheScreenAlone) {
  struct Case {
    const char* name;
    int32_t freeStringSpace;
    bool badLine;
    int16_t message;
  } cases[] = {
      {"short of string space", 21383, false, 47},
      {"a bad line in the topic", 48000, true, 51},
  };
  for (const Case& c : cases) {
    OpenHelp("");
    platform::Config.freeStringSpace = c.freeStringSpace;
    if (c.badLine) {
      std::string text = HelpText();
      text.replace(text.find("H01=General 2"), 1, "X");
      PutFile(kHelpFileName, text);
    }
    toolkit::Context.MessagesToStandardError = true;
    EXPECT_EQ(View(1), 1) << c.name;
    EXPECT_EQ(toolkit::Messages.LastShown, c.message) << c.name;
    toolkit::HidePointer();
    EXPECT_EQ(tools_test::Difference(Page(), before_), "") << c.name;
  }
}

}  // namespace
}  // namespace tools
