#include "files/file_selector.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "base/basic_numbers.h"
#include "files/file_checks.h"
#include "platform/devices/clock.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_search.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace files {

namespace {

using state::Config;
using state::Run;

// The window in text cells: rows 3 to 23; the list on rows 6 to 20, the buttons on row 22.
constexpr int16_t kTop = 3;
constexpr int16_t kBottom = 23;
constexpr int16_t kFirstRow = kTop + 3;
constexpr int16_t kLastRow = kBottom - 3;
constexpr int16_t kRows = kLastRow - kFirstRow + 1;
constexpr int16_t kPageStep = 14;

constexpr int32_t kFewestEntries = 50;
// Entries are counted in 16 bits, whatever the string space.
constexpr int32_t kMostEntries = 32000;
constexpr int16_t kSelectorShape = 3;
// A held button on a scroll arrow waits this many ticks before the move repeats, so that a
// click moves one entry.
constexpr int16_t kRepeatDelay = 4;

constexpr int kCancelText = 175;
constexpr int kConfirmText = 176;
constexpr int kFilesText = 179;
constexpr int kBytesText = 180;
constexpr int kFreeText = 181;
constexpr int kFreeLabelText = 190;

constexpr int16_t kUpArrow = 24;
constexpr int16_t kDownArrow = 25;
constexpr int16_t kBarCharacter = 219;

// Columns of a directory line, from 0.
constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionColumn = 10;
constexpr size_t kExtensionLength = 3;
constexpr size_t kSizeColumn = 15;
constexpr size_t kSizeLength = 7;
constexpr const char* kDirectoryMark = "<DIR>";
// A driver's entry: the name part of its directory line, then characters 6 to 45 of the
// driver's second line, its title.
constexpr size_t kDriverNameLength = 15;
constexpr size_t kTitleColumn = 5;
constexpr size_t kTitleLength = 40;

struct Selector {
  std::string directory;
  std::string extension;  // as the caller gave it, for the title
  std::string filter;     // the same in capitals, for the comparisons
  std::string title;
  int16_t left = 0, right = 0;
  int16_t listWidth = 0;
  int16_t middle = 0;  // the column between the buttons
  int32_t capacity = 0;
  // Index 0 unused; the drive entries, the directory's entries, the summary line.
  std::vector<std::string> entries;
  int16_t last = 0;  // the last entry that can be highlighted; the summary follows it
  int16_t top = 1;
  int16_t cursor = 0;
  bool highlighted = false;
  bool onPageOne = false;
};

std::string Capitals(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return text;
}

std::string Lower(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  }
  return text;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Columns(const std::string& text, size_t column, size_t length) {
  return column < text.size() ? text.substr(column, length) : std::string();
}

bool IsDriveEntry(const std::string& entry) { return entry.rfind("[-", 0) == 0; }
bool IsDirectoryEntry(const std::string& entry) {
  return Columns(entry, kSizeColumn, 5) == kDirectoryMark;
}

const std::string& Entry(const Selector& s, int index) {
  return s.entries[static_cast<size_t>(index)];
}
int16_t Highlighted(const Selector& s) { return static_cast<int16_t>(s.top + s.cursor); }

// --- The screen ---

void ClearDrawingArea() {
  platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
}

// The 640 x 350 screen has a second page with the main screen on it: the selector takes it
// instead of saving what it covers.
void PrepareScreen(Selector& s) {
  s.onPageOne = Config.AdapterKind == 4;
  if (s.onPageOne) {
    platform::SelectPage(1);
    platform::SelectGraphicsPages(1, 1);
    toolkit::LoadPalette();
    ClearDrawingArea();
  } else {
    const int16_t cw = Config.CellWidth, ch = Config.CellHeight;
    toolkit::SaveArea(static_cast<int16_t>(s.left * cw), static_cast<int16_t>(kTop * ch),
                      static_cast<int16_t>((s.right + 1) * cw - 1),
                      static_cast<int16_t>((kBottom + 1) * ch - 1), 0);
  }
}

void RestoreScreen(const Selector& s) {
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  toolkit::HidePointer();
  if (s.onPageOne) {
    ClearDrawingArea();
    platform::SelectPage(0);
    platform::SelectGraphicsPages(0, 0);
    toolkit::LoadPalette();
  } else {
    toolkit::RestoreArea(0);
  }
}

// text centred in the columns first..last of a row.
void WriteCentred(int16_t row, int first, int last, const std::string& text) {
  const int room = last - first + 1;
  const int column = first + std::max(0, (room - static_cast<int>(text.size())) / 2);
  platform::WriteText(row, static_cast<int16_t>(column), text.substr(0, static_cast<size_t>(room)));
}

void DrawWindow(const Selector& s) {
  toolkit::ClearCells(s.left, kTop, s.right, kBottom);
  platform::SetColours(Config.ShadeColour2, Config.BackColour);
  toolkit::DrawFrame(s.left, kTop, s.right, kBottom);
  toolkit::DrawRule(s.left, kTop + 2, s.right);
  toolkit::DrawRule(s.left, kBottom - 2, s.right);
  toolkit::DrawColumnRule(static_cast<int16_t>(s.right - 2), kTop + 2, kBottom - 2);
  toolkit::DrawColumnRule(s.middle, kBottom - 2, kBottom);
  platform::SetColours(Config.MessageColour, Config.BackColour);
  WriteCentred(kBottom - 1, s.left + 1, s.middle - 1, state::DialogueText(kCancelText));
  WriteCentred(kBottom - 1, s.middle + 1, s.right - 1, state::DialogueText(kConfirmText));
  const auto scroll = static_cast<int16_t>(s.right - 1);
  platform::WriteRepeated(kFirstRow, scroll, kUpArrow, 1);
  for (int16_t row = kFirstRow + 1; row < kLastRow; ++row) {
    platform::WriteRepeated(row, scroll, kBarCharacter, 1);
  }
  platform::WriteRepeated(kLastRow, scroll, kDownArrow, 1);
}

// The highlight bar is a toggle: it goes off before rows are redrawn and on again after.
void ToggleHighlight(Selector& s) {
  const auto row = static_cast<int16_t>(kFirstRow + s.cursor);
  toolkit::InvertCells(static_cast<int16_t>(s.left + 1), row, static_cast<int16_t>(s.right - 2),
                       static_cast<int16_t>(row + 1));
  s.highlighted = !s.highlighted;
}

void HighlightOff(Selector& s) {
  if (s.highlighted) ToggleHighlight(s);
}

void HighlightOn(Selector& s) {
  if (!s.highlighted && s.last >= 1) ToggleHighlight(s);
}

void ShowRows(Selector& s) {
  HighlightOff(s);
  platform::SetColours(Config.MaxColour, Config.BackColour);
  const auto width = static_cast<size_t>(s.listWidth - 2);
  for (int16_t i = 0; i < kRows; ++i) {
    const int index = s.top + i;
    std::string text =
        index < static_cast<int>(s.entries.size()) ? Entry(s, index).substr(0, width) : "";
    text.resize(width, ' ');
    platform::WriteText(static_cast<int16_t>(kFirstRow + i), static_cast<int16_t>(s.left + 2),
                        text);
  }
  HighlightOn(s);
}

void ShowTitle(const Selector& s) {
  toolkit::ClearCells(static_cast<int16_t>(s.left + 1), kTop + 1, static_cast<int16_t>(s.right - 1),
                      kTop + 1);
  std::string text = s.title + " [" + files::PathIn(s.directory, "*.") + s.extension + "]";
  const auto width = static_cast<size_t>(s.listWidth);
  if (text.size() > width) text.erase(0, text.size() - width);
  platform::SetColours(Config.MessageColour, Config.BackColour);
  WriteCentred(kTop + 1, s.left + 2, s.left + 1 + s.listWidth, text);
}

// --- The list ---

// A driver file's entry: its name and its title line. A file too short to have a title, or one
// that cannot be read, is listed with its name alone.
std::string DriverEntry(const Selector& s, const std::string& line, const std::string& fileName) {
  std::string contents;
  std::string title;
  if (platform::ReadWholeFile(files::PathIn(s.directory, fileName), contents) == platform::kDosOk) {
    size_t start = contents.find('\n');
    if (start != std::string::npos) {
      ++start;
      const size_t end =
          contents.find_first_of(std::string("\r\n") + platform::kEndOfFileMark, start);
      title = Columns(contents.substr(start, end == std::string::npos ? end : end - start),
                      kTitleColumn, kTitleLength);
    }
  }
  return Lower(line.substr(0, kDriverNameLength)) + title;
}

// The entry a directory line gives, or none when the filter leaves it out. bytes: its size.
bool ListedEntry(const Selector& s, const std::string& line, std::string& entry, int64_t& bytes) {
  const std::string base = Trimmed(line.substr(0, kBaseLength));
  if (base.empty()) return false;  // the directory itself, "."
  const std::string extension = Trimmed(Columns(line, kExtensionColumn, kExtensionLength));
  const bool directory = IsDirectoryEntry(line);
  if (s.filter != "*" && extension != s.filter && !directory) return false;
  bytes = 0;
  if (directory) {
    entry = line;
    return true;
  }
  const std::string size = Columns(line, kSizeColumn, kSizeLength);
  for (const char digit : size) {
    if (std::isdigit(static_cast<unsigned char>(digit))) bytes = 10 * bytes + (digit - '0');
  }
  const bool driver = (s.filter == "RDV" || s.filter == "VDV") && extension == s.filter;
  entry = driver ? DriverEntry(s, line, base + "." + extension) : Lower(line);
  return true;
}

// Repeated passes over neighbouring pairs, in plain character order: ".." first, then the
// sub-directories in capitals, then the files in lower case.
void SortEntries(std::vector<std::string>& entries, size_t first) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = first; i + 1 < entries.size(); ++i) {
      if (entries[i].compare(entries[i + 1]) > 0) {
        std::swap(entries[i], entries[i + 1]);
        swapped = true;
      }
    }
  }
}

