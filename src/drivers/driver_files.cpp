/*
 * Reads, checks and writes driver files, which are text lines of the form "QVnn=value" where key 1
 * holds the device type. LoadDriverSlots spreads the values over DriverFiles.DriverSlotTable by
 * form slot, and SaveDriver checks that table, asks for a name and has WriteDriver turn slots back
 * into keys. LoadDriverKeys instead fills a table by key number and turns control sequences into
 * bytes. Both loaders go through the same line splitting and line test, and both need key 1 ahead
 * of the other keys, because the device type decides what a key means.
 */
#include "drivers/driver_files.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/basic_numbers.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "state/message_numbers.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"

namespace drivers {

// Indexed by device type, then by slot from 1. Loading fills it; CheckDriverValues and WriteDriver
// read it, so the values to be saved must be in the row of their type.
DriverFileState DriverFiles;

void ResetDriverFiles() { DriverFiles = DriverFileState{}; }

namespace {

constexpr size_t kValueStart = 5;  // the value follows "QVnn="

// For a text of blanks only the search gives npos, and everything is erased.
std::string WithoutTrailingBlanks(std::string text) {
  const size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

int16_t RoundedValue(const std::string& text) { return base::Cint(toolkit::NumberValue(text)); }

// The lines of a file, without their CR LF or LF; a last line without a line end counts, an
// empty tail after the last line end does not.
std::vector<std::string> SplitLines(std::string bytes) {
  // Text ends at the first end-of-file mark; whatever follows it is ignored.
  const size_t mark = bytes.find(platform::kEndOfFileMark);
  if (mark != std::string::npos) bytes.erase(mark);
  std::vector<std::string> lines;
  size_t start = 0;
  // "A\r\nB" gives "A" and "B". Blank lines come out as empty strings, which FormOf skips. After a
  // last line without a line end, start lies past the size and the loop ends.
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

enum class LineForm { Skipped, Key, Wrong };

// The "=" must be the fifth character, so a key has exactly two places: "QV 2=x" and "QV02=x" both
// give 2. A key below 1 makes the line Wrong. Of the lines without a key, only an empty one or a
// lone ";" is skipped; ";" with text after it is Wrong.
LineForm FormOf(const std::string& line, int16_t& key) {
  key = 0;
  if (line.empty()) return LineForm::Skipped;
  if (line.size() > 4 && line.compare(0, 2, "QV") == 0 && line[4] == '=') {
    key = RoundedValue(line.substr(2, 2));
    if (key >= 1) return LineForm::Key;
  }
  return line == ";" ? LineForm::Skipped : LineForm::Wrong;
}

// A device type read from key 1; types outside 1 to 8 have no meaning and make the file wrong.
bool ReadDeviceType(const std::string& value, int16_t& deviceType) {
  const int16_t type = RoundedValue(value);
  // deviceType keeps its value when the type is refused.
  if (!IsDeviceKind(type)) return false;
  deviceType = type;
  return true;
}

// One byte per group of three characters (fewer at the end). Blanks in a group are ignored; what
// is left must be the digits of a value 0 to 255, else the value is no control sequence.
bool DecodeControlSequence(const std::string& value, std::string& bytes) {
  // "027 65" gives the bytes 27 and 65; a short last group such as "7" gives 7. An empty value
  // gives no bytes and still succeeds.
  for (size_t at = 0; at < value.size(); at += 3) {
    int code = 0;
    int digits = 0;
    for (const char character : value.substr(at, 3)) {
      if (character == ' ') continue;
      if (!std::isdigit(static_cast<unsigned char>(character))) return false;
      code = code * 10 + (character - '0');
      ++digits;
    }
    // A group of blanks fails, as does one above 255 such as "300". Bytes of earlier groups are
    // already appended by then, so the caller must drop them on failure.
    if (digits == 0 || code > 255) return false;
    bytes += static_cast<char>(code);
  }
  return true;
}

// The lines of a driver file that passed the file check; 12 when it cannot be read after all.
int16_t ReadDriverLines(const std::string& path, const std::string& shownName,
                        std::vector<std::string>& lines) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes) != platform::kDosOk) {
    toolkit::MessageBox(shownName, state::kDriverMissing);
    return state::kDriverMissing;
  }
  lines = SplitLines(bytes);
  return 0;
}

}  // namespace

int16_t FieldCount(int16_t deviceType) { return KindOf(deviceType).fieldCount; }

// The editor's forms: the pen plotter's, the page device's, the colour pin printer's, and the one
// of the other raster printers. Slot 1 is key 2 on every form.
int16_t KeyOfSlot(int16_t deviceType, int16_t slot) {
  if (slot < 1 || slot > kDriverKeyCount) return 0;
  const DeviceKind& kind = KindOf(deviceType);
  if (kind.plotter) {
    // The plotter form leaves out keys 4 to 21 and key 57: slot 2 is key 3, slot 3 is key 22, slot
    // 37 is key 56 and slot 38 is key 58.
    return static_cast<int16_t>(slot <= 2 ? slot + 1 : slot <= 37 ? slot + 19 : slot + 20);
  }
  // Slot 3 is key 4 and slot 4 is key 16.
  if (kind.pageDevice) return static_cast<int16_t>(slot <= 3 ? slot + 1 : slot + 12);
  // Slot 14 is key 15 and slot 15 is key 22. This test has to come before the one for raster,
  // since colour printers are raster kinds too and would get the plain numbering.
  if (kind.colour) return static_cast<int16_t>(slot <= 14 ? slot + 1 : slot + 7);
  if (kind.raster) return static_cast<int16_t>(slot + 1);
  return 0;
}

