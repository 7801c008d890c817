#include "apps/common/shipped_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos/dos_files.h"

namespace {

namespace fs = std::filesystem;

class ShippedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("shipped_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "share");
    fs::create_directories(dir_ / "c");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Ship(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / "share" / name, std::ios::binary) << text;
  }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / "c" / name, std::ios::binary) << text;
  }
  std::string Drive(const std::string& name) const {
    std::ifstream file(dir_ / "c" / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void Install() const {
    apps::InstallShippedFiles((dir_ / "share").string(), (dir_ / "c").string());
  }

  fs::path dir_;
};

// A new version of a shipped file replaces the old one only while the user has not changed it.
TEST_F(ShippedFilesTest, ANewerVersionReplacesOnlyWhatTheUserLeftAsShipped) {
  Ship("TEXTS.DIA", "version 1");
  Ship("FONT.FON", "glyphs 1");
  Install();
  EXPECT_EQ(Drive("TEXTS.DIA"), "version 1");
  Put("FONT.FON", "the user's glyphs");

  Ship("TEXTS.DIA", "version 2");
  Ship("FONT.FON", "glyphs 2");
  Ship("NEW.RDV", "a new driver");
  Install();
  EXPECT_EQ(Drive("TEXTS.DIA"), "version 2");
  EXPECT_EQ(Drive("FONT.FON"), "the user's glyphs");
  EXPECT_EQ(Drive("NEW.RDV"), "a new driver");

  // A file that was there before anything was shipped into the drive is the user's.
  Put("OWN.DIA", "mine");
  Ship("OWN.DIA", "shipped");
  Install();
  EXPECT_EQ(Drive("OWN.DIA"), "mine");
  for (const auto& entry : fs::directory_iterator(dir_ / "c")) {
    EXPECT_NE(entry.path().filename().string().rfind(platform::kTemporaryPrefix, 0), 0u)
        << entry.path();
  }
}

}  // namespace