void BuildList(Selector& s) {
  HighlightOff(s);
  s.entries.assign(1, std::string());
  ShowTitle(s);
  toolkit::ClearCells(static_cast<int16_t>(s.left + 1), kFirstRow,
                      static_cast<int16_t>(s.right - 3), kLastRow);
  for (int16_t i = 0; i < Checks.DriveCount && i < kMostDrives; ++i) {
    s.entries.push_back(Checks.DriveList[static_cast<size_t>(i)]);
  }
  const size_t firstFound = s.entries.size();

  // Listing only reads: a write-protected disk can be listed.
  int16_t status = 0;
  Checks.ReadOnly = 1;
  CheckDrive(s.directory, status);
  Checks.ReadOnly = 0;
  int64_t totalBytes = 0;
  int32_t freeBytes = 0;
  if (status == 0) {
    FreeSpace(s.directory, freeBytes);
    std::string line = files::PathIn(s.directory, "*.*");
    line.resize(46, '\0');
    int16_t found = 0;
    platform::FindFirst(line, found);
    // One place stays for the summary.
    while (found == platform::kDosOk && static_cast<int32_t>(s.entries.size()) < s.capacity) {
      std::string entry;
      int64_t bytes = 0;
      if (ListedEntry(s, line.substr(0, platform::kDirectoryLineLength), entry, bytes)) {
        s.entries.push_back(entry);
        totalBytes += bytes;
      }
      platform::FindNext(line, found);
    }
  }
  SortEntries(s.entries, firstFound);
  s.last = static_cast<int16_t>(s.entries.size() - 1);

  std::string summary = std::to_string(s.entries.size() - firstFound) + " " +
                        state::DialogueText(kFilesText) + ", " + std::to_string(totalBytes) + " " +
                        state::DialogueText(kBytesText) + ", " + std::to_string(freeBytes) + " " +
                        state::DialogueText(kFreeText);
  summary.resize(std::min(summary.size(), static_cast<size_t>(s.listWidth - 2)));
  s.entries.push_back(summary);

  s.top = 1;
  s.cursor = 0;
  ShowRows(s);
}