// Leads each key that KeyOfSlot gives back to its slot: on the plotter form 22 to 3, 56 to 37 and
// 58 to 38. 0 means there is no place for the key, and LoadDriverSlots then drops its value. A
// change to the ranges in one of the two functions needs the same change in the other.
int16_t SlotOfKey(int16_t deviceType, int16_t key) {
  const DeviceKind& kind = KindOf(deviceType);
  int slot = 0;
  if (kind.plotter) {
    slot = key <= 21 ? key - 1 : key <= 56 ? key - 19 : key - 20;
  } else if (kind.pageDevice) {
    slot = key <= 4 ? key - 1 : key - 12;
  } else if (kind.colour) {
    slot = key <= 21 ? key - 1 : key - 7;
  } else if (kind.raster) {
    slot = key - 1;
  } else {
    return 0;
  }
  return static_cast<int16_t>(slot >= 1 && slot <= kDriverKeyCount ? slot : 0);
}

// A number outside the table gets the raster extension below the first kind, else the vector one.
std::string DriverExtension(int16_t deviceType) {
  // So 0 gives "RDV" and 9 gives "VDV".
  const bool raster = IsDeviceKind(deviceType) ? KindOf(deviceType).raster : deviceType < 1;
  return raster ? "RDV" : "VDV";
}

// deviceType goes in as well as out: the caller's type applies until the line with key 1 replaces
// it. Each failure shows a message and sets name and extension to "*".
void LoadDriverSlots(const std::string& directory, std::string& name, std::string& extension,
                     int16_t& result, int16_t& deviceType) {
  const std::string fileName = name + "." + extension;
  const auto fail = [&](int16_t code) {
    result = code;
    name = "*";
    extension = "*";
  };
  result = 0;
  files::CheckFileExists(directory, fileName, result);
  if (result != 0) {
    toolkit::MessageBox(fileName, state::kDriverMissing);
    fail(state::kDriverMissing);
    return;
  }
  // Empties the rows of all types, not just the one loaded. This happens after the file was found,
  // so a missing file leaves the table untouched.
  for (auto& row : DriverFiles.DriverSlotTable) row.fill("");
  std::vector<std::string> lines;
  const int16_t read = ReadDriverLines(files::PathIn(directory, fileName), fileName, lines);
  if (read != 0) {
    fail(read);
    return;
  }
  int keyLines = 0;
  for (const std::string& line : lines) {
    int16_t key = 0;
    const LineForm form = FormOf(line, key);
    if (form == LineForm::Skipped) continue;
    bool wrong = form == LineForm::Wrong;
    if (!wrong) {
      // Reading stops without an error after kDriverKeyCount key lines; what follows is not even
      // checked for its form. Lines with an empty value count too.
      if (++keyLines > kDriverKeyCount) break;
      // "QV 5=" has no value, and its slot stays empty.
      if (line.size() <= kValueStart) continue;
      const std::string value = line.substr(kValueStart);
      if (key == 1) {
        wrong = !ReadDeviceType(value, deviceType);
      } else if (const int16_t slot = SlotOfKey(deviceType, key); slot != 0) {
        DriverFiles.DriverSlotTable[static_cast<size_t>(deviceType)][static_cast<size_t>(slot)] =
            WithoutTrailingBlanks(value);
      }
    }
    if (wrong) {
      toolkit::MessageBox(fileName, state::kDriverMalformed);
      fail(state::kDriverMalformed);
      return;
    }
  }
}

void CheckDriverValues(int16_t deviceType, int16_t& result) {
  result = 0;
  // Stays true for a type outside the table, which therefore fails without its slots being read.
  bool failed = true;
  if (IsDeviceKind(deviceType)) {
    const DeviceKind& kind = KindOf(deviceType);
    const auto& slots = DriverFiles.DriverSlotTable[static_cast<size_t>(deviceType)];
    // The rounded numbers serve this test alone; the slot texts are saved as they were typed.
    const int16_t count = RoundedValue(slots[2]);
    if (kind.raster) {
      const int16_t resolution = RoundedValue(slots[3]);
      const int16_t across = RoundedValue(slots[4]);
      const int16_t down = RoundedValue(slots[5]);
      // A count of 2 to 4 needs a colour kind. With 8 pins a down value of 3 is refused, while 1,
      // 2 and 4 pass.
      failed = count < 1 || count > 4 || (count > 1 && !kind.colour) || resolution < 60 ||
               resolution > 360 || across < 1 || across > 6 || down < 1 || down > 4 ||
               (down == 3 && kind.pins == 8);
    } else {
      failed = count < 1;
    }
  }
  if (failed) {
    result = state::kDriverValueOutOfRange;
    toolkit::MessageBox("", state::kDriverValueOutOfRange);
  }
}

