// The drawing program's first screens end to end: the setup dialog of a first installation and
// the title screen, on the headless host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

class StartScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::path(::testing::TempDir()) / ("start_" + std::to_string(getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "c");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  int Tracelin(const std::string& events) const {
    std::ofstream(Path("events.txt")) << events;
    return e2e::RunProgram({TRACELIN_BIN, "--headless", "--events", Path("events.txt"),
                            "--screenshot", Path("final.png"), "--drive", "C=" + Path("c"),
                            "--install-files"});
  }
  static std::vector<char> Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

// The script runs out while the title waits for its key.
TEST_F(StartScreens, TheTitleScreen) {
  fs::copy_file(fs::path(FIXTURES_DIR) / "config" / "adapter5" / "TRACELIN.CFG",
                dir_ / "c" / "TRACELIN.CFG");
  EXPECT_EQ(Tracelin("wait 200\n"), 3);
  e2e::ExpectImage(Path("final.png"), "tracelin_title_screen.png");
}

// Without a configuration the program starts with the setup pages; a key on the title screen
// then goes on to the graphics screen.
TEST_F(StartScreens, AFirstInstallationWritesTheConfigurationBeforeTheTitle) {
  const int status = Tracelin(
      "type 1\nkey Enter\ntype 2\nkey Enter\n"
      "type 2\nkey Enter\ntype 2\nkey Enter\ntype 2\nkey Enter\n"
      "type 3\nkey Enter\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\n"
      "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Enter\n"
      "type 4\nkey Enter\ntype 5\nkey Enter\n"
      "type 5\nkey Enter\ntype 14\nkey Enter\ntype 11\nkey Enter\ntype 15\nkey Enter\n"
      "type y\nkey Enter\n"
      "type 6\nkey Enter\ntype 1\nkey Enter\n"
      "type 7\nkey Enter\ntype 1\nkey Enter\n"
      "type 8\nkey Enter\n"
      "wait 200\nkey Enter\n");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(Bytes(dir_ / "c" / "TRACELIN.CFG"),
            Bytes(fs::path(FIXTURES_DIR) / "config" / "adapter5" / "TRACELIN.CFG"));
}

}  // namespace
