// The main loop hands each event to the loop of the selected item. GetInput handles what belongs
// to the whole screen (the menu bar, the side panels, F1, Ctrl+F1, F10 and the exit box) and
// returns the rest to the item loop that called it; without an item the dispatcher takes over.
// An item loop runs until GetInput reports another item (or asks for the dispatcher), so each
// path of the menu is a return to RunMainMenu, which runs the dispatcher again.

#include "frame/main_loop.h"

#include <string>

#include "charts/chart_drawing.h"
#include "charts/chart_editor.h"
#include "charts/chart_settings.h"
#include "charts/chart_statistics.h"
#include "charts/chart_table.h"
#include "engine/command_recorder.h"
#include "engine/engine_state.h"
#include "engine/screen_drawing.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "engine/script_text_editor.h"
#include "files/file_selector.h"
#include "fonts/font_editor.h"
#include "fonts/font_files.h"
#include "fonts/text_tool.h"
#include "frame/main_screen.h"
#include "frame/option_rows.h"
#include "output/device_output.h"
#include "output/picture_file.h"
#include "output/print_settings.h"
#include "output/raster_print.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "scriptfiles/script_files.h"
#include "scriptfiles/view_lists.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"
#include "tools/area_operations.h"
#include "tools/dos_shell.h"
#include "tools/drawing_tools.h"
#include "tools/help_viewer.h"
#include "tools/settings_screen.h"
#include "tools/side_panels.h"

