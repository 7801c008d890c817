#include "output/print_settings.h"

#include <string>

#include "base/basic_numbers.h"
#include "drivers/device_kinds.h"
#include "output/device_output.h"
#include "output/picture_file.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/field_edit.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace output {

PrintSettingsState PrintSettings;

void ResetPrintSettings() { PrintSettings = PrintSettingsState{}; }

void InitPrintSettings() {
  ResetPrintSettings();
  InitPictureSaveChoices();
  DeviceOutput.RasterDeviceType = 0;
  DeviceOutput.DotsPerPixelX = 1;
  DeviceOutput.DotsPerPixelY = 1;
  int16_t result = 0;
  LoadRasterDriverValues(result);
}

namespace {

using state::Config;

constexpr float kCentimetresPerInch = 2.54f;

// Window and rows of the dialogue, in cells.
constexpr int16_t kLeft = 24, kTop = 4, kRight = 58, kWideRight = 71, kBottom = 22;
constexpr int16_t kFirstChoiceRow = 8;  // the save choices on rows 8 and 9
constexpr int16_t kAcrossRow = 12, kDownRow = 13, kDotsColumn = 54;
constexpr int16_t kPageColumn = 63;
constexpr int16_t kWidthRow = 15, kWidthColumn = 50, kWidthCells = 5;
constexpr int16_t kUnitSwitch = 43;     // the unit's cells: inches before it, centimetres from it
constexpr int16_t kPlacementBase = 16;  // placement v is on row 16 + v

struct Text {
  int number;
  int16_t row, column;
};

constexpr Text kTexts[] = {{151, 7, 26},  {147, 8, 33},  {148, 9, 33},  {145, 8, 51},
                           {146, 9, 51},  {152, 10, 26}, {160, 11, 32}, {161, 12, 35},
                           {162, 13, 35}, {153, 15, 32}, {154, 17, 32}, {155, 17, 47},
                           {156, 18, 47}, {157, 19, 47}};
constexpr Text kPageTexts[] = {{196, 11, 61}, {158, 17, 60}, {156, 18, 60}, {159, 19, 60}};

bool PagePrinter() { return drivers::KindOf(DeviceOutput.RasterDeviceType).PagePrinter(); }

// Everything the dialogue may change, for Cancel.
struct Kept {
  PrintSettingsState settings;
  int16_t dotsX, dotsY, saveWholeArea, saveColourMode;
};

Kept KeepSettings() {
  return {PrintSettings, DeviceOutput.DotsPerPixelX, DeviceOutput.DotsPerPixelY,
          Pictures.SaveWholeArea, Pictures.SaveColourMode};
}

void PutBack(const Kept& kept) {
  PrintSettings = kept.settings;
  DeviceOutput.DotsPerPixelX = kept.dotsX;
  DeviceOutput.DotsPerPixelY = kept.dotsY;
  Pictures.SaveWholeArea = kept.saveWholeArea;
  Pictures.SaveColourMode = kept.saveColourMode;
}

// The marks of the option groups: each covers the cells of its row from left to right.
void Mark(int16_t row, int16_t left, int16_t right) {
  toolkit::InvertCells(left, row, right, static_cast<int16_t>(row + 1));
}
void MarkColourMode(int16_t value) {
  Mark(static_cast<int16_t>(kFirstChoiceRow + value - 1), 50, 57);
}
void MarkWholeArea(int16_t value) { Mark(static_cast<int16_t>(kFirstChoiceRow + value), 32, 48); }
void MarkUnit(int16_t centimetres) {
  if (centimetres == 1) {
    Mark(kWidthRow, kUnitSwitch, 47);
  } else {
    Mark(kWidthRow, 38, kUnitSwitch);
  }
}
void MarkHorizontal(int16_t value) { Mark(static_cast<int16_t>(kPlacementBase + value), 46, 57); }
void MarkVertical(int16_t value) { Mark(static_cast<int16_t>(kPlacementBase + value), 59, 70); }

// A thin box just around a field's cells.
void FrameField(int16_t row, int16_t column, int16_t cells) {
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  platform::DrawBox(column * cw - 2, row * ch, (column + cells) * cw + 1, (row + 1) * ch - 1,
                    Config.ShadeColour1);
}

void ShowValue(int16_t row, int16_t column, const std::string& text) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteText(row, column, text);
}

void ShowWidth(float width) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteRepeated(kWidthRow, kWidthColumn, 32, kWidthCells);
  platform::WriteText(kWidthRow, kWidthColumn, toolkit::FormatReal(width, kWidthCells));
}

