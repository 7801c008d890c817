// A machine whose drives are mapped onto fresh host directories under the test's temporary
// directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos/dos_drives.h"
#include "platform/machine.h"

namespace platform {

class DosFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("dos-") + test->test_suite_name() + "-" + test->name() + "-" +
                       std::to_string(::getpid());
    for (char& character : name) {
      if (character == '/') character = '_';
    }
    base_ = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    Config = MachineConfig{};
    ResetDrives();
  }

  void TearDown() override {
    Config = MachineConfig{};
    ResetDrives();
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }

  // Maps a drive letter onto a new host directory named after it.
  std::filesystem::path MapDrive(char letter, DriveMapping mapping = {}) {
    const std::filesystem::path directory = base_ / std::string(1, letter);
    std::filesystem::create_directories(directory);
    mapping.hostDirectory = directory.string();
    Config.drives[letter - 'A'] = mapping;
    return directory;
  }

  static DriveMapping Mapping(bool readOnly, bool absent) {
    DriveMapping mapping;
    mapping.readOnly = readOnly;
    mapping.absent = absent;
    return mapping;
  }

  static void PutFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }

  static std::string HostContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::filesystem::path base_;
};

}  // namespace platform
