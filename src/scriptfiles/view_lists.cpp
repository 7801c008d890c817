#include "scriptfiles/view_lists.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/basic_numbers.h"
#include "files/file_checks.h"
#include "output/picture_capture.h"
#include "output/picture_file.h"
#include "platform/devices/keyboard.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "scriptfiles/script_files.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/list_editor.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace scriptfiles {

ViewListState Views;

void ResetViewLists() { Views = ViewListState{}; }

namespace {

using state::Config;
using state::Run;

constexpr int16_t kViewItem = 16;
constexpr int kListTitle = 100;
constexpr int kTimingTitle = 101;
constexpr int kRunningPrompt = 110;
constexpr int32_t kSaveBytesPerName = 10;
constexpr int32_t kSaveBytesExtra = 2048;
constexpr int16_t kLongestPause = 60;
constexpr int16_t kTicksPerSecond = 18;

// The timing dialogue: its window, and the buttons in columns 57..63 of three rows each, one per
// choice; the seconds are edited inside their button.
constexpr int16_t kButtonLeft = 57;
constexpr int16_t kButtonRight = 63;
constexpr int16_t kKeyButtonRow = 8;
constexpr int16_t kRunOnButtonRow = 12;
constexpr int16_t kSecondsButtonRow = 16;
constexpr int16_t kSecondsRow = 17;
constexpr int16_t kSecondsColumn = 59;
constexpr int16_t kSecondsWidth = 2;
constexpr int16_t kMarkColumn = 60;
constexpr int16_t kNoChoice = -2;  // no button marked
constexpr char kMark = '\xFE';     // a small filled square

struct TimingText {
  int number;
  int16_t row;
  int16_t column;
};
constexpr TimingText kTimingTexts[] = {{102, 8, 15},  {103, 9, 18},  {104, 10, 18}, {105, 12, 15},
                                       {106, 13, 18}, {107, 16, 15}, {108, 17, 18}, {109, 18, 18}};

std::string EntryText(const std::string& line) {
  std::string text = line.substr(0, kViewNameLength);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void ShowDiskFailure(const std::string& name, int16_t dosStatus, int16_t& result) {
  result = files::DiskFailureMessage(dosStatus);
  toolkit::MessageBox(name, result);
}

// The chosen button is marked: the key and run-on choices by a square, the seconds choice by
// its value.
void ShowChoice(int16_t pause) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  const auto mark = [](bool chosen) { return std::string(1, chosen ? kMark : ' '); };
  platform::WriteText(kKeyButtonRow + 1, kMarkColumn, mark(pause == -1));
  platform::WriteText(kRunOnButtonRow + 1, kMarkColumn, mark(pause == 0));
  const bool seconds = pause >= 1 && pause <= kLongestPause;
  platform::WriteText(
      kSecondsRow, kSecondsColumn,
      seconds ? toolkit::FormatInt(pause, kSecondsWidth) : std::string(kSecondsWidth, ' '));
  platform::SetColours(Config.MessageColour, Config.BackColour);
}

void DrawTimingDialog(int16_t& x, int16_t& y) {
  toolkit::OpenWindow(13, 5, 66, 21, x, y);
  platform::SetColours(Config.MessageColour, Config.BackColour);
  const std::string& title = state::DialogueText(kTimingTitle);
  platform::WriteText(6, toolkit::CentredColumn(title), title);
  for (const TimingText& t : kTimingTexts) {
    platform::WriteText(t.row, t.column, state::DialogueText(t.number));
  }
  for (const int16_t top : {kKeyButtonRow, kRunOnButtonRow, kSecondsButtonRow}) {
    toolkit::DrawFrame(kButtonLeft, top, kButtonRight, static_cast<int16_t>(top + 2));
  }
}

// The picture of entry i, loaded for showing; false and result set when it could not be. A
// picture of no size loads nothing, so nothing else held in the buffers may be shown for it.
bool LoadEntry(size_t i, int16_t& result) {
  output::ReleasePictureBuffers();
  output::LoadPicture(Config.UserDirectory, Views.ViewList[i] + output::kPictureExtension, 0,
                      result);
  return result == 0;
}

// Waits before a picture. Returns false when Esc ends the show; back is set by Enter.
bool WaitBeforePicture(int16_t pause, bool& back) {
  back = false;
  if (pause == -1) {
    toolkit::SoundDone();
    for (;;) {
      int16_t ascii = 0, code = toolkit::kNoKey;
      toolkit::ReadKey(ascii, code);
      if (code == toolkit::kEscCode) return false;
      if (code == toolkit::kEnterCode) {
        back = true;
        return true;
      }
      if (ascii == ' ') return true;
    }
  }
  if (pause > 0) {
    int16_t ticks = static_cast<int16_t>(pause * kTicksPerSecond);
    toolkit::WaitTicks(ticks);
    return ticks != -1;
  }
  return true;
}

// Puts the loaded picture in the middle of the drawing area; a picture that starts left of or
// above the one before clears the area first, so no part of that one is left beside it.
void ShowLoadedPicture(int16_t& previousX, int16_t& previousY) {
  toolkit::HidePointer();
  const toolkit::SavedAreaSlot& buffers = output::PictureBuffers();
  const int height = buffers.upper.height + buffers.lower.height;
  const auto x = static_cast<int16_t>(
      Config.AreaLeft + (Config.AreaRight - buffers.upper.width - Config.AreaLeft) / 2);
  const auto y =
      static_cast<int16_t>(Config.AreaTop + (Config.AreaBottom - height - Config.AreaTop) / 2);
  if (x < previousX || y < previousY) {
    platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
  }
  previousX = x;
  previousY = y;
  platform::PutImage(x, y, buffers.upper, platform::PutAction::Replace);
  if (buffers.lower.height > 0) {
    platform::PutImage(x, y + toolkit::kRowsPerBuffer, buffers.lower, platform::PutAction::Replace);
  }
  output::ReleasePictureBuffers();
}

}  // namespace