// --- Moving through the list ---

// Moves the cursor to another row of the window, or the window to another top.
void MoveTo(Selector& s, int16_t top, int16_t cursor) {
  if (top != s.top) {
    HighlightOff(s);
    s.top = top;
    s.cursor = cursor;
    ShowRows(s);
  } else if (cursor != s.cursor) {
    HighlightOff(s);
    s.cursor = cursor;
    HighlightOn(s);
  }
}

void PageUp(Selector& s) {
  if (s.top == 1 || s.cursor == kRows - 1) {
    MoveTo(s, s.top, 0);
  } else {
    MoveTo(s, static_cast<int16_t>(std::max(1, s.top - kPageStep)), s.cursor);
  }
}

void PageDown(Selector& s) {
  const int lastInView = std::min<int>(s.last, s.top + kRows - 1);
  if (s.last <= s.top + kRows - 1 || s.cursor == 0) {
    MoveTo(s, s.top, static_cast<int16_t>(lastInView - s.top));
    return;
  }
  // The summary may come into view, but nothing beyond it.
  const int summary = s.last + 1;
  const auto top =
      static_cast<int16_t>(std::max(1, std::min(s.top + kPageStep, summary - (kRows - 1))));
  MoveTo(s, top, static_cast<int16_t>(std::min<int>(s.cursor, s.last - top)));
}

