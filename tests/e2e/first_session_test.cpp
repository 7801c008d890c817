// A new user's first session with the drawing program: a fresh drive C: without a configuration,
// Enter pressed through the setup, then drawing, saving and typing into proposed fields.
//
// Coordinates are screen pixels of the 640 x 480 screen the setup proposes: cells of 8 x 16, menu
// item k over x 40 (k - 1) + 1 .. 40 k of row 0 (y 0..15), the option row at y 16..31, the
// drawing area 64..575 x 33..478.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::ExpectImage;
using e2e::ReadText;
using e2e::RunProgram;

namespace fs = std::filesystem;

// Enter on the menu and on every field of the seven pages, then Enter to finish: the menu
// proposes the next page each time, the pages their proposals, the confirmations the yes word.
std::string EnterThroughTheSetup() {
  std::string keys;
  for (int i = 0; i < 19; ++i) keys += "key Enter\n";
  return keys;
}

const char* const kPastTitle = "wait 200\nkey Space\n";
const char* const kRecordABox =
    "click 460 8\nclick 480 24\n"  // the script item, recording on
    "click 60 8\ndrag 100 60 200 140\n"
    "click 460 8\n";
const char* const kSaveScript = "click 600 24\n";  // the script item's Save

class FirstSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::path(::testing::TempDir()) / ("first_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "c");
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Shot(const std::string& name) const { return "shot " + Path(name) + "\n"; }

  // The drawing program on the fresh drive with these events; gives the exit status.
  int Run(const std::string& events, const std::vector<std::string>& hostOptions = {}) const {
    std::ofstream(Path("events.txt")) << events;
    std::vector<std::string> args = {TRACELIN_BIN,       "--headless",   "--events",
                                     Path("events.txt"), "--drive",      "C=" + Path("c"),
                                     "--install-files",  "--screenshot", Path("final.png")};
    args.insert(args.begin() + 1, hostOptions.begin(), hostOptions.end());
    return RunProgram(args);
  }
  int16_t ConfigWord(size_t offset) const {
    const std::string config = ReadText(Path("c/TRACELIN.CFG"));
    if (config.size() < offset + 2) return -1;
    return static_cast<int16_t>(static_cast<uint8_t>(config[offset]) |
                                static_cast<uint8_t>(config[offset + 1]) << 8);
  }

  fs::path dir_;
};

// Enter through the setup gives the VGA screen with 16 colours, the mouse, LPT1 and COM1, and the
// data directory C:\MACROS, made at once; a box dragged with the mouse and recorded is saved there.
TEST_F(FirstSessionTest, EnterThroughTheSetupThenADrawingSavedInTheNewDataDirectory) {
  EXPECT_EQ(Run(EnterThroughTheSetup() + kPastTitle + kRecordABox + kSaveScript +
                "type plan\nkey Enter\nkey Enter\n"),
            3);
  EXPECT_EQ(ConfigWord(4), 1);   // adapter choice 1
  EXPECT_EQ(ConfigWord(48), 2);  // the mouse
  EXPECT_EQ(ConfigWord(52), 0);  // LPT1
  EXPECT_EQ(ConfigWord(54), 0);  // COM1
  EXPECT_EQ(ReadText(Path("c/TRACELIN.CFG")).substr(108, 10), "C:\\MACROS ");
  EXPECT_EQ(ReadText(Path("c/MACROS/PLAN.OBY")),
            "SCALE,1,1\r\nWINDOW,0,0,511,445\r\nROTATE,0\r\nCLEAR\r\nFILLMODE,3\r\nCOLOR,16\r\n"
            "BOX,36,418,136,338,,1\r\n");
  ExpectImage(Path("final.png"), "first_session_saved.png");
}

// A data directory that has gone missing is made again at the start; one that cannot be made
// is named in a message, and the program goes on.
TEST_F(FirstSessionTest, TheDataDirectoryIsMadeAtTheStartOrTheUserIsToldWhy) {
  ASSERT_EQ(Run(EnterThroughTheSetup() + kPastTitle), 3);
  // Later starts without the shipped files, which would bring their folder back themselves.
  const auto start = [this](const std::string& events) {
    std::ofstream(Path("events.txt")) << events;
    return RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"), "--drive",
                       "C=" + Path("c"), "--screenshot", Path("final.png")});
  };
  fs::remove_all(dir_ / "c" / "MACROS");
  EXPECT_EQ(start(kPastTitle), 3);
  EXPECT_TRUE(fs::is_directory(dir_ / "c" / "MACROS"));

  fs::remove_all(dir_ / "c" / "MACROS");
  std::ofstream(dir_ / "c" / "MACROS") << "a file in the way";
  EXPECT_EQ(start(kPastTitle + Shot("taken.png") + "key Enter\n"), 3);
  ExpectImage(Path("taken.png"), "first_session_directory_taken.png");
  ExpectImage(Path("final.png"), "first_session_main_screen.png");
}

