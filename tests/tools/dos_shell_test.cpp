#include "tools/dos_shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/video/video_state.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"
#include "tools/settings_screen.h"

namespace tools {
namespace {

using state::Config;

class ShellTest : public tools_test::DialogFixture {
 protected:
  // The striped drawing area inside a main screen, and an undo snapshot held in slot 2.
  void OpenShell(const std::string& shellCommand, const std::string& script = "",
                 int16_t mode = 18) {
    Open(script, mode);
    platform::Config.shellCommand = shellCommand;
    FillPattern();
    area_ = AreaPixels();
    toolkit::SaveArea(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 2);
  }
  static std::vector<int> AreaPixels(int page = 0) {
    std::vector<int> pixels;
    const std::vector<uint8_t>& video = platform::Video.pixels[static_cast<size_t>(page)];
    for (int y = Config.AreaTop; y <= Config.AreaBottom; ++y) {
      for (int x = Config.AreaLeft; x <= Config.AreaRight; ++x) {
        pixels.push_back(video[static_cast<size_t>(y * 640 + x)]);
      }
    }
    return pixels;
  }
  // Lit pixels of the menu bar's first label on a page.
  static int MenuBarPixels(int page) {
    int n = 0;
    const std::vector<uint8_t>& video = platform::Video.pixels[static_cast<size_t>(page)];
    for (int y = 0; y < Config.CellHeight; ++y) {
      for (int x = 8; x < 40; ++x) n += video[static_cast<size_t>(y * 640 + x)] != 0;
    }
    return n;
  }
  void ExpectBackOnTheGraphicsScreen(int16_t mode) {
    EXPECT_EQ(state::Run.CurrentMode, mode);
    EXPECT_EQ(platform::Video.displayPage, 0);
    EXPECT_TRUE(AreaPixels() == area_) << "drawing area of mode " << mode;
    EXPECT_FALSE(toolkit::Screen.Slots[2].upper.Whole()) << "the undo snapshot is gone";
    EXPECT_GT(MenuBarPixels(0), 0) << "main screen of mode " << mode;
  }

  std::vector<int> area_;
};

// The command runs in the current directory of drive C:, which is the fixture's directory.
TEST_F(ShellTest, ReturnsToTheMainScreenWithTheDrawingAreaRestored) {
  for (const int16_t mode : {int16_t{18}, int16_t{16}}) {
    OpenShell("echo ran > SHELL.TXT", "", mode);
    DosShell();
    EXPECT_TRUE(std::filesystem::exists(HostFile("SHELL.TXT"))) << mode;
    ExpectBackOnTheGraphicsScreen(mode);
    // The 640 x 350 screen keeps a clean main screen on page 1 for windows and help.
    if (mode == 16) {
      EXPECT_GT(MenuBarPixels(1), 0);
    }
  }
}

TEST_F(ShellTest, TooLittleMemoryAfterTheShellEndsTheProgram) {
  OpenShell("true");
  platform::Config.freeMemory = 19999;
  toolkit::Context.MessagesToStandardError = true;
  EXPECT_EXIT(DosShell(), ::testing::ExitedWithCode(0), "message 47");
}

// The settings window asks for both: the setup pages (which write the configuration) come
// first, then the shell, then the graphics screen.
TEST_F(ShellTest, SettingsRunTheSetupDialogThenTheShell) {
  OpenShell("test -f TRACELIN.CFG && echo after > ORDER.TXT",
            tools_test::ClickCell(60, 11) + "\n" + tools_test::ClickCell(60, 12) +
                "\nclick 450 280\nkey Enter\nkey Enter\nkey Enter\ntype Y\nkey Enter\nkey Enter");
  state::Texts.SetupTextLoaded = 1;
  SettingsScreen();
  EXPECT_TRUE(std::filesystem::exists(HostFile("ORDER.TXT")));
  EXPECT_EQ(state::Texts.SetupTextLoaded, 0);
  ExpectBackOnTheGraphicsScreen(18);
}

}  // namespace
}  // namespace tools