void EditViewList() {
  int16_t count = ViewCapacity;
  toolkit::ListEditor(state::DialogueText(kListTitle), Views.ViewList, count,
                      static_cast<int16_t>(kViewNameLength), 22, 5, 57, 20);
}

void LoadViewList(const std::string& directory, const std::string& name, int16_t& result) {
  result = 0;
  files::CheckFileExists(directory, name, result);
  if (result != 0) return;
  for (std::string& entry : Views.ViewList) entry.clear();
  if (Run.MenuItem == kViewItem) toolkit::ShowBusyPointer();
  std::vector<std::string> lines;
  const int16_t status = ReadScriptFile(directory, name, lines);
  if (status != platform::kDosOk) return ShowDiskFailure(name, status, result);
  // Entry n holds line n of the file; an empty line leaves its entry empty.
  for (size_t n = 1; n <= lines.size() && n <= static_cast<size_t>(ViewCapacity); ++n) {
    Views.ViewList[n] = EntryText(lines[n - 1]);
  }
}

void SaveViewList(std::string& name, int16_t& result) {
  std::string contents;
  int32_t names = 0;
  for (size_t n = 1; n <= static_cast<size_t>(ViewCapacity); ++n) {
    if (Views.ViewList[n].empty()) continue;
    contents += Views.ViewList[n] + "\r\n";
    ++names;
  }
  files::PrepareSave(Config.UserDirectory, name, kViewListExtension,
                     kSaveBytesPerName * names + kSaveBytesExtra, result);
  if (result != 0) return;
  toolkit::ShowBusyPointer();
  const int16_t status =
      platform::WriteWholeFile(files::PathIn(Config.UserDirectory, name), contents);
  if (status != platform::kDosOk) ShowDiskFailure(name, status, result);
}

