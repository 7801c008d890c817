// The drawing program end to end: started from an installed configuration past its title screen,
// driven through the main menu, the side panels and the drawing tools with the mouse and the
// keyboard, its screens compared with the expected images.
//
// Coordinates are screen pixels of the 640 x 200 sixteen-colour screen (adapter choice 5) unless
// a test says otherwise: cells of 8 x 8, menu item k over x 40 (k - 1) + 1 .. 40 k of row 0, the
// option row at y 8..15, the drawing area 64..575 x 17..198, panel slots of 8 rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "platform/image/png_file.h"

namespace {

using e2e::ExpectImage;
using e2e::ReadText;
using e2e::RunProgram;

namespace fs = std::filesystem;

// The title screen's pause, then the key that ends it.
const char* const kPastTitle = "wait 200\nkey Space\n";

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string name = "menu_" + std::to_string(getpid()) + "_" + test;
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::path(::testing::TempDir()) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "c");
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Shot(const std::string& name) const { return "shot " + Path(name) + "\n"; }

  // Runs the drawing program with the configuration of an adapter choice and the events after
  // the title screen; gives the exit status.
  int Run(int adapter, const std::string& events, const std::string& argument = "",
          const std::vector<std::string>& hostOptions = {}) const {
    fs::copy_file(
        fs::path(FIXTURES_DIR) / "config" / ("adapter" + std::to_string(adapter)) / "TRACELIN.CFG",
        dir_ / "c" / "TRACELIN.CFG", fs::copy_options::overwrite_existing);
    std::ofstream(Path("events.txt")) << kPastTitle << events;
    std::vector<std::string> args = {TRACELIN_BIN,       "--headless",     "--events",
                                     Path("events.txt"), "--drive",        "C=" + Path("c"),
                                     "--install-files",  "--sound-log",    Path("sound.log"),
                                     "--screenshot",     Path("final.png")};
    args.insert(args.begin() + 1, hostOptions.begin(), hostOptions.end());
    if (!argument.empty()) args.push_back(argument);
    return RunProgram(args);
  }
  std::string Sounds() const { return ReadText(Path("sound.log")); }
  bool SameImages(const std::string& a, const std::string& b) const {
    host::Frame first, second;
    if (!platform::ReadPng(Path(a), first) || !platform::ReadPng(Path(b), second)) return false;
    return first.pixels == second.pixels;
  }

  fs::path dir_;
};

