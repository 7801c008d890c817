// Names from a drawing that try to leave their drive: a parent directory, a root, an absolute
// host path, a link out of the drive, device names, control characters, an overlong name. Every
// command that takes a file name refuses each with its message and reads nothing outside the
// drive; a file outside that were read would have its access time moved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

class HostileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("hostile_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "drive");
    dir_ = fs::canonical(dir_);
    // What a name that got out would find: files beside the drive's directory.
    for (const char* extension : {".OBY", ".DAT", ".VW", ".FON"}) {
      const fs::path outside = dir_ / (std::string("OUT") + extension);
      std::ofstream(outside, std::ios::binary) << "FILLBOX,0,0,100,100\r\n";
      fs::create_symlink(outside, dir_ / "drive" / (std::string("LINK") + extension));
      sentinels_.push_back(outside);
    }
    Age();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Puts every sentinel's access time well before its change time, so that a read moves it.
  void Age() const {
    for (const fs::path& sentinel : sentinels_) {
      const utimbuf times{std::time(nullptr) - 3600, std::time(nullptr)};
      utime(sentinel.c_str(), &times);
    }
  }
  // The sentinels read since Age.
  std::vector<std::string> Read() const {
    std::vector<std::string> read;
    for (const fs::path& sentinel : sentinels_) {
      struct stat info {};
      stat(sentinel.c_str(), &info);
      if (info.st_atime > std::time(nullptr) - 1800) read.push_back(sentinel.filename().string());
    }
    return read;
  }

  fs::path dir_;
  std::vector<fs::path> sentinels_;
};

TEST_F(HostileNames, NoNameFromADrawingLeavesItsDrive) {
  // The access times must show a read on this file system, or the test could not fail.
  {
    std::ifstream probe(sentinels_[0]);
    probe.get();
  }
  if (Read().empty()) GTEST_SKIP() << "this file system keeps no access times";
  Age();

  const std::string absolute = (dir_ / "OUT").string();
  const std::vector<std::string> names = {"..\\OUT",
                                          "../OUT",
                                          "\\..\\OUT",
                                          "D:\\..\\OUT",
                                          "E:..\\..\\OUT",
                                          absolute,
                                          "LINK",
                                          "CON",
                                          "NUL",
                                          "A\x01"
                                          "B",
                                          std::string(300, 'A')};
  const std::vector<std::string> commands = {"INCLUDE,%", "FONT,%", "CHART,%.DAT,BARS,1",
                                             "SLIDESHOW,%,1"};
  for (const std::string& command : commands) {
    for (const std::string& name : names) {
      std::string line = command;
      line.replace(line.find('%'), 1, name);
      SCOPED_TRACE(line);
      std::ofstream(dir_ / "drive" / "S.OBY", std::ios::binary) << line << "\r\n";
      const int status =
          e2e::RunProgram({TRACELIN_BATCH, "render", (dir_ / "drive" / "S.OBY").string(), "-o",
                           (dir_ / "S.png").string()},
                          (dir_ / "errors.txt").string());
      const std::string errors = e2e::ReadText((dir_ / "errors.txt").string());
      EXPECT_EQ(status, 1) << errors;
      EXPECT_NE(errors.find("message "), std::string::npos) << errors;
      EXPECT_EQ(Read(), std::vector<std::string>{});
      Age();
    }
  }
}

}  // namespace