void StepUp(Selector& s) {
  if (Highlighted(s) <= 1) return;
  if (s.cursor > 0) {
    MoveTo(s, s.top, static_cast<int16_t>(s.cursor - 1));
  } else {
    MoveTo(s, static_cast<int16_t>(s.top - 1), s.cursor);
  }
}

void StepDown(Selector& s) {
  if (Highlighted(s) >= s.last) return;
  if (s.cursor < kRows - 1) {
    MoveTo(s, s.top, static_cast<int16_t>(s.cursor + 1));
  } else {
    MoveTo(s, static_cast<int16_t>(s.top + 1), s.cursor);
  }
}

int32_t TimeOfDay() {
  int16_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  platform::TimeOfDay(hours, minutes, seconds, hundredths);
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

// Whether the mouse button is still down after that many changes of the time of day. The event
// service reports the buttons after each poll and the pointer follows the mouse meanwhile; the
// keyboard is left alone, so nothing typed is lost.
bool ButtonHeld(int16_t ticks) {
  if (Run.InputMode != 2) return false;
  int32_t previous = TimeOfDay();
  for (;;) {
    int16_t buttons = 0;
    toolkit::WaitEvent(Run.PointerX, Run.PointerY, 2, buttons);
    if (buttons == 0) return false;
    if (ticks <= 0) return true;
    const int32_t now = TimeOfDay();
    if (now != previous) {
      --ticks;
      previous = now;
    }
  }
}

// A sub-directory or drive entry changes the directory shown and the list is built anew; a file
// entry changes nothing.
void EnterEntry(Selector& s, const std::string& entry) {
  if (IsDriveEntry(entry)) {
    s.directory = entry.substr(2, 1) + ":";
  } else if (IsDirectoryEntry(entry)) {
    const std::string base = Trimmed(entry.substr(0, kBaseLength));
    if (base == "..") {
      const size_t separator = s.directory.rfind('\\');
      if (separator != std::string::npos) s.directory.erase(separator);
    } else {
      s.directory = files::PathIn(s.directory, base);
    }
  } else {
    return;
  }
  BuildList(s);
}

// The name of a highlighted file, as DOS writes it.
std::string ChosenName(const std::string& entry) {
  const std::string base = Trimmed(entry.substr(0, kBaseLength));
  const std::string extension = Trimmed(Columns(entry, kExtensionColumn, kExtensionLength));
  return Capitals(extension.empty() ? base : base + "." + extension);
}

bool IsFile(const Selector& s, int16_t index) {
  if (index < 1 || index > s.last) return false;
  const std::string& entry = Entry(s, index);
  return !IsDriveEntry(entry) && !IsDirectoryEntry(entry);
}

// The input loop: 1 with chosen set, or 2.
int16_t RunSelector(Selector& s, std::string& chosen) {
  for (;;) {
    toolkit::ShowPointer(Run.PointerX, Run.PointerY);
    int16_t code = 0;
    toolkit::WaitEvent(Run.PointerX, Run.PointerY, 0, code);
    toolkit::HidePointer();
    const bool mouse = code >= 1 && code < toolkit::kEnterCode;
    const auto column = static_cast<int16_t>(Run.PointerX / Config.CellWidth);
    const auto row = static_cast<int16_t>(Run.PointerY / Config.CellHeight);
    if (mouse && (column < s.left || column >= s.right || row < kTop + 2 || row > kBottom)) {
      toolkit::SoundError();
      continue;
    }
    const bool onButtons = mouse && row >= kBottom - 2;
    const int16_t highlighted = Highlighted(s);

    if (code == toolkit::kEscCode || (onButtons && column < s.middle)) return 2;
    bool enter = false;
    if (code == toolkit::kEnterCode || onButtons) {
      if (IsFile(s, highlighted)) {
        chosen = ChosenName(Entry(s, highlighted));
        return 1;
      }
      if (mouse) return 2;
      enter = highlighted <= s.last;
    } else if (code == toolkit::kPgUpCode) {
      if (highlighted > 1) PageUp(s);
    } else if (code == toolkit::kPgDnCode) {
      if (highlighted < s.last) PageDown(s);
    } else if (code == toolkit::kUpCode || code == toolkit::kDownCode ||
               (mouse && column > s.right - 3)) {
      const bool up = code == toolkit::kUpCode || (mouse && row <= kFirstRow);
      const bool down = code == toolkit::kDownCode || (mouse && row >= kLastRow);
      if (!up && !down) continue;  // the bar between the arrows
      for (int16_t wait = kRepeatDelay;; wait = 1) {
        if (up) {
          StepUp(s);
        } else {
          StepDown(s);
        }
        if (!mouse || !ButtonHeld(wait)) break;
      }
    } else if (mouse && row >= kFirstRow && row <= kLastRow) {
      const int lastRow = std::min<int>(row - kFirstRow, s.last - s.top);
      if (lastRow >= 0) MoveTo(s, s.top, static_cast<int16_t>(lastRow));
      enter = true;
    }
    if (enter && Highlighted(s) <= s.last) EnterEntry(s, Entry(s, Highlighted(s)));
  }
}

}  // namespace