// extension is set from the device type even when a later step fails. Name and drive are checked
// before anything is written.
void WriteDriver(const std::string& directory, const std::string& name, std::string& extension,
                 int16_t deviceType, int16_t& result) {
  result = 0;
  extension = DriverExtension(deviceType);
  std::string fileName = name + "." + extension;
  files::CheckName(fileName, result);
  if (result != 0) return;
  files::CheckDrive(directory, result);
  if (result != 0) return;
  const std::string typeText = base::TrimmedNumberText(deviceType);
  // Key 1 is written first because the loaders need the type to place the keys after it. The types
  // 1 to 8 have one digit, so the last character of the number is the whole type.
  std::string text = "QV01=" + typeText.substr(typeText.size() - 1) + "\r\n";
  if (IsDeviceKind(deviceType)) {
    const auto& slots = DriverFiles.DriverSlotTable[static_cast<size_t>(deviceType)];
    for (int16_t slot = 1; slot <= kDriverKeyCount; ++slot) {
      // Empty slots are left out; loading clears the table first, so they come back empty.
      const std::string& value = slots[static_cast<size_t>(slot)];
      const int16_t key = KeyOfSlot(deviceType, slot);
      if (value.empty() || key > 99) continue;  // a key beyond two digits cannot be written
      // The blank before a one-digit key keeps "=" in the fifth place, where FormOf looks for it.
      const std::string keyText = (key < 10 ? " " : "") + std::to_string(key);
      text += "QV" + keyText + "=" + value + "\r\n";
    }
  }
  // The text is complete before the file is touched, so there is a single write and a single
  // status to report.
  const int16_t status = platform::WriteWholeFile(files::PathIn(directory, fileName), text);
  if (status != platform::kDosOk) {
    result = files::DiskFailureMessage(status);
    toolkit::MessageBox(fileName, result);
  }
}

void SaveDriver(const std::string& directory, std::string& name, std::string& extension,
                int16_t& result, int16_t deviceType, const DriverNamePrompt& askName) {
  // Values are checked before the prompt, so nobody is asked for a name for a driver that cannot
  // be saved.
  CheckDriverValues(deviceType, result);
  if (result != 0) return;
  // "*" means no driver is loaded; the prompt then starts with an empty field.
  if (name == "*") name.clear();
  int16_t answer = 0;
  askName(name, answer);
  if (answer != 0) {
    result = kDriverSaveCancelled;
    return;
  }
  WriteDriver(directory, name, extension, deviceType, result);
}

// Differs from LoadDriverSlots in that entries are stored by key number and control sequences
// become bytes. The file is taken from the start directory.
void LoadDriverKeys(const std::string& fileName, DriverKeyTable& table, int16_t maxKeys,
                    int16_t& result) {
  result = 0;
  // Emptied before the file is looked for, so any failure leaves an empty table.
  for (std::string& entry : table) entry.clear();
  const std::string& directory = files::Checks.StartDirectory;
  files::CheckFileExists(directory, fileName, result);
  if (result != 0) {
    result = state::kDriverMissing;
    toolkit::MessageBox(fileName, state::kDriverMissing);
    return;
  }
  std::vector<std::string> lines;
  result = ReadDriverLines(files::PathIn(directory, fileName), fileName, lines);
  if (result != 0) return;
  const int16_t lastKey = std::min<int16_t>(maxKeys, kDriverKeyCount);
  int16_t deviceType = 0;
  int keyLines = 0;
  for (const std::string& line : lines) {
    int16_t key = 0;
    const LineForm form = FormOf(line, key);
    if (form == LineForm::Skipped) continue;
    bool wrong = form == LineForm::Wrong;
    if (!wrong) {
      if (++keyLines > kDriverKeyCount) break;
      if (line.size() <= kValueStart) continue;
      const std::string value = WithoutTrailingBlanks(line.substr(kValueStart));
      // A key above lastKey gets no entry, but its line is still checked: a wrong control sequence
      // in key 20 fails the file even when maxKeys is 10.
      std::string* entry = key <= lastKey ? &table[static_cast<size_t>(key)] : nullptr;
      if (key == 1) {
        wrong = !ReadDeviceType(value, deviceType);
        if (!wrong && entry != nullptr) *entry = value;
      } else if (!KindOf(deviceType).plotter && key >= 7 && key <= 22) {
        // Decoded apart from the table, so a failed value adds nothing to it. The bytes are
        // appended: two lines for key 7 with "027" and "064" together give 27, 64. For other keys
        // the last line wins.
        std::string bytes;
        wrong = !DecodeControlSequence(value, bytes);
        if (!wrong && entry != nullptr) *entry += bytes;
      } else if (entry != nullptr) {
        *entry = value;
      }
    }
    if (wrong) {
      // Drops what earlier lines stored, so callers never get half a driver.
      for (std::string& entry : table) entry.clear();
      result = state::kDriverMalformed;
      toolkit::MessageBox(fileName, state::kDriverMalformed);
      return;
    }
  }
}

}  // namespace drivers