class StartScreens : public MainMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartScreens, ShowTheMainScreen) {
  EXPECT_EQ(Run(GetParam(), ""), 3);
  ExpectImage(Path("final.png"), "menu_start_adapter" + std::to_string(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Adapters, StartScreens, ::testing::Values(1, 4, 5),
                         [](const auto& test) { return "Adapter" + std::to_string(test.param); });

// Left on item 1 wraps to 16; Right comes back to 1 and waits for the keyboard, where each
// Ctrl+Right moves once more; a character ends the choice.
TEST_F(MainMenuTest, LeftAndRightChooseItemsAndCtrlMovesFurther) {
  EXPECT_EQ(Run(5, "click 20 3\nkey Left\nkey a\n" + Shot("left.png") +
                       "key Right\nkey Ctrl+Right\nkey Ctrl+Right\nkey a\n"),
            3);
  ExpectImage(Path("left.png"), "menu_item16.png");
  ExpectImage(Path("final.png"), "menu_item3_by_keys.png");
}

// The exit box of the left panel asks the exit question like F10; no goes back to the item with
// its option row as it was, yes ends the program.
TEST_F(MainMenuTest, TheExitQuestionAnsweredNoAndThenYes) {
  EXPECT_EQ(Run(5, "click 460 3\nclick 20 195\n" + Shot("question.png") + "key Esc\n" +
                       Shot("back.png") + "key F10\nkey Enter\n"),
            0);
  ExpectImage(Path("question.png"), "menu_exit_question.png");
  ExpectImage(Path("back.png"), "menu_item12.png");
}

// Recording switched on in item 12; three rectangles 20 units apart fold into one line, a fourth
// 25 further starts a line of its own; a line and its continuation; the script shown in the
// script editor.
TEST_F(MainMenuTest, RecordedActionsFoldIntoScriptLines) {
  const std::string events =
      "click 460 3\nclick 500 12\n"  // item 12, recording on
      "click 60 3\n"                 // item 2
      "drag 100 40 140 70\ndrag 120 40 160 70\ndrag 140 40 180 70\n"
      "drag 205 40 245 70\n" +
      Shot("boxes.png") +
      "click 420 3\n"  // item 11
      "drag 100 120 200 150\ndrag 200 150 260 110\n"
      "click 460 3\nclick 430 12\n" +  // item 12, edit the script
      Shot("script.png") +
      "key Esc\nkey Enter\n";
  EXPECT_EQ(Run(5, events), 3);
  ExpectImage(Path("boxes.png"), "menu_recorded_boxes.png");
  ExpectImage(Path("script.png"), "menu_recorded_script.png");
}

// Undo after a rectangle restores the drawing area as it was when the item was entered.
TEST_F(MainMenuTest, UndoRemovesTheLastRectangle) {
  EXPECT_EQ(Run(5, "click 60 3\n" + Shot("empty.png") + "drag 100 40 200 100\n" +
                       Shot("drawn.png") + "click 580 3\n" + Shot("undone.png")),
            3);
  EXPECT_FALSE(SameImages("empty.png", "drawn.png"));
  ExpectImage(Path("undone.png"), "menu_undone.png");
}

// The widest line width: seven nested outlines, and a thick line; brush 9 leaves squares along
// its path.
TEST_F(MainMenuTest, ThickShapesAndTheSquareBrush) {
  const std::string events =
      "click 20 37\n"                                       // width 7
      "click 60 3\ndrag 100 40 200 100\n"                   // rectangle
      "click 420 3\ndrag 250 40 400 60\n"                   // nearly horizontal line
      "click 16 108\nclick 100 3\ndrag 100 150 300 180\n";  // brush 9 stroke
  EXPECT_EQ(Run(5, events), 3);
  ExpectImage(Path("final.png"), "menu_thick_and_brush.png");
}

// The eraser pressed and let go without moving leaves the picture; the invert button pressed
// twice restores it.
TEST_F(MainMenuTest, EraserWithoutMovingAndInvertTwiceChangeNothing) {
  const std::string events = "click 60 3\ndrag 100 40 200 100\n" + Shot("before.png") +
                             "click 180 3\nclick 150 40\nmove 200 100\n" + Shot("erased.png") +
                             "click 30 124\n" + Shot("inverted.png") +
                             "click 30 124\nmove 200 100\n" + Shot("twice.png");
  EXPECT_EQ(Run(5, events), 3);
  ExpectImage(Path("inverted.png"), "menu_inverted.png");
  // The menu bar shows another item; the drawing area must be the same.
  host::Frame before, erased, twice;
  ASSERT_TRUE(platform::ReadPng(Path("before.png"), before));
  ASSERT_TRUE(platform::ReadPng(Path("erased.png"), erased));
  ASSERT_TRUE(platform::ReadPng(Path("twice.png"), twice));
  for (int y = 17; y <= 198; ++y) {
    for (int x = 64; x <= 575; ++x) {
      const size_t at = static_cast<size_t>(y * before.width + x);
      ASSERT_EQ(before.pixels[at], erased.pixels[at]) << x << "," << y;
      ASSERT_EQ(before.pixels[at], twice.pixels[at]) << x << "," << y;
    }
  }
}

// On the two-colour screen only colours 0 and 1 can be chosen; the indicator shows the choice.
TEST_F(MainMenuTest, ColourSlotsOnATwoColourScreen) {
  EXPECT_EQ(Run(6, "click 50 140\n" + Shot("white.png") + "click 20 130\n"), 3);
  ExpectImage(Path("white.png"), "menu_two_colour_slot.png");
  ExpectImage(Path("final.png"), "menu_two_colour_black.png");
}

// Settings, help and undo run once (Esc leaves the settings; in help it goes from the topic to the
// contents, and from there back); with no item selected before them the menu is left with none,
// so a click in the drawing area then does nothing.
TEST_F(MainMenuTest, TransientItemsLeaveNoItemSelected) {
  EXPECT_EQ(Run(5,
                "click 500 3\nkey Esc\nclick 320 104\nclick 380 3\nkey Esc\nkey Esc\n"
                "click 320 104\nclick 580 3\nclick 320 104\n"),
            3);
  ExpectImage(Path("final.png"), "menu_start_adapter5.png");
}

// DEBUG on the command line shows the free string space and memory at every wait.
TEST_F(MainMenuTest, DebugShowsTheMemoryFigures) {
  EXPECT_EQ(Run(5, "", "debug"), 3);
  ExpectImage(Path("final.png"), "menu_debug.png");
}

// Item 12's option row at y 12: Open x 1..72, New 193..272, Play 345..408, Rec 465..512,
// Save 569..639.
const char* const kRecordABox =
    "click 460 3\nclick 500 12\n"  // item 12, recording on
    "click 60 3\ndrag 100 40 200 100\n"
    "click 460 3\n";
const char* const kSaveAsPlan = "click 600 12\ntype plan\nkey Enter\nkey Enter\n";
const char* const kAnswerReplace = "type y\nkey Enter\nkey Enter\n";

// A recorded drawing saved under a typed name holds exactly the recorded lines; a second save
// asks before it replaces the file; after a new drawing the saved one is opened in the selector
// and played.
TEST_F(MainMenuTest, ADrawingIsSavedOpenedAgainAndPlayed) {
  const std::string events = std::string(kRecordABox) + kSaveAsPlan + Shot("saved.png") +
                             "click 60 3\ndrag 220 40 300 100\nclick 460 3\n"
                             "click 600 12\nkey Enter\nkey Enter\n" +
                             Shot("replace.png") + kAnswerReplace +
                             "click 230 12\nkey Enter\n"  // New, yes
                             "click 380 12\n" +           // Play: the empty drawing
                             Shot("empty.png") +
                             "click 40 12\n" +
                             "key Down\nkey Down\nkey Enter\n"  // plan.oby, below C: and MACROS
                             "click 380 12\n";                  // Play
  EXPECT_EQ(Run(5, events), 3);
  EXPECT_EQ(ReadText(Path("c/PLAN.OBY")),
            "SCALE,1,1\r\nWINDOW,0,0,511,181\r\nROTATE,0\r\nCLEAR\r\nFILLMODE,3\r\nCOLOR,16\r\n"
            "BOX,36/120,158,136/100,98,1,1\r\n");
  ExpectImage(Path("replace.png"), "menu_replace_question.png");
  ExpectImage(Path("final.png"), "menu_opened_and_played.png");
  EXPECT_FALSE(SameImages("empty.png", "final.png"));
}

// A save that the drive refuses, for room or for write protection, leaves the old file as it was.
TEST_F(MainMenuTest, ARefusedSaveLeavesTheOldFile) {
  for (const char* drive : {",free=100", ",ro"}) {
    SCOPED_TRACE(drive);
    const std::string old = "BOX,1,1,2,2\r\n";
    std::ofstream(dir_ / "c" / "PLAN.OBY", std::ios::binary) << old;
    fs::copy_file(fs::path(FIXTURES_DIR) / "config" / "adapter5" / "TRACELIN.CFG",
                  dir_ / "c" / "TRACELIN.CFG", fs::copy_options::overwrite_existing);
    std::ofstream(Path("events.txt")) << kPastTitle << kRecordABox << kSaveAsPlan << kAnswerReplace
                                      << Shot("refused.png") << "key Enter\n";
    EXPECT_EQ(RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"), "--drive",
                          "C=" + Path("c") + drive, "--install-files"}),
              3);
    EXPECT_EQ(ReadText(Path("c/PLAN.OBY")), old);
    ExpectImage(Path("refused.png"), std::string("menu_save_refused") +
                                         (drive[1] == 'r' ? "_protected" : "_full") + ".png");
  }
}

