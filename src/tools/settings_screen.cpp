// The settings window changes the program-wide values in place, so every tool sees a choice
// the moment it is made; Cancel puts back the copies taken when the window opened.
#include "tools/settings_screen.h"

#include <array>
#include <string>

#include "base/basic_numbers.h"
#include "engine/command_recorder.h"
#include "engine/engine_state.h"
#include "files/file_checks.h"
#include "platform/devices/mouse.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "resources/config_file.h"
#include "resources/setup_dialog.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"
#include "tools/dos_shell.h"
#include "tools/side_panels.h"

namespace tools {

SettingsState Settings;

void ResetSettings() { Settings = SettingsState{}; }

namespace {

using state::Config;
using state::Run;

constexpr int kTitleText = 14;
constexpr int kColourText = 32;
constexpr int kPaletteText = 41;

struct TextPlace {
  int text;
  int16_t row, column;
};

constexpr TextPlace kTexts[] = {
    {15, 7, 11},  {16, 7, 20},  {17, 8, 20},  {18, 7, 31},  {19, 7, 39},  {20, 8, 39},
    {21, 9, 39},  {22, 10, 39}, {23, 7, 51},  {24, 7, 58},  {32, 8, 58},  {42, 9, 58},
    {25, 10, 12}, {26, 11, 12}, {27, 10, 20}, {28, 11, 20}, {29, 12, 20}, {30, 11, 58},
    {31, 12, 58}, {33, 14, 12}, {34, 15, 12},
};

// A stack of one-row boxes ten cells wide; value v of the group is shown on row v + offset.
struct OptionGroup {
  int16_t left, firstRow, rows, offset;
};

constexpr OptionGroup kBoxFillGroup{19, 7, 2, 6};
constexpr OptionGroup kDeviceGroup{19, 10, 3, 9};
constexpr OptionGroup kGridGroup{38, 7, 4, 7};
constexpr OptionGroup kFillModeGroup{58, 7, 3, 6};
constexpr OptionGroup kRequestGroup{58, 11, 2, 0};

constexpr int16_t kSpeedRow = 14;
constexpr int16_t kDirectoryRow = 15;
constexpr int16_t kFieldColumn = 37;
constexpr int16_t kDirectoryWidth = 32;
constexpr int16_t kSetupRow = 11;
constexpr int16_t kShellRow = 12;
constexpr int16_t kPaletteRow = 12;

// The values Cancel puts back.
struct SavedValues {
  int16_t snapLevel, boxFillChoice, inputMode, fillMode, mouseSpeed;
  std::string userDirectory;
};

SavedValues TakeCopies() {
  return {Run.SnapLevel,           Choices.BoxFillChoice, Run.InputMode,
          engine::Engine.FillMode, Config.MouseSpeed,     Config.UserDirectory};
}

void WriteCentred(int16_t row, double centre, const std::string& text) {
  platform::WriteText(row, base::Cint(centre - static_cast<double>(text.size()) / 2), text);
}

void DrawGroup(const OptionGroup& g) {
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  const int left = g.left * cw, right = (g.left + 10) * cw;
  platform::DrawBox(left, g.firstRow * ch, right, (g.firstRow + g.rows) * ch, Config.ShadeColour1);
  for (int r = 1; r < g.rows; ++r) {
    const int y = (g.firstRow + r) * ch;
    platform::DrawLine(left, y, right, y, Config.ShadeColour1);
  }
}

void InvertRow(const OptionGroup& g, int16_t row) {
  toolkit::InvertCells(g.left, row, static_cast<int16_t>(g.left + 10),
                       static_cast<int16_t>(row + 1));
}

// The row of a group's value inverted; a value that has no row shows none.
void ToggleChoice(const OptionGroup& g, int16_t value) {
  const int row = value + g.offset;
  if (row >= g.firstRow && row < g.firstRow + g.rows) InvertRow(g, static_cast<int16_t>(row));
}

void SetChoice(const OptionGroup& g, int16_t& value, int row) {
  ToggleChoice(g, value);
  value = static_cast<int16_t>(row - g.offset);
  ToggleChoice(g, value);
}

void ToggleRequest(int16_t& flag, int16_t row) {
  flag = flag == 0 ? int16_t{1} : int16_t{0};
  InvertRow(kRequestGroup, row);
}

// Which pointing device rows the configured device lets the user choose.
bool DeviceRowAllowed(int row) {
  switch (Config.InputDevice) {
    case 2: return row == 10 || row == 11;
    case 3: return row == 10 || row == 12;
    default: return false;
  }
}

void DrawSettingsWindow() {
  platform::SetColours(Config.MessageColour, Config.BackColour);
  WriteCentred(5, 40, state::DialogueText(kTitleText));
  for (const TextPlace& t : kTexts) {
    platform::WriteText(t.row, t.column, state::DialogueText(t.text));
  }
  const std::string paletteLabel =
      state::DialogueText(kColourText) + " " + state::DialogueText(kPaletteText);
  WriteCentred(kPaletteRow, 44, paletteLabel);
  for (const OptionGroup& g :
       {kBoxFillGroup, kDeviceGroup, kGridGroup, kFillModeGroup, kRequestGroup}) {
    DrawGroup(g);
  }
  ToggleChoice(kBoxFillGroup, Choices.BoxFillChoice);
  ToggleChoice(kDeviceGroup, Run.InputMode);
  ToggleChoice(kGridGroup, Run.SnapLevel);
  ToggleChoice(kFillModeGroup, engine::Engine.FillMode);
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  platform::DrawBox(32 * cw, kPaletteRow * ch, 55 * cw, (kPaletteRow + 1) * ch,
                    Config.ShadeColour1);
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteText(kSpeedRow, kFieldColumn, toolkit::FormatInt(Config.MouseSpeed, 2));
  platform::WriteText(kDirectoryRow, kFieldColumn, Config.UserDirectory);
}

// A drive letter and a colon alone, or a drive, a colon, a backslash and a path.
bool DirectoryAccepted(const std::string& directory) {
  if (directory.size() == 2) return directory[1] == ':';
  return directory.size() > 3 && directory[1] == ':' && directory[2] == '\\';
}

void EditMouseSpeed() {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  int16_t exitCode = 0;
  toolkit::IntegerField(kSpeedRow, kFieldColumn, 2, Config.MouseSpeed, 1, 16, exitCode);
}

// The window cannot be left with a directory of the wrong form: the field is edited again.
void EditDirectory() {
  for (;;) {
    platform::SetColours(Config.MaxColour, Config.BackColour);
    int16_t exitCode = 0;
    toolkit::ProposalEdit(kDirectoryRow, kFieldColumn, kDirectoryWidth, 0, Config.UserDirectory,
                          exitCode);
    if (DirectoryAccepted(Config.UserDirectory)) return;
    toolkit::SoundError();
  }
}

void HandleClick(int col, int row) {
  if (row >= 7 && row <= 12 && col >= 19 && col <= 28) {
    if (row <= 8) {
      SetChoice(kBoxFillGroup, Choices.BoxFillChoice, row);
    } else if (row >= 10 && DeviceRowAllowed(row)) {
      SetChoice(kDeviceGroup, Run.InputMode, row);
    }
  } else if (row >= 7 && row <= 10 && col >= 38 && col <= 47) {
    SetChoice(kGridGroup, Run.SnapLevel, row);
  } else if (row == kPaletteRow && col >= 32 && col <= 54) {
    // The two-colour 640 x 480 screen has no palette to change.
    if (Run.CurrentMode != 17) PaletteEditor();
  } else if (row >= 7 && row <= 12 && col >= 58 && col <= 67) {
    if (row <= 9) {
      SetChoice(kFillModeGroup, engine::Engine.FillMode, row);
    } else if (row == kSetupRow) {
      ToggleRequest(Settings.SetupRequested, kSetupRow);
    } else if (row == kShellRow) {
      ToggleRequest(Settings.ShellRequested, kShellRow);
    }
  } else if (row == kSpeedRow) {
    EditMouseSpeed();
  } else if (row == kDirectoryRow) {
    EditDirectory();
  }
}

// OK: false when the configuration could not be written, which counts as Cancel.
bool ApplySettings(const SavedValues& saved) {
  if (Config.UserDirectory != saved.userDirectory || Config.MouseSpeed != saved.mouseSpeed ||
      Settings.PaletteChanged != 0) {
    int16_t status = 0;
    resources::WriteConfig(status);
    if (status != 0) return false;
  }
  if (Config.UserDirectory != saved.userDirectory) {
    // A failure is shown; the new directory stays chosen, as the user typed it.
    int16_t made = 0;
    files::MakeDataDirectory(Config.UserDirectory, made);
  }
  if (engine::Engine.FillMode != saved.fillMode) {
    RedrawPatternColumn();
    engine::RecordCommand(engine::kRecordFillMode, engine::Engine.FillMode, 0, 0, 0, 0, 0, "");
  }
  if (Settings.ShellRequested != 0 && !CheckShellAvailable()) Settings.ShellRequested = 0;
  if (Settings.SetupRequested != 0 || Settings.ShellRequested != 0) {
    LeaveGraphicsScreen();
    if (Settings.SetupRequested != 0) resources::SetupDialog(3);
    platform::SetColours(15, 0);
    toolkit::ClearCells(0, 0, 79, 24);
    if (Settings.ShellRequested != 0) RunShellSession();
    ReturnToGraphicsScreen();
  }
  return true;
}

void RestoreSettings(const SavedValues& saved) {
  Config.MouseSpeed = saved.mouseSpeed;
  // The driver's double-speed threshold follows the speed; without a driver nothing answers.
  int16_t ax = 19, bx = 0, cx = 0;
  auto dx = static_cast<int16_t>(base::Fix(64.0 / (saved.mouseSpeed > 0 ? saved.mouseSpeed : 1)));
  platform::MouseCall(ax, bx, cx, dx);
  Config.UserDirectory = saved.userDirectory;
  Run.SnapLevel = saved.snapLevel;
  Choices.BoxFillChoice = saved.boxFillChoice;
  Run.InputMode = saved.inputMode;
  engine::Engine.FillMode = saved.fillMode;
}

// Holding a button on colour k's swatch: one step at once, the next after 4 ticks, then one
// per tick, until the button is let go.
void StepColour(int16_t k, int16_t& x, int16_t& y) {
  const auto row = static_cast<int16_t>(k + 6);
  int16_t& value = Config.Palette[static_cast<size_t>(k)];
  int16_t pause = 4;
  for (;;) {
    int16_t code = 0;
    toolkit::WaitEvent(x, y, 1, code);
    if (code < 1) return;
    if (Run.InputMode == 1 && code > toolkit::kEnterCode) return;
    value = static_cast<int16_t>(value + (code == 1 ? -1 : 1));
    if (value < 0) value = Config.PaletteMax;
    if (value > Config.PaletteMax) value = 0;
    platform::SetPaletteRegister(k, value);
    platform::SetColours(Config.MaxColour, Config.BackColour);
    platform::WriteRepeated(row, 42, ' ', 6);
    platform::WriteText(row, 42, toolkit::FormatInt(value, 6));
    Settings.PaletteChanged = 1;
    toolkit::WaitTicks(pause);
    pause = 1;
  }
}

}  // namespace

void PaletteEditor() {
  const std::array<int16_t, 16> kept = Config.Palette;
  const int16_t last = Config.MaxColour < 15 ? Config.MaxColour : int16_t{15};
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(20, 2, 50, static_cast<int16_t>(last + 9), x, y);
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  for (int16_t i = 0; i <= last; ++i) {
    const int top = (6 + i) * ch, bottom = (7 + i) * ch;
    platform::DrawBox(30 * cw, top, 39 * cw, bottom, Config.MaxColour);
    platform::FillBox(30 * cw + 1, top + 1, 39 * cw - 1, bottom - 1, i);
    platform::SetColours(Config.MaxColour, Config.BackColour);
    const auto row = static_cast<int16_t>(6 + i);
    platform::WriteText(row, 25, toolkit::FormatInt(i, 2));
    platform::WriteText(row, 42, toolkit::FormatInt(Config.Palette[static_cast<size_t>(i)], 6));
  }
  platform::SetColours(Config.MessageColour, Config.BackColour);
  WriteCentred(3, 35, state::DialogueText(kColourText) + " " + state::DialogueText(kPaletteText));
  platform::WriteText(5, 22, state::DialogueText(kColourText));
  platform::WriteText(5, 40, state::DialogueText(kPaletteText));

  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk) return;
    if (answer == toolkit::kAnswerCancel) {
      for (int16_t i = 0; i <= last; ++i) {
        Config.Palette[static_cast<size_t>(i)] = kept[static_cast<size_t>(i)];
        platform::SetPaletteRegister(i, kept[static_cast<size_t>(i)]);
      }
      return;
    }
    const auto col = static_cast<int>(base::Fix(static_cast<double>(x) / cw));
    const auto row = static_cast<int>(base::Fix(static_cast<double>(y) / ch));
    if (col >= 30 && col <= 38 && row >= 6 && row <= last + 6) {
      StepColour(static_cast<int16_t>(row - 6), x, y);
    }
  }
}

void SettingsScreen() {
  const SavedValues saved = TakeCopies();
  ResetSettings();
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(10, 4, 69, 18, x, y);
  DrawSettingsWindow();
  const double cw = Config.CellWidth, ch = Config.CellHeight;
  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk && ApplySettings(saved)) break;
    if (answer == toolkit::kAnswerOk || answer == toolkit::kAnswerCancel) {
      RestoreSettings(saved);
      break;
    }
    // A body click, or a command key taken as a click where the pointer stands.
    HandleClick(static_cast<int>(base::Fix(x / cw)), static_cast<int>(base::Fix(y / ch)));
  }
  platform::SetColours(Config.CurrentColour, Config.BackColour);
}

}  // namespace tools