void SelectFile(std::string& directory, std::string& name, const std::string& extension,
                const std::string& title, int16_t& result) {
  Selector s;
  s.extension = extension;
  s.filter = Capitals(extension);
  s.title = title;
  const bool drivers = s.filter == "RDV" || s.filter == "VDV";
  s.left = drivers ? int16_t{10} : int16_t{17};
  s.right = drivers ? int16_t{70} : int16_t{61};
  s.listWidth = static_cast<int16_t>(s.right - s.left - 3);
  s.middle = static_cast<int16_t>((s.left + s.right) / 2);

  const int16_t keptShape = Run.AreaCursorShape;
  Run.AreaCursorShape = kSelectorShape;
  toolkit::HidePointer();
  PrepareScreen(s);
  DrawWindow(s);

  const int32_t freeBytes = platform::FreeStringSpace() - platform::kMemoryReserve;
  s.capacity =
      std::min(base::Clng(static_cast<double>(freeBytes) / (s.listWidth + 4)), kMostEntries);
  if (s.capacity < kFewestEntries) {
    toolkit::MessageBox(state::DialogueText(kFreeLabelText) + base::NumberText(freeBytes),
                        state::kNotEnoughMemory);
    result = 2;
  } else {
    s.directory = directory.empty() ? Checks.StartDirectory : directory;
    BuildList(s);
    std::string chosen;
    result = RunSelector(s, chosen);
    if (result == 1) {
      name = chosen;
      directory = s.directory;
    }
  }
  RestoreScreen(s);
  Run.AreaCursorShape = keptShape;
}

}  // namespace files
