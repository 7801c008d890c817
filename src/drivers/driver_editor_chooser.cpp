// The driver editor's chooser: raster or vector drivers, then a scrolling list of the directory
// with each driver's title, walked with the keyboard alone.
#include <algorithm>
#include <cstdlib>

#include "base/basic_numbers.h"
#include "drivers/driver_editor.h"
#include "files/file_checks.h"
#include "platform/devices/keyboard.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_search.h"
#include "platform/dos/dos_services.h"
#include "platform/machine.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "toolkit/messages.h"

namespace drivers {

namespace {

// List rows 13 to 22 fill the box between the divider on row 12 and the bottom border on row 23.
// The list text covers columns 22 to 76, which leaves one blank column beside each border.
constexpr int16_t kTop = 10, kBottom = 23, kLeft = 20, kRight = 78;
constexpr int16_t kTitleRow = 11, kDividerRow = 12, kFirstRow = 13, kRows = 10;
constexpr int16_t kListColumn = 22;
constexpr size_t kListWidth = 55;
constexpr int32_t kMostEntries = 256;
constexpr int16_t kFrameColour = 11, kListColour = 7;

// State of one chooser run. It works on its own copy of the directory, so walking about changes
// nothing for the caller until a driver is picked.
struct Chooser {
  std::string directory;
  std::string extension;
  int16_t titleText = 3;
  std::vector<std::string> entries;  // the listed entries, then the summary line
  int first = 0;                     // entry shown on the top row
  int cursor = 0;                    // entry under the cursor
};

// Drops trailing blanks only; a text of nothing but blanks becomes empty, which BuildList uses to
// pass over an entry without a name.
std::string Trimmed(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// A bare drive such as "C:" gives "C:\name", a path in the root, so directory must not end in a
// backslash itself.
std::string PathIn(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "\\" + name;
}

// The title line of a driver file (its second line, from character 6), blank when it has none.
std::string DriverTitle(const std::string& path) {
  std::string contents;
  if (platform::ReadWholeFile(path, contents) != platform::kDosOk) return {};
  size_t start = contents.find('\n');
  if (start == std::string::npos) return {};
  ++start;
  size_t end = contents.find('\n', start);
  // Without a second line end the count is npos, and substr then takes the rest of the file.
  std::string line = contents.substr(start, end == std::string::npos ? end : end - start);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() > 5 ? line.substr(5, 40) : std::string();
}

void ShowRows(const Chooser& c) {
  const int listed = static_cast<int>(c.entries.size());
  for (int16_t i = 0; i < kRows; ++i) {
    const int index = c.first + i;
    std::string text = index < listed ? c.entries[static_cast<size_t>(index)] : std::string();
    // Padding to the full width wipes what a longer entry left on the row and makes the cursor bar
    // as wide as the list.
    text.resize(kListWidth, ' ');
    if (index == c.cursor) {
      SetMappedColours(0, 7);
    } else {
      SetMappedColours(kListColour, 0);
    }
    platform::WriteText(static_cast<int16_t>(kFirstRow + i), kListColumn, text);
  }
}

// Steps 3 to 6: checks the drive, lists the directory and shows the list. False when the drive
// check failed or memory is short (the message has been shown).
bool BuildList(Chooser& c) {
  // An empty directory stands for the current one: drive 2 with path "DRV" gives "C:\DRV", and in
  // the root just "C:".
  if (c.directory.empty()) {
    int16_t drive = 0;
    platform::CurrentDrive(drive);
    std::string path;
    platform::CurrentDirectory(0, path);
    c.directory = std::string(1, static_cast<char>('A' + drive)) + ":";
    if (!path.empty()) c.directory += "\\" + path;
  }
  int16_t status = 0;
  // Set for this one check and taken back before status is tested, so the early return cannot
  // leave it on for later checks.
  files::Checks.ReadOnly = 1;
  files::CheckDrive(c.directory, status);
  files::Checks.ReadOnly = 0;
  if (status != 0) return false;
  const int32_t free = platform::FreeStringSpace() - platform::kMemoryReserve;
  // An entry is reckoned at 59 bytes. The smallest useful list is one entry and the summary line,
  // hence the limit of 2 below.
  const int32_t capacity = std::min(kMostEntries, free / static_cast<int32_t>(kListWidth + 4));
  if (capacity < 2) {
    EditorMessageBox(EditorText(104) + base::NumberText(free), state::kNotEnoughMemory);
    return false;
  }

  std::string title = EditorText(c.titleText) + " [" + c.directory + "]";
  // Too long a title loses its front, so the innermost directory and the closing bracket stay
  // visible.
  if (title.size() > kListWidth) title = title.substr(title.size() - kListWidth);
  SetMappedColours(kFrameColour, 0);
  // The title of the directory shown before may have been longer, so the whole row is blanked
  // first.
  platform::WriteRepeated(kTitleRow, kLeft + 1, ' ', kRight - kLeft - 1);
  platform::WriteText(
      kTitleRow,
      static_cast<int16_t>((kLeft + kRight + 1) / 2 - static_cast<int>(title.size()) / 2), title);

  c.entries.clear();
  int64_t totalBytes = 0;
  // The same string carries the search pattern in and each directory line out, so every entry has
  // to be taken from it before FindNext is called.
  std::string line = PathIn(c.directory, "*.*");
  line.resize(46, '\0');
  int16_t found = 0;
  platform::FindFirst(line, found);
  // Stops one short of capacity to keep room for the summary line. In that case found is still
  // kDosOk, which the free-space test below relies on.
  while (found == platform::kDosOk && static_cast<int32_t>(c.entries.size()) < capacity - 1) {
    const std::string entry = line.substr(0, platform::kDirectoryLineLength);
    const std::string base = Trimmed(entry.substr(0, 9));
    if (!base.empty()) {
      const bool directory = entry.compare(15, 5, "<DIR>") == 0;
      const std::string extension = Trimmed(entry.substr(10, 3));
      if (directory) {
        c.entries.push_back(entry);
      } else if (extension == c.extension) {
        // The first 15 characters keep name and extension in their columns; the title takes the
        // place of size and date, starting where a directory shows "<DIR>".
        c.entries.push_back(entry.substr(0, 15) +
                            DriverTitle(PathIn(c.directory, base + "." + extension)));
        totalBytes += std::atoll(entry.substr(15, 7).c_str());
      }
    }
    platform::FindNext(line, found);
  }
  // Sorts whole lines, so directories and drivers are mixed by name. It must run before the
  // summary is added, which has to stay last.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < c.entries.size(); ++i) {
      if (c.entries[i].compare(c.entries[i + 1]) > 0) {
        std::swap(c.entries[i], c.entries[i + 1]);
        swapped = true;
      }
    }
  }
  // Counts directories and drivers together, while the bytes are those of the drivers alone.
  std::string summary = std::to_string(c.entries.size()) + EditorText(105) + "," +
                        base::NumberText(static_cast<int32_t>(totalBytes)) + EditorText(106);
  // 18 is the DOS code for no more files: free space is added only when the search reached the end
  // of the directory.
  if (found == 18) {
    int32_t freeBytes = 0;
    files::FreeSpace(c.directory, freeBytes);
    summary += "," + base::NumberText(freeBytes) + EditorText(107);
  }
  if (summary.size() > kListWidth) summary.resize(kListWidth);
  c.entries.push_back(summary);
  c.first = 0;
  c.cursor = 0;
  ShowRows(c);
  return true;
}

}  // namespace

