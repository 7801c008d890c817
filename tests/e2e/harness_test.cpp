// The headless host end to end: the screen harness driven by event scripts, its screenshots
// compared with the expected images.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"
#include "platform/image/png_file.h"

namespace {

using e2e::ExpectImage;
using e2e::ReadText;
using e2e::RunProgram;

namespace fs = std::filesystem;

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::path(::testing::TempDir()) / ("harness_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "c");
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteScript(const std::string& text) const { std::ofstream(Path("events.txt")) << text; }
  int Harness(const std::string& mode) const {
    return RunProgram({SCREEN_HARNESS, "--headless", "--events", Path("events.txt"), "--screenshot",
                       Path("final.png"), "--sound-log", Path("sound.log"), "--drive",
                       "C=" + Path("c"), mode});
  }

  fs::path dir_;
};

class HarnessModes : public HarnessTest, public ::testing::WithParamInterface<const char*> {};

// Texts, frames, highlights, a saved and restored area, a key and a click in every graphics mode;
// the script runs out while the program waits, which ends it with status 3 and the screenshot.
TEST_P(HarnessModes, DrawsTheScreenAndReportsInput) {
  const std::string mode = GetParam();
  WriteScript("type x\nkey Shift+F1\nclick 300 150\nwait 5\n");
  EXPECT_EQ(Harness(mode), 3);
  ExpectImage(Path("final.png"), "harness_mode" + mode + ".png");
}

INSTANTIATE_TEST_SUITE_P(AllModes, HarnessModes, ::testing::Values("18", "17", "16", "14", "6"),
                         [](const auto& test) { return "Mode" + std::string(test.param); });

TEST_F(HarnessTest, ShotsAreTakenWhenTheProgramWaits) {
  WriteScript("shot " + Path("first.png") + "\nkey a\nshot " + Path("second.png") + "\n");
  EXPECT_EQ(Harness("16"), 3);
  host::Frame first, second;
  ASSERT_TRUE(platform::ReadPng(Path("first.png"), first));
  ASSERT_TRUE(platform::ReadPng(Path("second.png"), second));
  EXPECT_EQ(first.height, 350);
  EXPECT_NE(first.pixels, second.pixels);  // the second shows the key report
}

TEST_F(HarnessTest, EndProgramLeavesInTextModeWithStatusZero) {
  WriteScript("key F2\nkey Esc\n");
  EXPECT_EQ(Harness("18"), 0);
  host::Frame final;
  ASSERT_TRUE(platform::ReadPng(Path("final.png"), final));
  EXPECT_EQ(final.width, 640);
  EXPECT_EQ(final.height, 400);  // the text screen, cleared
  EXPECT_EQ(ReadText(Path("sound.log")), "T255L20N65\n");
}

TEST_F(HarnessTest, AWindowCloseArrivesAsTheExitKeyAndASecondOneEndsAtOnce) {
  WriteScript("quit\n");
  EXPECT_EQ(Harness("14"), 0);  // the harness ends on F10
}

TEST_F(HarnessTest, AnEventTheProgramNeverTakesStopsTheRun) {
  // The harness never reads the serial port.
  WriteScript("tablet 100 100 1\n");
  EXPECT_EQ(Harness("14"), 4);
}

TEST_F(HarnessTest, ABadScriptIsRefusedWithItsLine) {
  WriteScript("key a\nfly 1 2\n");
  EXPECT_EQ(Harness("14"), 2);
}

TEST_F(HarnessTest, AnOlderAdapterRefusesTheMode) {
  WriteScript("shot " + Path("message.png") + "\nkey Enter\n");
  const int status =
      RunProgram({SCREEN_HARNESS, "--headless", "--events", Path("events.txt"), "--screenshot",
                  Path("final.png"), "--adapter-limit", "ega", "--drive", "C=" + Path("c"), "18"});
  EXPECT_EQ(status, 0);  // the message in text mode, one key, back to DOS
  ExpectImage(Path("message.png"), "harness_refused.png");
}

// The drawing program reads its text files from C:\ at start-up.
TEST_F(HarnessTest, TheDrawingProgramNamesAMissingTextFileAndEnds) {
  WriteScript("shot " + Path("missing.png") + "\nkey Enter\n");
  EXPECT_EQ(RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"), "--drive",
                        "C=" + Path("c")}),
            0);
  ExpectImage(Path("missing.png"), "tracelin_missing_texts.png");
}

