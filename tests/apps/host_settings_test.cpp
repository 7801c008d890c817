#include "apps/common/host_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/common/program_start.h"
#include "platform/machine.h"

namespace apps {
namespace {

namespace fs = std::filesystem;

class HostSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("settings_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "d");
    fs::create_directories(dir_ / "e");
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    saved_ = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    }
  }
  std::string Dir(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Dir(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  fs::path dir_;
  std::string saved_;
};

TEST_F(HostSettingsTest, GoodLinesSetTheirOptions) {
  struct Case {
    std::string text;
    std::function<void(HostOptions&)> expect;
  };
  const std::string d = Dir("d");
  const std::vector<Case> cases = {
      {"[window]\nscale = 3\n", [](HostOptions& o) { o.scale = 3; }},
      // Case, blanks and CR LF line ends do not matter, comments are skipped.
      {"# scale = 9\n  [ Window ]  \r\n\t; scale = 8\r\n  SCALE=2  \r\n",
       [](HostOptions& o) { o.scale = 2; }},
      {"\xEF\xBB\xBF[display]\nadapter-limit = EGA\n",
       [](HostOptions& o) { o.adapterLimit = "ega"; }},
      {"[drives]\nd = " + d + ", ro\n", [&](HostOptions& o) { o.drives = {"D=" + d + ", ro"}; }},
      {"[ports]\nlpt2 = |lpr -P office\ncom2 = tablet\n",
       [](HostOptions& o) {
         o.printers[1] = "|lpr -P office";
         o.serialPorts[1] = "tablet";
       }},
      {"[sound]\nsound = off\nvolume = 40\n",
       [](HostOptions& o) {
         o.sound = false;
         o.volume = 40;
       }},
      {"[shell]\ncommand = /bin/bash -l\n", [](HostOptions& o) { o.shell = "/bin/bash -l"; }},
      // An empty value is the default; a later line wins.
      {"[window]\nscale =\n[shell]\ncommand =   \n", [](HostOptions&) {}},
      {"[window]\nscale = 2\nscale = 4", [](HostOptions& o) { o.scale = 4; }},
  };
  for (const Case& c : cases) {
    HostOptions options;
    HostOptions expected;
    c.expect(expected);
    std::vector<std::string> warnings;
    ReadSettings(c.text, "my.conf", false, options, warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{}) << c.text;
    EXPECT_TRUE(options == expected) << c.text;
  }
}

TEST_F(HostSettingsTest, ABadLineIsReportedWithItsNumberAndChangesNothing) {
  struct Case {
    std::string text;
    int line;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"[window]\nscale = big\n", 2, "scale wants a number, not 'big'"},
      {"\n# the card\n[display]\nadapter-limit = mda\n", 4, "adapter-limit wants cga, ega or vga"},
      {"[drives]\nE = " + Dir("none") + "\n", 2, "of drive E: does not exist"},
      {"[drives]\nC = " + Dir("d") + ",rw\n", 2, "unknown flag 'rw'"},
      {"[drives]\nDD = " + Dir("d") + "\n", 2, "unknown setting 'dd' in [drives]"},
      {"[sound]\nvolume = 101\n", 2, "volume wants a number from 0 to 100"},
      {"[sound]\r\nsound = loud\r\n", 2, "sound wants on or off"},
      {"[window]\nzoom = 2\n", 2, "unknown setting 'zoom' in [window]"},
      {"scale = 2\n[window]\n", 1, "'scale' comes before any [SECTION]"},
      {"[window]\n\nloud\n", 3, "not a setting"},
      // The keys of a section that is not one are passed over.
      {"[frames]\nscale = 2\n", 1, "unknown section [frames]"},
      {"[window\nscale = 2\n", 1, "a section wants [NAME]"},
  };
  for (const Case& c : cases) {
    HostOptions options;
    std::vector<std::string> warnings;
    ReadSettings(c.text, "/home/me/my.conf", false, options, warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    const std::string place = "/home/me/my.conf:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(warnings[0].rfind(place, 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    EXPECT_TRUE(options == HostOptions()) << c.text;
  }
  // A bad value keeps what the option had.
  HostOptions options;
  std::vector<std::string> warnings;
  ReadSettings("[window]\nscale = 3\nscale = -1\n", "my.conf", false, options, warnings);
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(HostSettingsTest, TheWrittenDefaultsReadBackAsTheDefaults) {
  HostOptions options;
  options.scale = 7;
  options.adapterLimit = "cga";
  options.sound = false;
  options.volume = 5;
  std::vector<std::string> warnings;
  ReadSettings(DefaultSettingsText(), "tracelin.conf", false, options, warnings);
  EXPECT_EQ(warnings, std::vector<std::string>{});
  EXPECT_TRUE(options == HostOptions());
}

TEST_F(HostSettingsTest, TheFirstStartWritesTheDefaultsAndNeverOverwritesTheUsersFile) {
  const std::string file = Dir("config/tracelin/tracelin.conf");
  ASSERT_EQ(DefaultSettingsFile(), file);
  HostOptions options;
  std::vector<std::string> warnings;
  std::string error;
  // A batch run reads the file but does not write one.
  ASSERT_TRUE(LoadSettings("", true, true, options, warnings, error));
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(LoadSettings("", false, false, options, warnings, error));
  EXPECT_EQ(Read(file), DefaultSettingsText());
  EXPECT_EQ(warnings, std::vector<std::string>{});

  const std::string edited = "[window]\nscale = 5\n[drives]\nD = " + Dir("d") + "\n";
  Write("config/tracelin/tracelin.conf", edited);
  ASSERT_TRUE(LoadSettings("", false, false, options, warnings, error));
  EXPECT_EQ(options.scale, 5);
  EXPECT_EQ(Read(file), edited);
  // Only the drives reach a batch run.
  HostOptions batch;
  ASSERT_TRUE(LoadSettings("", true, true, batch, warnings, error));
  EXPECT_EQ(batch.scale, 0);
  EXPECT_EQ(batch.drives, std::vector<std::string>{"D=" + Dir("d")});

  // A file named on the command line must be there; it is never written.
  EXPECT_FALSE(LoadSettings(Dir("missing.conf"), false, false, options, warnings, error));
  EXPECT_NE(error.find(Dir("missing.conf")), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir("missing.conf")));
  EXPECT_TRUE(LoadSettings(Write("other.conf", "[window]\nscale = 6\n"), false, false, options,
                           warnings, error));
  EXPECT_EQ(options.scale, 6);
}

// Built-in default < settings file < command line, through the real start of a program.
TEST_F(HostSettingsTest, TheCommandLineOverridesTheFile) {
  const std::string file =
      Write("my.conf", "[display]\nadapter-limit = cga\n[drives]\nD = " + Dir("d") +
                           "\n[ports]\nlpt1 = sim\n[shell]\ncommand = true\n");
  const auto start = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"program", "--headless", "--config", file});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    const Started started =
        StartProgram(static_cast<int>(argv.size()), argv.data(), "program", "usage");
    EXPECT_FALSE(started.done) << started.status;
    platform::AttachHost(nullptr);  // the host ends here
  };
  start({});
  EXPECT_EQ(platform::Config.adapter, platform::AdapterLimit::Cga);
  EXPECT_EQ(platform::Config.drives[3].hostDirectory, Dir("d"));
  EXPECT_EQ(platform::Config.printers[0], "sim");
  EXPECT_EQ(platform::Config.shellCommand, "true");

  start({"--adapter-limit", "ega", "--drive", "D=" + Dir("e"), "--shell", "false"});
  EXPECT_EQ(platform::Config.adapter, platform::AdapterLimit::Ega);
  EXPECT_EQ(platform::Config.drives[3].hostDirectory, Dir("e"));
  EXPECT_EQ(platform::Config.printers[0], "sim");
  EXPECT_EQ(platform::Config.shellCommand, "false");
}

}  // namespace
}  // namespace apps
