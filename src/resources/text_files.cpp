/*
 * Loads the three text tables from files of numbered lines into state::Texts. The loaders share
 * one path: check that the file exists, read it whole, and let ReadTextEntries split it into lines
 * that KindOf sorts and EntryText trims. A missing, unreadable or malformed file ends the program
 * after a message. Only the setup texts can be released again or refused for lack of memory, so
 * SetupTextLoaded tells whether they are there.
 */
#include "resources/text_files.h"

#include <algorithm>

#include "base/basic_numbers.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "state/message_numbers.h"
#include "state/program_end.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"

namespace resources {

using state::DialogueText;
using state::Texts;

const TextFileLayout kDialogueFile{"TRCL_DIA.DIA", 'D', 4, std::string::npos, 52};
const TextFileLayout kErrorFile{"TRCL_ERR.DIA", 'E', 3, 28, 64};
const TextFileLayout kSetupFile{"TRCL_INI.DIA", 'I', 4, std::string::npos, 53};

namespace {

constexpr int32_t kSetupTextBytes = 68 * 140;

// The number field as a decimal number: leading blanks, a sign, digits and a fraction; reading
// stops at the first character that cannot continue the number.
double FieldValue(const std::string& field) {
  size_t at = field.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  double sign = 1;
  if (field[at] == '+' || field[at] == '-') {
    if (field[at] == '-') sign = -1;
    ++at;
  }
  double value = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
    value = value * 10 + (field[at] - '0');
  }
  if (at < field.size() && field[at] == '.') {
    double scale = 0.1;
    for (++at; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
      value += (field[at] - '0') * scale;
      scale /= 10;
    }
  }
  return sign * value;
}

enum class LineKind { Empty, Comment, Entry, Wrong };

// In a dialogue line such as D012=Text the = stands at column 4, and the three characters between
// the key letter and it give 12. A number of 0 or below makes the line Wrong, so the caller may
// use number only when the result is Entry.
LineKind KindOf(const std::string& line, const TextFileLayout& layout, int16_t& number) {
  if (line.empty()) return LineKind::Empty;
  const size_t separator = layout.separatorColumn;
  if (line[0] == layout.keyLetter && line.size() > separator && line[separator] == '=') {
    number = base::Cint(FieldValue(line.substr(1, separator - 1)));
    if (number > 0) return LineKind::Entry;
  }
  return line[0] == ';' ? LineKind::Comment : LineKind::Wrong;
}

// The text is cut to longestText before its trailing blanks go. A line that ends at the = gives an
// empty entry.
std::string EntryText(const std::string& line, const TextFileLayout& layout) {
  if (line.size() <= layout.separatorColumn + 1) return "";
  std::string text = line.substr(layout.separatorColumn + 1, layout.longestText);
  const size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

// A missing file has been reported by the check and ends the program.
void EndUnlessFileExists(const TextFileLayout& layout) {
  int16_t result = 0;
  files::CheckFileExists("", layout.fileName, result);
  if (result != 0) state::EndProgram();
}

// The file's contents, or the end of the program when it cannot be read.
std::string FileContents(const TextFileLayout& layout) {
  std::string contents;
  if (platform::ReadWholeFile(layout.fileName, contents) != platform::kDosOk) {
    toolkit::MessageBox(layout.fileName, state::kDiskError);
    state::EndProgram();
  }
  return contents;
}

}  // namespace

int16_t ReadTextEntries(const std::string& contents, const TextFileLayout& layout,
                        std::span<std::string> table) {
  for (std::string& entry : table) entry.clear();
  // Entry numbers start at 1, so place 0 stays empty and a table of 4 strings has a limit of 3.
  const size_t limit = table.empty() ? 0 : table.size() - 1;
  // Without the mark, find gives npos, and min turns that into the size of the contents.
  const size_t end = std::min(contents.find(platform::kEndOfFileMark), contents.size());
  size_t entries = 0;
  for (size_t start = 0; start < end;) {
    size_t lineEnd = contents.find('\n', start);
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    std::string line = contents.substr(start, lineEnd - start);
    start = lineEnd + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();

    int16_t number = 0;
    switch (KindOf(line, layout, number)) {
      case LineKind::Empty:
      case LineKind::Comment: break;
      case LineKind::Entry:
        // Entries are counted by line, so a repeated number counts twice and its later text wins.
        // Once the count passes the limit, reading ends as a success and the rest of the file is
        // not looked at, not even for wrong lines.
        if (++entries > limit) return 0;
        // A number with no place in the table only counts.
        if (static_cast<size_t>(number) <= limit) {
          table[static_cast<size_t>(number)] = EntryText(line, layout);
        }
        break;
      case LineKind::Wrong: return layout.formatMessage;
    }
  }
  return 0;
}

void ReadDialogueFile() {
  EndUnlessFileExists(kDialogueFile);
  const std::string contents = FileContents(kDialogueFile);
  if (ReadTextEntries(contents, kDialogueFile, Texts.DialogueText) != 0) {
    toolkit::MessageBox("", state::kDialogueFileMalformed);
    state::EndProgram();
  }
}

void ReadErrorFile() {
  EndUnlessFileExists(kErrorFile);
  const std::string contents = FileContents(kErrorFile);
  if (ReadTextEntries(contents, kErrorFile, Texts.ErrorText) != 0) {
    toolkit::MessageBox("Error message file corrupted", state::kUnexpectedError);
    state::EndProgram();
  }
}

void ReadSetupFile() {
  EndUnlessFileExists(kSetupFile);
  // This also sets SetupTextLoaded to 0, so the return for lack of memory below leaves no old
  // texts marked as loaded.
  ReleaseSetupText();
  const int32_t free = platform::FreeStringSpace() - platform::kMemoryReserve;
  // kSetupTextBytes is 9520: that much left after the reserve is enough, 9519 is not.
  if (kSetupTextBytes > free) {
    toolkit::MessageBox(DialogueText(190) + base::NumberText(free), state::kNotEnoughMemory);
    return;
  }
  const std::string contents = FileContents(kSetupFile);
  if (ReadTextEntries(contents, kSetupFile, Texts.SetupText) != 0) {
    toolkit::MessageBox("", state::kSetupFileMalformed);
    state::EndProgram();
  }
  Texts.SetupTextLoaded = 1;
}

void ReleaseSetupText() {
  for (std::string& entry : Texts.SetupText) entry.clear();
  Texts.SetupTextLoaded = 0;
}

}  // namespace resources
