#include "frame/main_screen.h"

#include <string>

#include "base/basic_numbers.h"
#include "engine/engine_state.h"
#include "frame/option_rows.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "tools/side_panels.h"

namespace frame {

using state::Config;
using state::Run;

namespace {

constexpr int kMenuLabels1 = 170;
constexpr int kMenuLabels2 = 171;
constexpr int kExitLabel = 172;
constexpr int kRecordingLabel = 2;
constexpr int kRelativeLabel = 3;
constexpr int kAreaOptions = 4;
constexpr int kFileLabel = 5;
constexpr int kFontLabel = 36;
constexpr int kFontCommands = 37;
// The name stops before the item's commands: columns 10..22, for the font's title 10..42.
constexpr size_t kNameCells = 13;
constexpr size_t kTitleCells = 33;

int CommandText(int16_t item) {
  switch (item) {
    case 7: return 6;
    case 9: return 8;
    case 12: return 12;
    case 16: return 39;
    default: return 0;
  }
}

const std::string& CurrentFileName(int16_t item) {
  switch (item) {
    case 7: return Run.PictureName;
    case 9: return Run.ChartFileName;
    case 12: return Run.ScriptName;
    case 14: return Run.FontTitle;
    default: return Run.ViewListName;
  }
}

void ClearOptionRow() {
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteRepeated(1, 1, 32, 78);
}

void DrawSeparatingLines() {
  const int width = 80 * Config.CellWidth;
  const int top = Config.AreaTop - 1;
  const int bottom = Config.AreaBottom + 1;
  const int colour = Config.ShadeColour1;
  platform::DrawLine(0, top, width - 1, top, colour);
  platform::DrawLine(0, bottom, width - 1, bottom, colour);
  platform::DrawLine(Config.AreaLeft - 1, top, Config.AreaLeft - 1, bottom, colour);
  platform::DrawLine(Config.AreaRight + 1, top, Config.AreaRight + 1, bottom, colour);
}

}  // namespace

void ShowVersionRow() {
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteRepeated(1, 8, 32, 64);
  const double half = static_cast<double>(Run.VersionText.size()) / 2;
  platform::WriteText(1, base::Cint(40 - half), Run.VersionText);
  platform::SetColours(Config.CurrentColour, Config.BackColour);
}

void ShowRecordingRow() {
  ClearOptionRow();
  platform::WriteText(1, 8, state::DialogueText(kRecordingLabel));
  platform::WriteText(1, 41, state::DialogueText(kRelativeLabel));
  platform::SetColours(Config.CurrentColour, Config.BackColour);
}

void ShowOptionRow(int16_t item) {
  ClearOptionRow();
  if (item == 14) {
    platform::WriteText(1, 1, state::DialogueText(kFontLabel));
    platform::WriteText(1, 43, state::DialogueText(kFontCommands));
  } else {
    platform::WriteText(1, 1, state::DialogueText(kFileLabel));
    platform::WriteText(1, 23, state::DialogueText(CommandText(item)));
  }
  platform::SetColours(Config.MaxColour, Config.BackColour);
  const size_t cells = item == 14 ? kTitleCells : kNameCells;
  platform::WriteText(1, 10, CurrentFileName(item).substr(0, cells));
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  if (item == 12 && engine::Engine.RecordingOn == 1) toolkit::InvertCells(58, 1, 63, 2);
}

void ShowAreaOptionRow() {
  ClearOptionRow();
  platform::WriteText(1, 1, state::DialogueText(kAreaOptions));
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  if (Run.OptionField >= 1 && Run.OptionField <= 4) {
    const int16_t right = static_cast<int16_t>(20 * Run.OptionField);
    toolkit::InvertCells(static_cast<int16_t>(right - 19), 1, right == 80 ? 79 : right, 2);
  }
}

void DrawMainScreen(int16_t page) {
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(0, 1, state::DialogueText(kMenuLabels1));
  platform::WriteText(0, 41, state::DialogueText(kMenuLabels2));
  if (!HasOptionRow(Run.MenuItem)) ShowVersionRow();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(static_cast<int16_t>(Config.TextRows - 1), 2,
                      state::DialogueText(kExitLabel));
  DrawSeparatingLines();
  tools::DrawSidePanels();
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  if (page == 0 && Run.MenuItem != 0) toolkit::ToggleMenuItem(Run.MenuItem);
}

void ClearOutsideArea() {
  toolkit::HidePointer();
  const int right = 80 * Config.CellWidth - 1;
  platform::FillBox(0, 0, right, Config.AreaTop - 1, 0);
  platform::FillBox(0, Config.AreaTop, Config.AreaLeft - 1, Config.AreaBottom, 0);
  platform::FillBox(Config.AreaRight + 1, Config.AreaTop, right, Config.AreaBottom, 0);
  platform::DrawLine(0, Config.AreaBottom + 1, right, Config.AreaBottom + 1, 0);
}

}  // namespace frame
