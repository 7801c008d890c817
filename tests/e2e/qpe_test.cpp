// The driver editor end to end: its start on the headless host, and in a real terminal (a pty)
// that starts too small and then grows.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
    struct winsize size {};
    size.ws_col = columns;
    size.ws_row = rows;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      const std::string drive = "C=" + Path("c");
      execl(QPE_BIN, QPE_BIN, "--terminal", "--drive", drive.c_str(), "--install-files",
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    Qpe::TearDown();
  }
  // Reads what the program writes until the output from `from` on holds text, or time is up.
  bool ReadUntil(const std::string& text, size_t from = 0, int milliseconds = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (output_.find(text, from) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0 || !ReadSome(static_cast<int>(left))) return false;
    }
    return true;
  }
  bool ReadSome(int milliseconds) {
    struct pollfd input = {master_, POLLIN, 0};
    if (poll(&input, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }
  void Type(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The exit status once the program has ended (reading its last output meanwhile).
  int Status() {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ReadSome(50);
    }
    return -2;
  }

  pid_t child_ = -1;
  int master_ = -1;
  std::string output_;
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
  Type("\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const size_t grown = output_.size();
  struct winsize size {};
  size.ws_col = 80;
  size.ws_row = 25;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  ASSERT_TRUE(ReadUntil("Press Enter to begin", grown)) << output_.substr(grown);
  // Still the title: the menu comes only with an Enter typed now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  while (ReadSome(0)) {
  }
  EXPECT_EQ(output_.find("Device type", grown), std::string::npos);
  Type("\r");
  ASSERT_TRUE(ReadUntil("Device type", grown)) << output_.substr(grown);
  Type("\x1b");
  EXPECT_EQ(Status(), 0);
}

}  // namespace
