// A fresh program whose drive C: is a new host directory, current at its root; the start
// directory and the data directory are both C:.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "platform/dos/dos_drives.h"
#include "support/program_fixture.h"

namespace fonts {

class FontFixture : public testing_support::ProgramFixture {
 protected:
  // script: a key for every message the test expects; a message without one ends the run.
  void Begin(const std::string& script = "") {
    Start(0, script);
    ResetFonts();
    files::ResetFileChecks();
    drive_ = testing_support::FreshTestDirectory("fonts");
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    files::Checks.StartDirectory = "C:";
    state::Config.UserDirectory = "C:";
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    if (!drive_.empty()) std::filesystem::remove_all(drive_, ignored);
  }

  std::vector<uint8_t> HostFile(const std::string& name) const {
    std::ifstream file(drive_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  void PutHostFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(drive_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path drive_;
};

inline int HeaderWord(const std::vector<uint8_t>& file, int word) {
  const size_t at = 2 * static_cast<size_t>(word - 1);
  return file[at] | file[at + 1] << 8;
}

}  // namespace fonts
