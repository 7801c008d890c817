#include "tools/settings_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "engine/engine_state.h"
#include "platform/devices/mouse.h"
#include "platform/video/video_state.h"
#include "resources/config_file.h"
#include "tools/side_panels.h"

namespace tools {
namespace {

using state::Config;
using tools_test::ClickCell;

// The window spans columns 10..69 and rows 4..18 of the 640 x 480 screen; its answer line is
// row 17, OK right of x = 320.
const std::string kOk = "click 450 280";
const std::string kCancel = "key Esc";

class SettingsTest : public tools_test::DialogFixture {
 protected:
  bool ConfigWritten() const { return std::filesystem::exists(HostFile("TRACELIN.CFG")); }
  // The configuration as the file holds it, read into state::Config.
  static void ReadBack() {
    int16_t status = -1;
    resources::ReadConfig(status);
    ASSERT_EQ(status, 0);
  }
};

TEST_F(SettingsTest, WorkingOptionsWriteNoConfigurationAndStoredOnesDo) {
  struct Case {
    const char* name;
    std::string script;
    bool written;
    std::function<bool()> changed;
  } cases[] = {
      {"grid", ClickCell(40, 9) + "\n" + kOk, false, [] { return state::Run.SnapLevel == 2; }},
      {"rectangle fill", ClickCell(20, 8) + "\n" + kOk, false,
       [] { return Choices.BoxFillChoice == 2; }},
      // The keypad takes over at once: digits walk the pointer from row 10 to OK, Enter clicks.
      {"pointing device", ClickCell(20, 10) + "\ntype 3333333\ntype 66666666666\nkey Enter", false,
       [] { return state::Run.InputMode == 1; }},
      {"mouse speed", ClickCell(40, 14) + "\ntype 5\nkey Enter\n" + kOk, true,
       [] { return Config.MouseSpeed == 5; }},
      {"drawing directory", ClickCell(40, 15) + "\nkey End\ntype 2\nkey Enter\n" + kOk, true,
       [] { return Config.UserDirectory == "C:\\MACROS2"; }},
  };
  for (const Case& c : cases) {
    Open(c.script);
    SettingsScreen();
    EXPECT_TRUE(c.changed()) << c.name;
    EXPECT_EQ(ConfigWritten(), c.written) << c.name;
    if (!c.written) continue;
    Config.MouseSpeed = 0;
    Config.UserDirectory.clear();
    ReadBack();
    EXPECT_TRUE(c.changed()) << c.name << ": as read back";
  }
}

TEST_F(SettingsTest, CancelPutsEveryValueBack) {
  Open(ClickCell(20, 8) + "\n" + ClickCell(40, 10) + "\n" + ClickCell(60, 7) + "\n" +
       ClickCell(40, 14) + "\ntype 9\nkey Enter\n" + ClickCell(40, 15) + "\nkey End\ntype 7\n" +
       "key Enter\n" + kCancel);
  Config.MouseSpeed = 4;
  platform::Mouse.doubleSpeed = 0;
  engine::Engine.FillMode = 3;
  SettingsScreen();
  EXPECT_EQ(Choices.BoxFillChoice, 1);
  EXPECT_EQ(state::Run.SnapLevel, 0);
  EXPECT_EQ(engine::Engine.FillMode, 3);
  EXPECT_EQ(Config.MouseSpeed, 4);
  EXPECT_EQ(platform::Mouse.doubleSpeed, 16);  // the driver's threshold follows the speed
  EXPECT_EQ(Config.UserDirectory, "C:\\MACROS");
  EXPECT_EQ(state::Run.InputMode, 2);
  EXPECT_FALSE(ConfigWritten());
}

TEST_F(SettingsTest, DirectoryOfTheWrongFormIsEditedAgain) {
  struct Case {
    std::string typed;  // after the field opens on "C:\MACROS" with the cursor at its start
    int beeps;
    const char* accepted;
  } cases[] = {
      {"key End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
       "key Backspace\nkey Backspace\nkey Enter",
       0, "C:"},
      // C:\ alone is refused; the field opens again and takes C:\DATA.
      {"key End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
       "key Backspace\nkey Enter\nkey End\ntype DATA\nkey Enter",
       1, "C:\\DATA"},
      // A name without a drive is refused.
      {"key Del\nkey Del\nkey Del\nkey Enter\nkey Home\ntype C:\\\nkey Enter", 1, "C:\\MACROS"},
  };
  for (const Case& c : cases) {
    Open(ClickCell(40, 15) + "\n" + c.typed + "\n" + kOk);
    SettingsScreen();
    EXPECT_EQ(Config.UserDirectory, c.accepted);
    EXPECT_EQ(Tunes(tools_test::kErrorTune), c.beeps) << c.accepted;
  }
}

// The pattern column on the screen against the one drawn afresh in the fill mode now in force.
TEST_F(SettingsTest, FillModeIsRecordedAndShownOnlyOnOk) {
  struct Case {
    const char* name;
    std::string answer;
    int16_t fillMode;
    int16_t lines;
  } cases[] = {{"OK", kOk, 1, 1}, {"Cancel", kCancel, 3, 0}};
  for (const Case& c : cases) {
    Open(ClickCell(60, 7) + "\n" + c.answer);
    engine::Engine.FillMode = 3;
    RedrawPatternColumn();
    engine::Engine.RecordingOn = 1;
    engine::Engine.RecordCursor = 4;
    SettingsScreen();
    EXPECT_EQ(engine::Engine.FillMode, c.fillMode) << c.name;
    EXPECT_EQ(engine::Engine.RecordCursor, 4 + c.lines) << c.name;
    if (c.lines == 1) {
      EXPECT_EQ(engine::Engine.DrawingScript[5], "FILLMODE,1");
    }
    toolkit::HidePointer();
    const std::vector<uint8_t> shown = Page();
    RedrawPatternColumn();
    EXPECT_EQ(tools_test::Difference(shown, Page()), "") << c.name;
  }
}

// The inverted row of the pointing-device group shows the device chosen.
TEST_F(SettingsTest, PointingDeviceRowsFollowTheConfiguredDevice) {
  const char* labels[] = {"Keypad", "Mouse", "Tablet"};  // rows 10, 11, 12
  struct Case {
    int16_t device;
    int clicked;
    int shown;  // the row inverted afterwards
  } cases[] = {
      {1, 10, 11}, {1, 12, 11}, {2, 12, 11}, {2, 10, 10}, {3, 11, 11}, {3, 12, 12}, {3, 10, 10},
  };
  for (const Case& c : cases) {
    // Clicked right of the labels, so that the pointer stays off them in the shot.
    Open(ClickCell(27, c.clicked) + "\nshot " + Shot("device") + "\n" + kCancel);
    Config.InputDevice = c.device;
    SettingsScreen();
    for (int row = 10; row <= 12; ++row) {
      EXPECT_EQ(ShotText("device", row, 20, 6, true) == labels[row - 10], row == c.shown)
          << "device " << c.device << ", row " << c.clicked << " clicked, row " << row;
    }
    EXPECT_EQ(state::Run.InputMode, 2);  // Cancel
  }
}

// Colour 5's swatch is at row 11 of the palette window (columns 20..50, rows 2..24, OK on row 23
// right of x = 284). The settings window is then cancelled, or confirmed.
TEST_F(SettingsTest, PaletteStepsWrapAndAreWrittenOnlyOnOk) {
  struct Case {
    int16_t mode;
    int16_t before;
    const char* button;
    const char* paletteAnswer;
    const std::string& settingsAnswer;
    int16_t after;
  } cases[] = {
      {18, 0, "left", "click 350 376", kCancel, 63},
      {18, 63, "right", "click 350 376", kCancel, 0},
      {18, 20, "left", "click 350 376", kCancel, 19},
      {18, 20, "right", "click 220 376", kCancel, 20},  // the palette window cancelled
      {18, 20, "right", "click 350 376", kOk, 21},
      {17, 20, "left", "click 350 376", kCancel, 20},  // no palette on the two-colour screen
  };
  for (const Case& c : cases) {
    // The button held long enough for the first step but not for the second, which follows
    // only after a pause of 4 ticks.
    Open(ClickCell(40, 12) + "\nmove " + std::to_string(tools_test::CellX(34)) + " " +
             std::to_string(tools_test::CellY(11)) + "\npress " + c.button + "\nwait 6\nrelease\n" +
             c.paletteAnswer + "\n" + c.settingsAnswer + "\n" + kCancel,
         c.mode);
    Config.Palette[5] = c.before;
    platform::SetPaletteRegister(5, c.before);
    SettingsScreen();
    EXPECT_EQ(Config.Palette[5], c.after) << c.mode << " " << c.button;
    EXPECT_EQ(platform::Video.palette[5], c.after) << c.mode << " " << c.button;
    EXPECT_EQ(ConfigWritten(), &c.settingsAnswer == &kOk) << c.mode << " " << c.button;
    if (!ConfigWritten()) continue;
    Config.Palette[5] = 0;
    ReadBack();
    EXPECT_EQ(Config.Palette[5], c.after);
  }
}

}  // namespace
}  // namespace tools