namespace frame {

using state::Config;
using state::Run;

MainLoopState MainLoop;

void ResetMainLoop() { MainLoop = MainLoopState{}; }

void TellDocument() {
  const bool unsaved =
      engine::ScriptUnsaved() || fonts::FontUnsaved(Run.FontTitle) || charts::ChartTableUnsaved();
  const int16_t mark = unsaved ? 1 : 0;
  if (mark == MainLoop.ToldUnsaved && Run.ScriptName == MainLoop.ToldName) return;
  MainLoop.ToldName = Run.ScriptName;
  MainLoop.ToldUnsaved = mark;
  if (platform::HostAttached()) {
    platform::CurrentHost().GetDisplay().SetDocument(Run.ScriptName, unsaved);
  }
}

namespace {

enum class Next { Caller, Dispatcher };

constexpr int16_t kSnapshotSlot = 2;
constexpr int kPicturesTitle = 7;
constexpr int kScriptsTitle = 13;
constexpr int kChartsTitle = 9;
constexpr int kFontsTitle = 38;
constexpr int kViewListsTitle = 40;
constexpr int kNothingRecordedTitle = 205;
constexpr int kNothingRecordedQuestion = 206;

bool SnapshotHeld() { return toolkit::Screen.Slots[kSnapshotSlot].upper.Whole(); }

void ReleaseSnapshot() { toolkit::ReleaseArea(kSnapshotSlot); }

void TakeSnapshot() {
  toolkit::SaveArea(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom,
                    kSnapshotSlot);
}

// A tool drew in the drawing area.
void MarkDrawn() { engine::Engine.DrawnSinceNew = 1; }

const std::string& ScriptDirectory() {
  return Run.ScriptDirectory.empty() ? Config.UserDirectory : Run.ScriptDirectory;
}

int16_t NextItem(int16_t item, int16_t code) {
  const bool back = code == toolkit::kLeftCode || code == toolkit::kCtrlLeftCode;
  if (back) return item <= 1 ? 16 : item - 1;
  return item >= 16 ? 1 : item + 1;
}

// Left or Right moves the highlight; Ctrl+Left and Ctrl+Right typed while it waits move it
// further. The first other key, or a Shift, Ctrl or Alt key held alone, ends the choice.
void ChooseItemByKeys() {
  Run.PreviousItem = Run.MenuItem;
  int16_t code = Run.KeyCode;
  for (;;) {
    if (code != toolkit::kNoKey) {
      toolkit::ToggleMenuItem(Run.MenuItem);
      Run.MenuItem = NextItem(Run.MenuItem, code);
      toolkit::ToggleMenuItem(Run.MenuItem);
    }
    int16_t ascii = 0;
    toolkit::ReadKey(ascii, code);
    const bool ctrlArrow = code == toolkit::kCtrlLeftCode || code == toolkit::kCtrlRightCode;
    if (code != toolkit::kNoKey && !ctrlArrow) break;
  }
  Run.KeyCode = code;
}

// The exit question. Yes ends the program; no goes back to the item that was active.
void AskExit() {
  int16_t answer = 0;
  toolkit::ConfirmQuestion(answer);
  if (answer != toolkit::kAnswerCancel) state::EndProgram();
  ReleaseSnapshot();
  if (Run.PreviousItem == 10 || Run.PreviousItem == 13 || Run.PreviousItem == 15) {
    Run.PreviousItem = 0;
  }
}

Next GetInput() {
  for (;;) {
    TellDocument();
    toolkit::ShowPointer(Run.PointerX, Run.PointerY);
    toolkit::WaitEvent(Run.PointerX, Run.PointerY, 0, Run.KeyCode);
    const int16_t code = Run.KeyCode;
    const bool click = code <= toolkit::kEnterCode;
    if ((Run.PointerX < Config.AreaLeft && Run.PointerY > 24 * Config.PanelSlot && click) ||
        code == toolkit::kF10Code) {
      AskExit();
      return Next::Dispatcher;
    }
    if (code == toolkit::kCtrlF1Code) {
      tools::DosShell();
      if (Run.MenuItem > 0) break;
      continue;
    }
    if (code == toolkit::kF1Code) {
      int16_t topic = Run.MenuItem == 0 ? 1 : static_cast<int16_t>(Run.MenuItem + 3);
      tools::HelpViewer(topic);
      continue;
    }
    if (click) {
      if (Run.PointerY < Config.CellHeight) {
        toolkit::ToggleMenuItem(Run.MenuItem);
        Run.PreviousItem = Run.MenuItem;
        int16_t item = 1;
        while (item < 16 && 5 * Config.CellWidth * item < Run.PointerX) ++item;
        Run.MenuItem = item;
        toolkit::ToggleMenuItem(Run.MenuItem);
        break;
      }
      if (Run.PointerY > Config.AreaTop && Run.PointerX < Config.AreaLeft) {
        tools::LeftPanelClick(Run.PointerX, Run.PointerY);
        continue;
      }
      if (Run.PointerY > Config.AreaTop && Run.PointerX > Config.AreaRight) {
        tools::RightPanelClick(Run.PointerX, Run.PointerY);
        continue;
      }
      break;
    }
    if (code == toolkit::kLeftCode || code == toolkit::kRightCode ||
        code == toolkit::kCtrlLeftCode || code == toolkit::kCtrlRightCode) {
      ChooseItemByKeys();
      // The new item starts without acting on the key that ended the choice, even when the
      // choice came back to the item that was active.
      return Next::Dispatcher;
    }
    break;
  }
  return Run.PreviousItem != 0 ? Next::Caller : Next::Dispatcher;
}

// One event for item k's loop: false when the loop must give way to the dispatcher.
bool NextEvent(int16_t item) {
  Run.PreviousItem = Run.MenuItem;
  if (GetInput() == Next::Dispatcher) return false;
  return Run.MenuItem == item;
}

void ClampedClick(int16_t& x, int16_t& y) {
  x = Run.PointerX;
  y = Run.PointerY;
  toolkit::ClampToArea(x, y);
  Run.PointerX = x;
  Run.PointerY = y;
}

void QuarterArcLoop() {
  while (NextEvent(1)) {
    int16_t x1 = 0, y1 = 0;
    ClampedClick(x1, y1);
    int16_t x2 = 0, y2 = 0;
    toolkit::DragRectangle(x1, y1, x2, y2);
    // The corners come back ordered: put the start of the drag first again.
    if (Run.PointerX == x2) std::swap(x1, x2);
    if (Run.PointerY == y2) std::swap(y1, y2);
    Run.PointerX = x2;
    Run.PointerY = y2;
    toolkit::HidePointer();
    engine::DrawQuarterArc(x1, y1, x2, y2, Config.CurrentColour);
  }
}

void ToolLoop(int16_t item) {
  while (NextEvent(item)) {
    int16_t x = 0, y = 0;
    ClampedClick(x, y);
    switch (item) {
      case 2: tools::RectangleTool(x, y); break;
      case 3: tools::BrushTool(x, y); break;
      case 11: tools::LineTool(x, y); break;
      default: break;
    }
    MarkDrawn();
    Run.PointerX = x;
    Run.PointerY = y;
  }
}

void EllipseLoop() {
  int16_t points[6] = {};
  int16_t taken = 0;
  while (NextEvent(4)) {
    ClampedClick(points[2 * taken], points[2 * taken + 1]);
    if (++taken < 3) continue;
    tools::EllipseTool(points[0], points[1], points[2], points[3], points[4], points[5]);
    MarkDrawn();
    Run.PointerX = points[0];
    Run.PointerY = points[1];
    taken = 0;
  }
}

void EraserLoop() {
  while (NextEvent(5)) {
    tools::EraserTool(Run.PointerX, Run.PointerY);
    MarkDrawn();
  }
}

void PaintLoop() {
  while (NextEvent(8)) {
    int16_t x = 0, y = 0;
    ClampedClick(x, y);
    toolkit::HidePointer();
    platform::SetViewport(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom);
    int16_t pattern = tools::Choices.CurrentPattern;
    engine::PaintArea(x, y, pattern, Config.CurrentColour);
    platform::ResetViewport();
    MarkDrawn();
  }
}

// Item 6: four fields of 20 columns; an area click runs the chosen operation.
void AreaOperationsLoop() {
  for (;;) {
    ShowAreaOptionRow();
    if (!NextEvent(6)) return;
    const int16_t code = Run.KeyCode;
    if (code <= toolkit::kEnterCode && Run.PointerY < Config.CellHeight) {
      toolkit::SoundError();
    } else if (code <= toolkit::kEnterCode && Run.PointerY < Config.AreaTop) {
      Run.OptionField = static_cast<int16_t>(Run.PointerX / (20 * Config.CellWidth) + 1);
    } else if (code >= toolkit::kShiftF1Code && code <= toolkit::kShiftF1Code + 3) {
      Run.OptionField = static_cast<int16_t>(code - 200);
    } else if (code <= toolkit::kEnterCode) {
      int16_t x = 0, y = 0;
      ClampedClick(x, y);
      if (Run.OptionField == 0) {
        toolkit::SoundError();
        continue;
      }
      tools::AreaTool(x, y);
      MarkDrawn();
      Run.PointerX = x;
      Run.PointerY = y;
    }
  }
}

void PlayOnScreen() {
  ClearOutsideArea();
  engine::StopRecording(engine::Engine.RecordingOn);
  platform::SetViewport(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom);
  engine::PlayScript(engine::kPlayOnScreen, ScriptDirectory(), Run.ViewListName, Run.ChartFileName,
                     Run.FontName, Run.FontTitle, Run.CharacterWidth);
  platform::ResetViewport();
  DrawMainScreen(0);
}

// Item 12, field 1: a script chosen in the selector replaces the drawing.
void OpenScript() {
  std::string directory = Config.UserDirectory;
  std::string name = Run.ScriptName;
  int16_t result = 0;
  files::SelectFile(directory, name, "OBY", state::DialogueText(kScriptsTitle), result);
  if (result != 1 || name.empty()) return;
  Run.ScriptName = name;
  Run.ScriptDirectory = directory;
  scriptfiles::LoadScript(directory, name, result);
  engine::StopRecording(engine::Engine.RecordingOn);
}

// Whether the script holds no more than its prologue.
bool OnlyPrologue() {
  for (size_t slot = engine::kPrologueLines + 1; slot <= engine::kScriptSlots; ++slot) {
    if (!engine::Engine.DrawingScript[slot].empty()) return false;
  }
  return true;
}

// A drawing made while recording was off is not in the script: the user is told so before a
// save that would keep only the prologue, and may save it all the same (answer 1).
bool EmptySaveConfirmed() {
  if (engine::Engine.DrawnSinceNew == 0 || !OnlyPrologue()) return true;
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(17, 8, 62, 14, x, y);
  for (const auto& [row, number] :
       {std::pair{9, kNothingRecordedTitle}, std::pair{11, kNothingRecordedQuestion}}) {
    const std::string& text = state::DialogueText(number);
    platform::WriteText(static_cast<int16_t>(row), toolkit::CentredColumn(text), text);
  }
  int16_t answer = 0;
  toolkit::WaitAnswer(x, y, answer);
  return answer == toolkit::kAnswerOk;
}

// The operations that save under a name asked for: the item's current name becomes the one
// saved under only when the save worked, so a refused or failed save shows the old name.
template <typename Save>
bool SaveUnderName(std::string& currentName, Save save) {
  std::string name = currentName;
  int16_t result = 0;
  save(name, result);
  if (result != 0) return false;
  currentName = name;
  return true;
}

// Item 12, field 8: the drawing is saved in UserDirectory under a name asked for.
void SaveDrawing() {
  if (!EmptySaveConfirmed()) return;
  if (SaveUnderName(Run.ScriptName, scriptfiles::SaveScript)) {
    Run.ScriptDirectory = Config.UserDirectory;
  }
}

// Item 12, field 7: the drawing played on the current vector device.
void PlayOnDevice() {
  engine::StopRecording(engine::Engine.RecordingOn);
  engine::PlayScript(engine::kPlayOnDevice, ScriptDirectory(), Run.ViewListName, Run.ChartFileName,
                     Run.FontName, Run.FontTitle, Run.CharacterWidth);
}

// The operations of item 12's fields.
void RunScriptField(int16_t field) {
  switch (field) {
    case 1: OpenScript(); break;
    case 3: output::SelectDeviceDriver(output::kVectorDriver); break;
    case 7: PlayOnDevice(); break;
    case 2: {
      engine::NewDrawing(Run.ScriptName, engine::Engine.RecordingOn);
      break;
    }
    case 4: PlayOnScreen(); break;
    case 5:
      engine::StopRecording(engine::Engine.RecordingOn);
      engine::EditScriptText();
      break;
    case 6: engine::ToggleRecording(engine::Engine.RecordingOn); break;
    case 8: SaveDrawing(); break;
    default: break;
  }
}

// Item 7, field 1 only chooses the current picture; nothing is loaded.
void ChoosePicture() {
  std::string directory = Config.UserDirectory;
  std::string name = Run.PictureName;
  int16_t result = 0;
  files::SelectFile(directory, name, "MSP", state::DialogueText(kPicturesTitle), result);
  if (result != 1) return;
  Run.PictureName = name;
  Run.PictureDirectory = directory;
}

// Item 7's fields.
void RunPictureField(int16_t field) {
  int16_t result = 0;
  switch (field) {
    case 1: ChoosePicture(); break;
    case 2: output::SelectDeviceDriver(output::kRasterDriver); break;
    case 3:
      output::LoadPicture(Run.PictureDirectory, Run.PictureName, 0, result);
      if (result > 0) Run.PictureName.clear();  // not after Esc
      break;
    case 4: output::PrintSettingsDialog(); break;
    case 5: output::PrintPicture(Run.PictureDirectory, Run.PictureName); break;
    case 6:
      if (SaveUnderName(Run.PictureName, output::SavePicture)) {
        Run.PictureDirectory = Config.UserDirectory;
      }
      break;
    default: break;
  }
}

// The undo snapshot and the windows of the font selector and editor cannot share slot 2; the EGA
// screen keeps its windows on page 1 and needs no release.
template <typename Operation>
void WithoutSnapshot(Operation operation) {
  const bool release = Config.AdapterKind != 4;
  if (release) ReleaseSnapshot();
  operation();
  if (release) TakeSnapshot();
}

void ForgetPendingText() { MainLoop.Pending = PendingText{}; }

void RecordPendingText() {
  const PendingText& p = MainLoop.Pending;
  if (!p.text.empty()) fonts::RecordPendingText(p.text, p.x, p.y, p.colour, p.size);
  ForgetPendingText();
}

// Item 14's fields.
void RunFontField(int16_t field) {
  int16_t result = 0;
  switch (field) {
    case 1:
      WithoutSnapshot([&] {
        std::string directory, name = Run.FontName;
        files::SelectFile(directory, name, "FON", state::DialogueText(kFontsTitle), result);
        if (result != 1 || name.empty()) return;
        Run.FontName = name;
        fonts::LoadFont(directory, name, Run.FontTitle, Run.CharacterWidth, result);
        if (result != 0) Run.FontName.clear();
        ForgetPendingText();
      });
      break;
    case 2:
      // Changed glyphs could no longer take back the pending text by drawing it again.
      RecordPendingText();
      WithoutSnapshot([] { fonts::FontEditor(Run.FontTitle, Run.CharacterWidth); });
      break;
    case 3:
      SaveUnderName(Run.FontName, [](std::string& name, int16_t& saved) {
        fonts::SaveFont(name, Run.FontTitle, saved);
      });
      break;
    case 4: fonts::TextSizeDialog(Run.CharacterWidth); break;
    default: break;
  }
}

// Item 9's fields.
void RunChartField(int16_t field) {
  int16_t result = 0;
  switch (field) {
    case 1: {
      std::string directory = Config.UserDirectory, name = Run.ChartFileName;
      files::SelectFile(directory, name, "*", state::DialogueText(kChartsTitle), result);
      if (result != 1 || name.empty()) return;
      Run.ChartFileName = name;
      charts::LoadChartTable(directory, name, result);
      if (result != 0) Run.ChartFileName.clear();
      break;
    }
    case 2: charts::NewChartTable(Run.ChartFileName); break;
    case 3: charts::DrawChart(-1, -1, Run.CharacterWidth, result); break;
    case 4: charts::EditChartTable(); break;
    case 5: charts::ChartSettingsDialog(); break;
    case 6: SaveUnderName(Run.ChartFileName, charts::SaveChartTable); break;
    case 7: charts::ShowChartStatistics(Run.CharacterWidth); break;
    default: break;
  }
}

// Item 16's fields.
void RunViewField(int16_t field) {
  int16_t result = 0;
  switch (field) {
    case 1: {
      std::string directory = Config.UserDirectory, name = Run.ViewListName;
      files::SelectFile(directory, name, "VW", state::DialogueText(kViewListsTitle), result);
      if (result != 1 || name.empty()) return;
      Run.ViewListName = name;
      scriptfiles::LoadViewList(directory, name, result);
      break;
    }
    case 2: scriptfiles::EditViewList(); break;
    case 3: scriptfiles::ViewTimingDialog(Run.ViewPause); break;
    case 4: SaveUnderName(Run.ViewListName, scriptfiles::SaveViewList); break;
    case 5:
      scriptfiles::ShowViews(Run.ViewPause, result);
      DrawMainScreen(0);
      break;
    default: break;
  }
}

// Items 7, 9, 12, 14 and 16: the option row, redrawn on every pass, chooses a field.
void OptionRowLoop(int16_t item) {
  for (;;) {
    ShowOptionRow(item);
    if (!NextEvent(item)) {
      if (item == 14) RecordPendingText();
      return;
    }
    const int16_t code = Run.KeyCode;
    int16_t field = 0;
    if (code <= toolkit::kEnterCode && Run.PointerY < Config.CellHeight) {
      toolkit::SoundError();
      continue;
    }
    if (code <= toolkit::kEnterCode && Run.PointerY >= Config.AreaTop) {
      if (item != 14) {
        toolkit::SoundError();
        continue;
      }
      int16_t x = 0, y = 0;
      ClampedClick(x, y);
      PendingText& p = MainLoop.Pending;
      fonts::TextTool(x, y, p.text, p.x, p.y, p.colour, p.size);
      MarkDrawn();
      continue;
    }
    if (code >= toolkit::kShiftF1Code && code < toolkit::kShiftF1Code + OptionFieldCount(item)) {
      field = static_cast<int16_t>(code - 200);
    } else if (code <= toolkit::kEnterCode) {
      field = OptionFieldAt(item, Run.PointerX, Config.CellWidth);
    }
    if (field == 0) continue;
    int16_t left = 0, right = 0;
    if (OptionFieldCells(item, field, left, right)) toolkit::InvertCells(left, 1, right, 2);
    switch (item) {
      case 7: RunPictureField(field); break;
      case 9: RunChartField(field); break;
      case 12: RunScriptField(field); break;
      case 14: RunFontField(field); break;
      case 16: RunViewField(field); break;
      default: break;
    }
  }
}

// Items 10, 13 and 15 run once and give the menu back to the item that was active before.
void ReturnToPreviousItem() {
  toolkit::ToggleMenuItem(Run.MenuItem);
  if (Run.PreviousItem == 0) {
    Run.MenuItem = 0;
    return;
  }
  std::swap(Run.MenuItem, Run.PreviousItem);
  toolkit::ToggleMenuItem(Run.MenuItem);
}

void Undo() {
  if (IsDrawingItem(Run.PreviousItem) && SnapshotHeld()) {
    toolkit::RestoreArea(kSnapshotSlot);
    engine::TruncateScript(Run.UndoLineCount);
  }
  ReturnToPreviousItem();
}

int16_t CursorShapeFor(int16_t item) {
  if (item == 3 || item == 8 || item == 10) return 3;
  if (item == 7 || item == 9 || item == 12 || item >= 14) return 1;
  return 5;
}

// Prepares the item in MenuItem; false when there is none and GetInput takes over.
bool Dispatch() {
  const int16_t item = Run.MenuItem;
  Run.AreaCursorShape = CursorShapeFor(item);
  toolkit::HidePointer();
  if (IsDrawingItem(item)) {
    ReleaseSnapshot();
    TakeSnapshot();
    engine::GetRecordCursor(Run.UndoLineCount);
  } else if (item != 15) {
    ReleaseSnapshot();
  }
  if (item == 0) return false;
  if (item != Run.PreviousItem) {
    const bool coordinates = item == 1 || item == 2 || item == 4 || item == 8 || item == 11;
    if (coordinates && engine::Engine.RecordingOn == 1) {
      ShowRecordingRow();
    } else if (!HasOptionRow(item)) {
      toolkit::HidePointer();
      platform::SetColours(Config.MessageColour, Config.BackColour);
      platform::WriteRepeated(1, 1, 32, 78);
      ShowVersionRow();
    }
  }
  return true;
}

void RunItem(int16_t item) {
  switch (item) {
    case 1: QuarterArcLoop(); break;
    case 2:
    case 3:
    case 11: ToolLoop(item); break;
    case 4: EllipseLoop(); break;
    case 5: EraserLoop(); break;
    case 6: AreaOperationsLoop(); break;
    case 8: PaintLoop(); break;
    case 14:
      MainLoop.Pending = PendingText{"", Run.PointerX, Run.PointerY, Config.CurrentColour, 1};
      OptionRowLoop(item);
      break;
    case 7:
    case 9:
    case 12:
    case 16: OptionRowLoop(item); break;
    case 10: {
      int16_t topic = Run.PreviousItem == 0 ? 1 : 0;
      tools::HelpViewer(topic);
      ReturnToPreviousItem();
      break;
    }
    case 13:
      tools::SettingsScreen();
      ReturnToPreviousItem();
      break;
    case 15: Undo(); break;
    default: break;
  }
}

}  // namespace

void RunMainMenu() {
  Run.MenuItem = 0;
  Run.PreviousItem = 0;
  for (;;) {
    if (Dispatch()) {
      RunItem(Run.MenuItem);
      continue;
    }
    Run.PreviousItem = 0;
    GetInput();
  }
}

}  // namespace frame