// Text typed in the text item is recorded when Enter finishes it, and pending text when the item
// is left (the click that ends typing is the text tool's; the next one chooses the item).
TEST_F(MainMenuTest, TypedTextIsRecordedWhenFinishedAndWhenTheItemIsLeft) {
  const std::string events =
      "click 460 3\nclick 500 12\n"  // recording on
      "click 540 3\nclick 200 100\ntype Hello\nkey Enter\nclick 200 130\ntype World\n"
      "click 300 150\nclick 460 3\nclick 430 12\n" +
      Shot("script.png") + "key Esc\nkey Enter\n";
  EXPECT_EQ(Run(5, events), 3);
  ExpectImage(Path("script.png"), "menu_recorded_text.png");
}

// The vector driver chosen in the script item (the shipped plotter driver, listed with its title)
// is kept in the configuration, and the drawing is plotted through the printer port.
TEST_F(MainMenuTest, ADrawingIsPlottedOnTheChosenDriver) {
  const std::string events =
      std::string(kRecordABox) +
      "click 300 12\nkey Down\nkey Down\nkey Enter\n"  // PLOTTER.VDV, after MACROS
      "click 540 12\nkey Enter\nkey Enter\n";          // Plot, start, done
  EXPECT_EQ(Run(5, events, "", {"--lpt1", Path("lpt1.out")}), 3);
  EXPECT_NE(ReadText(Path("c/TRACELIN.CFG")).find("PLOTTER.VDV"), std::string::npos);
  EXPECT_EQ(ReadText(Path("lpt1.out")),
            "IN;SC0,511,0,181;SC0,511,0,181;SP1;LT;PA36,158;PD;PA136,158;PA136,98;PA36,98;"
            "PA36,158;PU;");
}

}  // namespace
