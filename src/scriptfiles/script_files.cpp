#include "scriptfiles/script_files.h"

#include <algorithm>

#include "base/basic_numbers.h"
#include "engine/engine_state.h"
#include "engine/script_lifecycle.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"

namespace scriptfiles {

namespace {

using engine::Engine;

// What the string space must hold besides the script.
// Bytes a slot is reckoned at when a script is loaded, and a line when one is saved.
constexpr int32_t kLoadBytesPerSlot = 54;
constexpr int32_t kSaveBytesPerLine = 52;
constexpr int32_t kSaveBytesExtra = 2048;

// The slots the script has; never more than its array holds.
size_t SlotCount() {
  return static_cast<size_t>(std::clamp<int16_t>(Engine.ScriptCapacity, 0, engine::kScriptSlots));
}

// A line as a slot keeps it: its first 56 characters, trailing blanks dropped.
std::string SlotText(const std::string& line) {
  std::string text = line.substr(0, engine::kScriptLineLength);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void ShowDiskFailure(const std::string& name, int16_t dosStatus, int16_t& result) {
  result = files::DiskFailureMessage(dosStatus);
  toolkit::MessageBox(name, result);
}

}  // namespace

std::vector<std::string> ScriptFileLines(const std::string& contents) {
  const std::string text = contents.substr(0, contents.find(platform::kEndOfFileMark));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

int16_t ReadScriptFile(const std::string& directory, const std::string& name,
                       std::vector<std::string>& lines) {
  std::string contents;
  const int16_t status = platform::ReadWholeFile(files::PathIn(directory, name), contents);
  lines = status == platform::kDosOk ? ScriptFileLines(contents) : std::vector<std::string>{};
  return status;
}

void LoadScript(const std::string& directory, const std::string& name, int16_t& result) {
  result = 0;
  files::CheckFileExists(directory, name, result);
  if (result != 0) return;

  const size_t slots = SlotCount();
  for (size_t slot = 0; slot <= slots; ++slot) Engine.DrawingScript[slot].clear();

  const int32_t freeBytes = platform::FreeStringSpace() - platform::kMemoryReserve;
  if (kLoadBytesPerSlot * Engine.ScriptCapacity > freeBytes) {
    result = state::kNotEnoughMemory;
    toolkit::MessageBox(state::DialogueText(190) + base::NumberText(freeBytes), result);
    return;
  }

  toolkit::ShowBusyPointer();  // it stays there while the file is read
  std::vector<std::string> lines;
  const int16_t status = ReadScriptFile(directory, name, lines);
  if (status != platform::kDosOk) {
    ShowDiskFailure(name, status, result);
    return;
  }
  // Slot n holds line n of the file; an empty line leaves its slot empty.
  for (size_t n = 1; n <= lines.size() && n <= slots; ++n) {
    Engine.DrawingScript[n] = SlotText(lines[n - 1]);
  }
  engine::MarkScriptSaved();
}

int32_t ScriptFileEstimate() {
  const size_t slots = SlotCount();
  int32_t lines = 0;
  for (size_t slot = 1; slot <= slots; ++slot) lines += !Engine.DrawingScript[slot].empty();
  return kSaveBytesPerLine * lines + kSaveBytesExtra;
}

void WriteScript(const std::string& directory, const std::string& name, int16_t& result) {
  result = 0;
  toolkit::ShowBusyPointer();
  const size_t slots = SlotCount();
  std::string contents;
  for (size_t slot = 1; slot <= slots; ++slot) {
    const std::string& line = Engine.DrawingScript[slot];
    if (!line.empty()) contents += line + "\r\n";
  }
  const int16_t status = platform::WriteWholeFile(files::PathIn(directory, name), contents);
  if (status != platform::kDosOk) {
    ShowDiskFailure(name, status, result);
    return;
  }
  engine::MarkScriptSaved();
}

void SaveScript(std::string& name, int16_t& result) {
  files::PrepareSave(state::Config.UserDirectory, name, kScriptExtension, ScriptFileEstimate(),
                     result);
  if (result != 0) return;
  WriteScript(state::Config.UserDirectory, name, result);
}

}  // namespace scriptfiles