void ViewTimingDialog(int16_t& pause) {
  const int16_t started = pause;
  int16_t x = 0, y = 0;
  DrawTimingDialog(x, y);
  ShowChoice(pause);
  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk) return;
    if (answer == toolkit::kAnswerCancel) {
      pause = started;
      return;
    }
    if (answer != toolkit::kBodyClick) continue;  // command keys have no meaning here
    const int column = x / Config.CellWidth;
    const int row = y / Config.CellHeight;
    if (column < kButtonLeft || column > kButtonRight) {
      toolkit::SoundError();
      continue;
    }
    if (row >= kKeyButtonRow && row <= kKeyButtonRow + 2) {
      pause = -1;
    } else if (row >= kRunOnButtonRow && row <= kRunOnButtonRow + 2) {
      pause = 0;
    } else if (row >= kSecondsButtonRow && row <= kSecondsButtonRow + 2) {
      if (pause < 1 || pause > kLongestPause) pause = 0;
      ShowChoice(kNoChoice);  // the field shows what is being chosen
      platform::SetColours(Config.MaxColour, Config.BackColour);
      int16_t exitCode = 0;
      toolkit::IntegerField(kSecondsRow, kSecondsColumn, kSecondsWidth, pause, 1, kLongestPause,
                            exitCode);
    } else {
      toolkit::SoundError();
      continue;
    }
    ShowChoice(pause);
  }
}

void ShowViews(int16_t pause, int16_t& result) {
  result = 0;
  platform::FlushKeyboard();
  if (pause == 0) {
    toolkit::HidePointer();
    platform::SetColours(Config.MessageColour, Config.BackColour);
    platform::WriteRepeated(1, 1, 32, 78);
    const std::string& prompt = state::DialogueText(kRunningPrompt);
    platform::WriteText(1, toolkit::CentredColumn(prompt), prompt);
    platform::SetColours(Config.CurrentColour, Config.BackColour);
  } else if (Run.MenuItem == kViewItem) {
    toolkit::HidePointer();
    toolkit::ClearCells(0, 0, 79, static_cast<int16_t>(Config.TextRows - 1));
  }
  // A list without names has nothing to show, not even in a show that repeats.
  const auto named = [](const std::string& entry) { return !entry.empty(); };
  if (std::none_of(Views.ViewList.begin() + 1, Views.ViewList.end(), named)) return;

  const bool repeating = pause == 0 && Run.MenuItem == kViewItem;
  int16_t previousX = Config.AreaLeft, previousY = Config.AreaTop;
  bool waiting = true;
  for (int i = 1; i >= 1 && i <= ViewCapacity;) {
    int16_t ascii = 0, code = toolkit::kNoKey;
    toolkit::ReadKey(ascii, code);
    if (code == toolkit::kEscCode) {
      result = -1;
      return;
    }
    const auto entry = static_cast<size_t>(i);
    if (!Views.ViewList[entry].empty()) {
      if (!LoadEntry(entry, result)) return;
      bool back = false;
      if (waiting && !WaitBeforePicture(pause, back)) {
        output::ReleasePictureBuffers();
        result = -1;
        return;
      }
      if (back && i > 2) {
        // Enter: the picture before the one on the screen, at once.
        output::ReleasePictureBuffers();
        i -= 3;
        waiting = false;
      } else {
        ShowLoadedPicture(previousX, previousY);
        waiting = true;
      }
    }
    i = repeating && i == ViewCapacity ? 1 : i + 1;
  }
}

void PlaySlideShow(const std::string& listField, int16_t pauseField, std::string& listName,
                   int16_t& result) {
  result = 0;
  std::string name = listField;
  for (char& character : name) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  name += kViewListExtension;
  if (name != listName) {
    LoadViewList(Config.UserDirectory, name, result);
    if (result != 0) {
      result = state::kViewListUnreadable;
      return;
    }
    listName = name;
  }
  const int16_t pause = pauseField < 0 || pauseField > kLongestPause ? int16_t{1} : pauseField;
  ShowViews(pause, result);
  if (result > 0) result = state::kSlideShowFailed;
}

}  // namespace scriptfiles
