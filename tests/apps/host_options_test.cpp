#include "apps/common/host_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

#include "platform/machine.h"

namespace apps {
namespace {

namespace fs = std::filesystem;

int Parse(std::vector<std::string> args, HostOptions& options, std::string& error) {
  args.insert(args.begin(), "program");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return ParseHostOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

class HostOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("options_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "a");
  }
  fs::path dir_;
};

TEST_F(HostOptionsTest, OptionsComeBeforeTheProgramsOwnArguments) {
  HostOptions options;
  std::string error;
  const int first =
      Parse({"--headless", "--lpt2", "|lpr", "--free-memory", "1234", "DEBUG", "--headless"},
            options, error);
  EXPECT_EQ(first, 6);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.printers[1], "|lpr");
  EXPECT_EQ(options.freeMemory, 1234);
  EXPECT_EQ(Parse({"--", "--headless"}, options, error), 2);
}

TEST_F(HostOptionsTest, BadOptionsAreRefusedWithAReason) {
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--events"},
                                              {"--frobnicate"},
                                              {"--adapter-limit", "mda"},
                                              {"--free-memory", "-5"},
                                              {"--scale", "x"},
                                              {"--volume", "101"},
                                              {"--sound", "loud"},
                                              {"--drive", "C=/tmp,rw"}}) {
    HostOptions options;
    std::string error;
    EXPECT_EQ(Parse(bad, options, error), -1) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(HostOptionsTest, DrivesWithTheirFlagsAndTheStartDirectory) {
  HostOptions options;
  std::string error;
  const std::string c = (dir_ / "a").string();
  options.drives = {"C=" + c, "a=" + (dir_ / "floppy").string() + ",ro,free=2048",
                    "D=" + c + ",absent"};
  options.cwd = "c:/draw/old";
  options.adapterLimit = "ega";
  options.noMouse = true;
  ASSERT_TRUE(ConfigureMachine(options, error)) << error;
  EXPECT_EQ(platform::Config.drives[2].hostDirectory, c);
  EXPECT_TRUE(platform::Config.drives[0].readOnly);
  EXPECT_EQ(platform::Config.drives[0].freeLimit, 2048);
  EXPECT_TRUE(platform::Config.drives[3].absent);
  EXPECT_EQ(platform::Config.startDrive, 2);
  EXPECT_EQ(platform::Config.startDirectory, "DRAW\\OLD");
  EXPECT_EQ(platform::Config.adapter, platform::AdapterLimit::Ega);
  EXPECT_FALSE(platform::Config.mouseDriver);

  for (const std::string& bad :
       std::vector<std::string>{"C", "1=/tmp", "C=" + c + ",rw", "E=" + (dir_ / "none").string()}) {
    HostOptions wrong;
    wrong.drives = {bad};
    EXPECT_FALSE(ConfigureMachine(wrong, error)) << bad;
  }
  HostOptions wrongCwd;
  wrongCwd.drives = {"C=" + c};
  wrongCwd.cwd = "Q:\\";
  EXPECT_FALSE(ConfigureMachine(wrongCwd, error));
}

TEST_F(HostOptionsTest, DriveCDefaultsToAPerUserDirectoryMadeOnTheFirstStart) {
  const std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  EXPECT_EQ(DefaultDriveC(), (dir_ / "tracelin" / "C").string());
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ConfigureMachine(options, error)) << error;
  EXPECT_TRUE(fs::is_directory(dir_ / "tracelin" / "C"));
  EXPECT_EQ(platform::Config.drives[2].hostDirectory, (dir_ / "tracelin" / "C").string());
  // Printer ports without a mapping lead into the virtual printer's folder beside it; "none" is
  // none.
  const std::string folder = "pdf:" + (dir_ / "tracelin" / "printer").string() + "/";
  EXPECT_EQ(platform::Config.printers, (std::array<std::string, 3>{folder, folder, folder}));
  options.printers = {"none", "NONE", "|lpr"};
  ASSERT_TRUE(ConfigureMachine(options, error)) << error;
  EXPECT_EQ(platform::Config.printers, (std::array<std::string, 3>{"", "", "|lpr"}));
  if (saved.empty()) {
    unsetenv("XDG_DATA_HOME");
  } else {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  }
}

}  // namespace
}  // namespace apps