TEST_F(HarnessTest, TheDrawingProgramReadsTheShippedTextFiles) {
  WriteScript("type 9\nkey Enter\n");  // no configuration yet: leave its setup at once
  EXPECT_EQ(RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"), "--drive",
                        "C=" + Path("c"), "--install-files"}),
            0);
  EXPECT_TRUE(fs::exists(dir_ / "c" / "TRCL_DIA.DIA"));
}

TEST_F(HarnessTest, TheDrawingProgramRefusesACorruptDialogueFile) {
  fs::copy_file(
      fs::path(TRACELIN_BIN).parent_path().parent_path() / "share" / "tracelin" / "TRCL_ERR.DIA",
      dir_ / "c" / "TRCL_ERR.DIA");
  std::ofstream(dir_ / "c" / "TRCL_DIA.DIA") << "D001=TRACELIN\r\nd002=lower case key\r\n";
  WriteScript("shot " + Path("corrupt.png") + "\nkey Enter\n");
  EXPECT_EQ(RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"), "--drive",
                        "C=" + Path("c")}),
            0);
  ExpectImage(Path("corrupt.png"), "tracelin_corrupt_dialogue.png");
}

TEST_F(HarnessTest, TheDrawingProgramPlaysAScriptNamedOnTheCommandLineAndEnds) {
  fs::copy_file(fs::path(FIXTURES_DIR) / "config" / "adapter5" / "TRACELIN.CFG",
                dir_ / "c" / "TRACELIN.CFG");
  std::ofstream(dir_ / "c" / "DRAW.OBY") << "BOX,20,20,300,150,1,1,15\r\nFILLMODE,3\r\n"
                                            "PAINT,100,100,9,15\r\nWAITKEY\r\n";
  WriteScript("wait 200\nkey Enter\nshot " + Path("played.png") + "\nkey Enter\n");
  EXPECT_EQ(RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"), "--drive",
                        "C=" + Path("c"), "--install-files", "--sound-log", Path("sound.log"),
                        "draw.oby"}),
            0);
  ExpectImage(Path("played.png"), "tracelin_command_line_script.png");
  EXPECT_EQ(ReadText(Path("sound.log")), "T255L20N65\n");  // the end of playing
}

TEST(Programs, HelpListsTheHostOptions) {
  const std::string out =
      (fs::path(::testing::TempDir()) / ("help_" + std::to_string(getpid()) + ".txt")).string();
  const std::string command = std::string(TRACELIN_BIN) + " --help > " + out;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string help = ReadText(out);
  EXPECT_NE(help.find("Usage: tracelin"), std::string::npos);
  EXPECT_NE(help.find("--events FILE"), std::string::npos);
  EXPECT_NE(help.find("--drive X=DIR"), std::string::npos);
}

// Asked before or after the host options, the version needs no drive C: and no display.
TEST(Programs, VersionNamesTheProgramAndItsRelease) {
  const std::string out =
      (fs::path(::testing::TempDir()) / ("version_" + std::to_string(getpid()) + ".txt")).string();
  const struct {
    const char* program;
    const char* name;
    const char* arguments;
  } cases[] = {
      {TRACELIN_BIN, "tracelin", "--version"},
      {QPE_BIN, "qpe", "--headless --version"},
      {TRACELIN_BATCH, "tracelin-batch", "--drive C=/nonexistent render --version"},
  };
  for (const auto& c : cases) {
    const std::string command =
        std::string("env -u DISPLAY ") + c.program + " " + c.arguments + " > " + out;
    EXPECT_EQ(std::system(command.c_str()), 0) << c.name;
    EXPECT_EQ(ReadText(out), std::string(c.name) + " " + PROJECT_VERSION + "\n");
  }
}

// An event script is kept whole while it runs: one larger than any session could be is refused
// with a message before anything starts, not read into memory.
TEST(Programs, AnEventScriptBeyondAnySessionIsRefused) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("events_" + std::to_string(getpid()));
  fs::create_directories(dir);
  { std::ofstream(dir / "huge.txt") << "key Enter\n"; }
  fs::resize_file(dir / "huge.txt", size_t{65} << 20);  // a hole: no disk is used
  const std::string command = std::string(TRACELIN_BIN) + " --headless --events " +
                              (dir / "huge.txt").string() + " 2> " + (dir / "err.txt").string();
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  EXPECT_NE(ReadText((dir / "err.txt").string()).find("is larger than 64 MB"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
