// The driver editor end to end: its start on the headless host, and in a real terminal (a pty)
// that starts too small and then grows.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "e2e_support.h"
#include "terminal_program.h"

namespace {

namespace fs = std::filesystem;

class Qpe : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::path(::testing::TempDir()) / ("qpe_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "c");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Install(const char* name) const {
    fs::copy_file(fs::path(INSTALL_DATA_DIR) / name, dir_ / "c" / name);
  }

  fs::path dir_;
};

// The start needs its three text files; a missing one is named under the message of a missing
// file, and the run is a failure. With all three the run that ends from the menu is not.
TEST_F(Qpe, AMissingTextFileIsReportedAndTheRunFails) {
  struct Case {
    const char* missing;  // nullptr: none
    int status;
  };
  for (const Case& c : {Case{"QPE_HLP.DIA", 1}, Case{nullptr, 0}}) {
    fs::remove_all(dir_ / "c");
    fs::create_directories(dir_ / "c");
    for (const char* name : {"QPE_HLP.DIA", "QPE_DIA.DIA", "TRCL_ERR.DIA"}) {
      if (c.missing == nullptr || std::string(name) != c.missing) Install(name);
    }
    std::ofstream(Path("events.txt")) << "shot " << Path("start.png") << "\nkey Enter\nkey Esc\n";
    const int status = e2e::RunProgram(
        {QPE_BIN, "--headless", "--events", Path("events.txt"), "--drive", "C=" + Path("c")});
    EXPECT_EQ(status, c.status) << (c.missing != nullptr ? c.missing : "none missing");
    if (c.missing != nullptr) e2e::ExpectImage(Path("start.png"), "qpe_missing_help_file.png");
  }
}

// qpe on the slave side of a pty whose size the test sets.
class QpeInTerminal : public Qpe {
 protected:
  void Start(unsigned short columns, unsigned short rows) {
    ASSERT_TRUE(terminal_.Start(
        {QPE_BIN, "--terminal", "--drive", "C=" + Path("c"), "--install-files"}, columns, rows));
  }
  bool ReadUntil(const std::string& text, size_t from = 0) {
    return terminal_.ReadUntil(text, from);
  }

  e2e::TerminalProgram terminal_;
  const std::string& output_ = terminal_.Output();
};

// In 60 x 20 the editor says that it needs 80 x 25 and writes nowhere beyond the terminal; once
// the terminal has grown it shows its title screen, the Enter typed blind meanwhile dropped.
TEST_F(QpeInTerminal, ATooSmallTerminalGetsANoteUntilItGrows) {
  Start(60, 20);
  ASSERT_TRUE(ReadUntil("60 x 20")) << output_;
  EXPECT_NE(output_.find("The terminal is too small"), std::string::npos) << output_;
  const std::regex place("\x1b\\[([0-9]+);([0-9]+)H");
  for (std::sregex_iterator at(output_.begin(), output_.end(), place), end; at != end; ++at) {
    EXPECT_LE(std::stoi((*at)[1]), 20) << at->str(0).substr(1);
    EXPECT_LE(std::stoi((*at)[2]), 60) << at->str(0).substr(1);
  }
  terminal_.Type("\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const size_t grown = output_.size();
  struct winsize size {};
  size.ws_col = 80;
  size.ws_row = 25;
  ASSERT_EQ(ioctl(terminal_.Master(), TIOCSWINSZ, &size), 0);
  ASSERT_TRUE(ReadUntil("Press Enter to begin", grown)) << output_.substr(grown);
  // Still the title: the menu comes only with an Enter typed now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  while (terminal_.ReadSome(0)) {
  }
  EXPECT_EQ(output_.find("Device type", grown), std::string::npos);
  terminal_.Type("\r");
  ASSERT_TRUE(ReadUntil("Device type", grown)) << output_.substr(grown);
  terminal_.Type("\x1b");
  EXPECT_EQ(terminal_.Status(), 0);
}

}  // namespace