void DrawDialogue(int16_t right, float width, int16_t& x, int16_t& y) {
  x = 0;  // both answer fields
  toolkit::OpenWindow(kLeft, kTop, right, kBottom, x, y);
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  const std::string& title = state::DialogueText(144);
  platform::WriteText(kTop + 1,
                      base::Cint((kLeft + right + 1) / 2.0 - static_cast<double>(title.size()) / 2),
                      title);
  for (const Text& t : kTexts) platform::WriteText(t.row, t.column, state::DialogueText(t.number));
  if (PagePrinter()) {
    for (const Text& t : kPageTexts) {
      platform::WriteText(t.row, t.column, state::DialogueText(t.number));
    }
  }
  FrameField(kAcrossRow, kDotsColumn, 1);
  FrameField(kDownRow, kDotsColumn, 1);
  FrameField(kWidthRow, kWidthColumn, kWidthCells);
  ShowValue(kAcrossRow, kDotsColumn, toolkit::FormatInt(DeviceOutput.DotsPerPixelX, 1));
  ShowValue(kDownRow, kDotsColumn, toolkit::FormatInt(DeviceOutput.DotsPerPixelY, 1));
  ShowWidth(width);
  if (PagePrinter()) {
    FrameField(kAcrossRow, kPageColumn, 2);
    ShowValue(kAcrossRow, kPageColumn, toolkit::FormatInt(PrintSettings.PageSetting, 2));
  }
  MarkColourMode(Pictures.SaveColourMode);
  MarkWholeArea(Pictures.SaveWholeArea);
  MarkUnit(PrintSettings.WidthInCentimetres);
  MarkHorizontal(PrintSettings.HorizontalPlacement);
  if (PagePrinter()) MarkVertical(PrintSettings.VerticalPlacement);
}

// A change of an option group: the old mark off, the value set, the new mark on.
template <typename MarkOf>
void Choose(int16_t& value, int16_t chosen, MarkOf mark) {
  if (value == chosen) return;
  mark(value);
  value = chosen;
  mark(value);
}

void EditNumber(int16_t row, int16_t column, int16_t width, int16_t& value, int16_t low,
                int16_t high) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  int16_t exitCode = 0;
  toolkit::IntegerField(row, column, width, value, low, high, exitCode);
}

void SwitchUnit(int column, float& width) {
  PrintSettingsState& s = PrintSettings;
  const int16_t wanted = column < kUnitSwitch ? 0 : 1;
  if (wanted == s.WidthInCentimetres) return;
  MarkUnit(s.WidthInCentimetres);
  s.WidthInCentimetres = wanted;
  width = wanted == 1 ? width * kCentimetresPerInch : width / kCentimetresPerInch;
  MarkUnit(s.WidthInCentimetres);
  ShowWidth(width);
}

void ActOnClick(int column, int row, float& width) {
  PrintSettingsState& s = PrintSettings;
  const bool page = PagePrinter();
  if ((row == 8 || row == 9) && column >= 50 && column <= 56) {
    Choose(Pictures.SaveColourMode, static_cast<int16_t>(row - 7), MarkColourMode);
  } else if ((row == 8 || row == 9) && column >= 32 && column <= 47) {
    Choose(Pictures.SaveWholeArea, static_cast<int16_t>(row - 8), MarkWholeArea);
  } else if (row == kAcrossRow && column >= 52 && column <= 56) {
    EditNumber(kAcrossRow, kDotsColumn, 1, DeviceOutput.DotsPerPixelX, 1, 6);
  } else if (row == kDownRow && column >= 52 && column <= 56) {
    EditNumber(kDownRow, kDotsColumn, 1, DeviceOutput.DotsPerPixelY, 1, 4);
  } else if (page && row == kAcrossRow && column >= 61 && column <= 66) {
    EditNumber(kAcrossRow, kPageColumn, 2, s.PageSetting, 1, 99);
  } else if (row == kWidthRow && column >= 38 && column <= 46) {
    SwitchUnit(column, width);
  } else if (row == kWidthRow && column >= 48 && column <= 56) {
    platform::SetColours(Config.MaxColour, Config.BackColour);
    int16_t exitCode = 0;
    toolkit::RealField(kWidthRow, kWidthColumn, kWidthCells, width, 0, 0, exitCode);
  } else if (row >= 17 && row <= 19 && column >= 46 && column <= 57) {
    Choose(s.HorizontalPlacement, static_cast<int16_t>(row - kPlacementBase), MarkHorizontal);
  } else if (page && row >= 17 && row <= 19 && column >= 59 && column <= 69) {
    Choose(s.VerticalPlacement, static_cast<int16_t>(row - kPlacementBase), MarkVertical);
  }
}

}  // namespace

void PrintSettingsDialog() {
  const Kept kept = KeepSettings();
  float width = PrintSettings.PrintWidth;
  if (PrintSettings.WidthInCentimetres == 1) width *= kCentimetresPerInch;
  int16_t x = 0, y = 0;
  DrawDialogue(PagePrinter() ? kWideRight : kRight, width, x, y);
  int16_t answer = 0;
  for (;;) {
    answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk || answer == toolkit::kAnswerCancel) break;
    if (answer != toolkit::kBodyClick) continue;  // command keys choose nothing here
    ActOnClick(x / Config.CellWidth, y / Config.CellHeight, width);
  }
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  if (answer != toolkit::kAnswerOk) {
    PutBack(kept);
    return;
  }
  PrintSettings.PrintWidth =
      PrintSettings.WidthInCentimetres == 1 ? width / kCentimetresPerInch : width;
}

}  // namespace output