// What is typed over a proposed name or number replaces it: pic2 over PIC1.MSP, -4 and 70 into
// the cells of the chart table, and 3,5 as 3.5.
TEST_F(FirstSessionTest, TypingOverAProposalReplacesIt) {
  const std::string savePicture = "click 260 8\nclick 600 24\n";
  const std::string events = EnterThroughTheSetup() + kPastTitle + kRecordABox + savePicture +
                             "type pic1\nkey Enter\nkey Enter\n" + savePicture +
                             "type pic2\nkey Enter\nkey Enter\n"
                             "click 340 8\nclick 376 24\n"  // the chart table editor
                             "type -4\nkey Down\ntype 70\nkey Down\ntype 3,5\nkey Up\n" +
                             Shot("cells.png") +
                             "key Esc\ntype y\n"
                             "click 528 24\ntype sales\nkey Enter\nkey Enter\n";
  EXPECT_EQ(Run(events), 3);
  EXPECT_TRUE(fs::exists(dir_ / "c" / "MACROS" / "PIC1.MSP"));
  EXPECT_TRUE(fs::exists(dir_ / "c" / "MACROS" / "PIC2.MSP"));
  EXPECT_EQ(fs::directory_iterator(dir_ / "c" / "MACROS") == fs::directory_iterator(), false);
  for (const auto& entry : fs::directory_iterator(dir_ / "c" / "MACROS")) {
    EXPECT_EQ(entry.path().filename().string().find("PIC2PIC1"), std::string::npos);
  }
  const std::string table = ReadText(Path("c/MACROS/SALES"));
  EXPECT_NE(table.find("\r\n-4\r\n 70\r\n 3.5\r\n"), std::string::npos) << table;
  ExpectImage(Path("cells.png"), "first_session_chart_cells.png");
}

// A font and a view list are saved into the new data directory as well.
TEST_F(FirstSessionTest, FontsAndViewListsAreSavedIntoTheNewDataDirectory) {
  EXPECT_EQ(Run(EnterThroughTheSetup() + kPastTitle +
                "click 540 8\nclick 496 24\ntype mine\nkey Enter\nkey Enter\n"    // Text, Save
                "click 620 8\nclick 456 24\ntype show\nkey Enter\nkey Enter\n"),  // View, Save
            3);
  EXPECT_GT(fs::file_size(dir_ / "c" / "MACROS" / "MINE.FON"), 1000u);
  EXPECT_TRUE(fs::exists(dir_ / "c" / "MACROS" / "SHOW.VW"));
}

// A drawing made with recording off leaves the script with its first lines only: the save asks
// first. Cancel saves nothing; OK (Enter, with the mouse) saves the script as it is.
TEST_F(FirstSessionTest, SavingADrawingThatWasNotRecordedAsksFirst) {
  const std::string drawBox = "click 60 8\ndrag 100 60 200 140\nclick 460 8\n";
  EXPECT_EQ(Run(EnterThroughTheSetup() + kPastTitle + drawBox + kSaveScript + Shot("question.png") +
                "key Esc\n" + kSaveScript + "key Enter\ntype plan\nkey Enter\nkey Enter\n"),
            3);
  ExpectImage(Path("question.png"), "first_session_nothing_recorded.png");
  const std::string script = ReadText(Path("c/MACROS/PLAN.OBY"));
  EXPECT_EQ(script.find("BOX"), std::string::npos);
  EXPECT_NE(script.find("CLEAR"), std::string::npos);
}

// A save the drive refuses leaves the option row without the name that was typed.
TEST_F(FirstSessionTest, AFailedSaveShowsNoNewName) {
  ASSERT_EQ(Run(EnterThroughTheSetup() + kPastTitle), 3);
  std::ofstream(Path("events.txt"))
      << kPastTitle << kRecordABox << kSaveScript << "type plan\nkey Enter\nkey Enter\nkey Enter\n";
  EXPECT_EQ(RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"), "--drive",
                        "C=" + Path("c") + ",free=100", "--screenshot", Path("final.png")}),
            3);
  EXPECT_FALSE(fs::exists(dir_ / "c" / "MACROS" / "PLAN.OBY"));
  ExpectImage(Path("final.png"), "first_session_save_refused.png");
}

// A tablet on COM2, chosen in the setup, is set up and read there: a box drawn with it.
TEST_F(FirstSessionTest, ATabletOnCom2DrawsABox) {
  std::string setup =
      "key Enter\nkey Enter\n"                               // page 1
      "key Enter\ntype 3\nkey Enter\ntype 6.4\nkey Enter\n"  // page 2: tablet 6.4 x 4.8 units
      "type 4.8\nkey Enter\nkey Enter\nkey Enter\n"
      "key Enter\nkey Enter\nkey Enter\nkey Enter\n"             // pages 3 and 4
      "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"  // page 5
      "key Enter\nkey Enter\n"                                   // page 6
      "key Enter\ntype 2\nkey Enter\n"                           // page 7: COM2
      "key Enter\n";
  // 500 counts a unit: x = counts / 5, y = 480 - counts / 5.
  const std::string box =
      "tablet 300 2360 1\ntablet 300 2360 0\n"  // the box item
      "tablet 500 2000 1\ntablet 800 1800 1\ntablet 1000 1500 1\n"
      "tablet 1000 1500 0\n";
  EXPECT_EQ(Run(setup + kPastTitle + box, {"--com2", "tablet"}), 3);
  EXPECT_EQ(ConfigWord(48), 3);
  EXPECT_EQ(ConfigWord(54), 1);
  ExpectImage(Path("final.png"), "first_session_tablet_com2.png");
}

}  // namespace