// result starts as 2 and the three strings are written only when a driver is picked, so all other
// ways out count as cancelled.
void ChooseDriver(std::string& directory, std::string& name, std::string& extension,
                  int16_t& result) {
  result = 2;
  SetMappedColours(kFrameColour, 0);
  ClearEditorCells(12, 40, 15, 57);
  DrawEditorBox(12, 40, 15, 57, false);
  platform::WriteText(13, 44, EditorText(1));
  platform::WriteText(14, 44, EditorText(2));
  // Drops keys typed ahead, so that none of them answers the question unseen.
  platform::FlushKeyboard();
  int16_t character = 0;
  const int16_t code = ReadEditorKey(character);
  ClearEditorCells(12, 40, 15, 57);
  if (code != 0 || (character != '1' && character != '2')) return;

  Chooser c;
  c.directory = directory;
  c.extension = character == '1' ? "RDV" : "VDV";
  c.titleText = character == '1' ? 3 : 4;
  SetMappedColours(kFrameColour, 0);
  ClearEditorCells(kTop, kLeft, kBottom, kRight);
  DrawEditorBox(kTop, kLeft, kBottom, kRight, false);
  // These characters overwrite cells of the frame at both borders, so the divider has to be drawn
  // after the box.
  platform::WriteRepeated(kDividerRow, kLeft, 195, 1);
  platform::WriteRepeated(kDividerRow, kLeft + 1, 196, kRight - kLeft - 1);
  platform::WriteRepeated(kDividerRow, kRight, 180, 1);

  // BuildList also runs for each directory entered; when it fails there, the loop ends and the
  // chooser closes as cancelled.
  bool listed = BuildList(c);
  while (listed) {
    // Three entries and the summary give last = 2. An empty list gives -1, so Down does not move
    // and Enter is ignored.
    const int last = static_cast<int>(c.entries.size()) - 2;  // the last entry before the summary
    const int16_t key = ReadEditorKey(character);
    if (key == kEditorUp) {
      if (c.cursor == 0) {
        toolkit::SoundError();
        continue;
      }
      --c.cursor;
      if (c.cursor < c.first) c.first = c.cursor;
      ShowRows(c);
    } else if (key == kEditorDown) {
      if (c.cursor < last) {
        ++c.cursor;
        // Scrolls just far enough: with first 0, moving to entry 10 makes first 1 and puts the
        // cursor on the bottom row.
        if (c.cursor >= c.first + kRows) c.first = c.cursor - kRows + 1;
        ShowRows(c);
      }
    } else if (key == kEditorF10) {
      break;
    } else if (key == 0 && character == platform::kEnterCharacter && c.cursor <= last) {
      // entry refers into c.entries, which BuildList clears. base is therefore a copy, and the
      // directory branch leaves with continue before entry could be used again.
      const std::string& entry = c.entries[static_cast<size_t>(c.cursor)];
      const std::string base = Trimmed(entry.substr(0, 9));
      if (entry.compare(15, 5, "<DIR>") == 0) {
        if (base == "..") {
          bool removed = false;
          // Cuts back through the last backslash: "C:\DRV\OLD" becomes "C:\DRV". Without a
          // backslash the text ends up empty and BuildList takes the current directory.
          while (!c.directory.empty() && !removed) {
            removed = c.directory.back() == '\\';
            c.directory.pop_back();
          }
        } else {
          c.directory += "\\" + base;
        }
        listed = BuildList(c);
        continue;
      }
      name = Trimmed(entry.substr(0, 8));
      extension = Trimmed(entry.substr(10, 3));
      directory = c.directory;
      result = 1;
      break;
    }
  }
  ClearEditorCells(kTop, kLeft, kBottom, kRight);
}

}  // namespace drivers
