// The help file is indexed once, at start-up; the viewer reads the whole file when it opens and
// keeps only the lines of the topic shown. Lines may end in CR LF or LF alone: the index holds
// each topic's real starting byte, whatever the line ends.
#include "tools/help_viewer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/basic_numbers.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace tools {

HelpState Help;

void ResetHelp() { Help = HelpState{}; }

namespace {

using state::Config;
using state::Run;

constexpr int kTopLineText = 10;
constexpr int kBottomLineText = 11;
constexpr int kBytesFreeText = 190;
constexpr int32_t kViewerStringSpace = 16384;

constexpr size_t kContentsCapacity = 19;
constexpr size_t kTopicCapacity = 256;
constexpr size_t kShownCharacters = 58;

// The text area: rows 4..22 from column 10; the lines scroll in columns 10..67.
constexpr int16_t kFirstRow = 4;
constexpr int16_t kLastRow = 22;
constexpr int16_t kTextColumn = 10;
constexpr int16_t kPageLines = 19;
constexpr int16_t kContentsEntries = 19;

constexpr int16_t kSnapshotSlot = 2;
constexpr int16_t kHelpCursorShape = 3;

// Calls visit(line, start) for each line from byte from on (start: the line's first byte, from
// 0), until visit gives false or the file ends; a DOS end-of-file mark ends the file.
template <typename Visit>
void VisitLines(const std::string& contents, size_t from, Visit&& visit) {
  const size_t end = std::min(contents.find(platform::kEndOfFileMark), contents.size());
  for (size_t start = from; start < end;) {
    size_t lineEnd = contents.find('\n', start);
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    std::string line = contents.substr(start, lineEnd - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!visit(line, start)) return;
    start = lineEnd + 1;
  }
}

// Characters 2 and 3 as a number, as every line is read, comments too.
int16_t TopicOf(const std::string& line) {
  return base::Cint(toolkit::NumberValue(line.substr(1, 2)));
}

bool IsTopicLine(const std::string& line) {
  return line.size() >= 4 && line[0] == 'H' && line[3] == '=';
}

std::string ShownText(const std::string& line) {
  std::string text = line.substr(4, kShownCharacters);
  const size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

struct Viewer {
  std::string contents;
  int16_t topic = 0;
  int16_t selected = 0;  // the contents line
  std::vector<std::string> lines;
  int16_t top = 1;  // the first line shown
  int16_t x = 0, y = 0;
};

int16_t Count(const Viewer& v) { return static_cast<int16_t>(v.lines.size()); }

const std::string& Line(const Viewer& v, int n) {
  static const std::string kNone;
  return n >= 1 && n <= Count(v) ? v.lines[static_cast<size_t>(n - 1)] : kNone;
}

// The lines of v.topic; false after message 51. A topic without an index entry has none.
bool LoadTopic(Viewer& v) {
  v.lines.clear();
  if (v.topic < 0 || v.topic >= kHelpTopics) return true;
  const int32_t position = Help.HelpIndex[static_cast<size_t>(v.topic)];
  if (position < 1) return true;
  const size_t capacity = v.topic == 0 ? kContentsCapacity : kTopicCapacity;
  bool wrong = false;
  VisitLines(v.contents, static_cast<size_t>(position - 1), [&](const std::string& line, size_t) {
    if (line.size() <= 3) return true;
    const int16_t t = TopicOf(line);
    if (t > v.topic) return false;
    if (line[0] == 'H' && t < v.topic) return true;
    if (IsTopicLine(line)) {
      v.lines.push_back(ShownText(line));
      return v.lines.size() < capacity;
    }
    if (line[0] == ';') return true;
    wrong = true;
    return false;
  });
  if (wrong) toolkit::MessageBox("", state::kHelpFileMalformed);
  return !wrong;
}

void WriteCentred(int16_t row, const std::string& text) {
  platform::WriteText(row, toolkit::CentredColumn(text), text);
}

void DrawHelpWindow() {
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  platform::SetColours(Config.ShadeColour2, Config.BackColour);
  toolkit::DrawFrame(8, 3, 71, 23);
  toolkit::DrawColumnRule(69, 3, 23);
  platform::FillBox(70 * cw, 5 * ch, 71 * cw, 22 * ch - 1, Config.ShadeColour3);
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(4, 70, std::string(1, '\x18'));
  platform::WriteText(22, 70, std::string(1, '\x19'));
  WriteCentred(3, state::DialogueText(kTopLineText));
  WriteCentred(23, state::DialogueText(kBottomLineText));
  platform::SetColours(Config.MaxColour, Config.BackColour);
}

void InvertContentsLine(int16_t line) {
  toolkit::InvertCells(kTextColumn, static_cast<int16_t>(line + 3), 68,
                       static_cast<int16_t>(line + 4));
}

void ShowLines(const Viewer& v) {
  toolkit::ClearCells(kTextColumn, kFirstRow, 68, kLastRow);
  for (int16_t r = 0; r < kPageLines && v.top + r <= Count(v); ++r) {
    platform::WriteText(static_cast<int16_t>(kFirstRow + r), kTextColumn, Line(v, v.top + r));
  }
}

void ShowTopic(Viewer& v) {
  v.top = 1;
  ShowLines(v);
  if (v.topic != 0) return;
  if (v.selected < 1 || v.selected > kContentsEntries) v.selected = 1;
  InvertContentsLine(v.selected);
}

void MoveSelection(Viewer& v, int16_t step) {
  InvertContentsLine(v.selected);
  v.selected = static_cast<int16_t>(v.selected + step);
  if (v.selected < 1) v.selected = kContentsEntries;
  if (v.selected > kContentsEntries) v.selected = 1;
  InvertContentsLine(v.selected);
}

void TurnPage(Viewer& v, bool down) {
  if ((down && v.top + 18 >= Count(v)) || (!down && v.top == 1)) {
    toolkit::SoundError();
    return;
  }
  if (down) {
    v.top = static_cast<int16_t>(v.top + kPageLines);
    if (v.top + kPageLines > Count(v)) v.top = static_cast<int16_t>(Count(v) - 18);
  } else {
    v.top = static_cast<int16_t>(std::max(1, v.top - kPageLines));
  }
  ShowLines(v);
}

bool AtEnd(const Viewer& v, bool back) { return back ? v.top == 1 : v.top + 18 >= Count(v); }

// One line at a time towards the start (back) or the end: once for a key; for a click as long
// as a button stays down (held), with the attention sound once the end is reached.
void ScrollLines(Viewer& v, bool back, bool click, bool held) {
  if (AtEnd(v, back)) {
    toolkit::SoundError();
    return;
  }
  for (;;) {
    if (back) {
      platform::ScrollDown(kTextColumn, kFirstRow, 67, kLastRow, 1);
      --v.top;
      platform::WriteText(kFirstRow, kTextColumn, Line(v, v.top));
    } else {
      platform::ScrollUp(kTextColumn, kFirstRow, 67, kLastRow, 1);
      ++v.top;
      platform::WriteText(kLastRow, kTextColumn, Line(v, v.top + 18));
    }
    if (!click) return;
    if (AtEnd(v, back)) {
      toolkit::SoundAttention();
      return;
    }
    if (!held) return;
    int16_t code = 0;
    toolkit::WaitEvent(v.x, v.y, 1, code);
    if (code < 1 || code > toolkit::kLastButtonCode) return;
  }
}

// The events of the viewer until the user leaves the contents page (or a bad line closes it).
void RunViewer(Viewer& v) {
  if (!LoadTopic(v)) return;
  ShowTopic(v);
  const double cw = Config.CellWidth, ch = Config.CellHeight;
  for (;;) {
    toolkit::ShowPointer(v.x, v.y);
    int16_t code = 0;
    toolkit::WaitEvent(v.x, v.y, 0, code);
    toolkit::HidePointer();
    const bool contents = v.topic == 0;
    const bool click = code <= toolkit::kEnterCode;
    const bool arrowColumn = click && 69.5 * cw < v.x && v.x < 71.5 * cw;
    // The keypad has no button that could be held: a click on an arrow scrolls once.
    const bool held = click && Run.InputMode > 1;
    bool load = false;
    if (contents && code == toolkit::kEnterCode) {
      v.topic = v.selected;
      load = true;
    } else if (code == toolkit::kPgUpCode || code == toolkit::kPgDnCode) {
      TurnPage(v, code == toolkit::kPgDnCode);
    } else if (code == toolkit::kUpCode || (arrowColumn && 3.5 * ch < v.y && v.y < 5 * ch)) {
      if (contents && code == toolkit::kUpCode) {
        MoveSelection(v, -1);
      } else {
        ScrollLines(v, true, code != toolkit::kUpCode, held);
      }
    } else if (code == toolkit::kDownCode || (arrowColumn && 22 * ch < v.y && v.y < 23.5 * ch)) {
      if (contents && code == toolkit::kDownCode) {
        MoveSelection(v, 1);
      } else {
        ScrollLines(v, false, code != toolkit::kDownCode, held);
      }
    } else if (code == toolkit::kEscCode || (30 * cw < v.x && v.x < 50 * cw && v.y > 23 * ch)) {
      if (contents) return;
      v.selected = v.topic;
      v.topic = 0;
      load = true;
    } else if (contents) {
      const auto line = static_cast<int16_t>(base::Fix(v.y / ch) - 3);
      if (line >= 1 && line <= kContentsEntries) {
        v.topic = line;
        load = true;
      } else {
        toolkit::SoundError();
      }
    } else {
      toolkit::SoundError();
    }
    if (load) {
      if (!LoadTopic(v)) return;
      ShowTopic(v);
    }
  }
}

void ClearDrawingArea() {
  platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
}

}  // namespace

void BuildHelpIndex() {
  Help.HelpIndex.fill(0);
  Help.HelpIndex[0] = 1;
  int16_t result = 0;
  files::CheckFileExists("", kHelpFileName, result);
  if (result != 0) state::EndProgram();
  std::string contents;
  const int16_t status = platform::ReadWholeFile(kHelpFileName, contents);
  if (status != platform::kDosOk) {
    toolkit::MessageBox(kHelpFileName, files::DiskFailureMessage(status));
    state::EndProgram();
  }
  if (!IndexHelpText(contents)) {
    toolkit::MessageBox("", state::kHelpFileMalformed);
    state::EndProgram();
  }
}

bool IndexHelpText(const std::string& contents) {
  Help.HelpIndex.fill(0);
  Help.HelpIndex[0] = 1;
  int16_t current = 0;
  bool wrong = false;
  VisitLines(contents, 0, [&](const std::string& line, size_t start) {
    if (line.empty() || line[0] == ';') return true;
    if (!IsTopicLine(line)) {
      wrong = true;
      return false;
    }
    const int16_t t = TopicOf(line);
    if (t == current) return true;
    current = t;
    if (t < 0 || t >= kHelpTopics) return false;
    Help.HelpIndex[static_cast<size_t>(t)] = static_cast<int32_t>(start + 1);
    return true;
  });
  return !wrong;
}

void HelpViewer(int16_t& topic) {
  const int32_t available = platform::FreeStringSpace() - platform::kMemoryReserve;
  if (available < kViewerStringSpace) {
    toolkit::MessageBox(state::DialogueText(kBytesFreeText) + base::NumberText(available),
                        state::kNotEnoughMemory);
    return;
  }
  int16_t result = 0;
  files::CheckFileExists(files::Checks.StartDirectory, kHelpFileName, result);
  if (result != 0) return;
  Viewer v;
  const int16_t status = platform::ReadWholeFile(
      files::PathIn(files::Checks.StartDirectory, kHelpFileName), v.contents);
  if (status != platform::kDosOk) {
    toolkit::MessageBox(kHelpFileName, files::DiskFailureMessage(status));
    return;
  }
  v.topic = topic;
  v.selected = topic;
  v.x = static_cast<int16_t>(45 * Config.CellWidth);
  v.y = static_cast<int16_t>(3 * Config.CellHeight);

  toolkit::HidePointer();
  // The 640 x 350 screen shows help on its second page, over a clean copy of the main screen.
  const bool secondPage = Config.AdapterKind == 4;
  platform::SetColours(Config.ShadeColour2, Config.BackColour);
  if (secondPage) {
    platform::SelectPage(1);
    platform::SelectGraphicsPages(1, 1);
    toolkit::LoadPalette();
    ClearDrawingArea();
  } else {
    toolkit::SaveArea(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom,
                      kSnapshotSlot);
    toolkit::ClearCells(8, 3, 71, 23);
  }
  const int16_t keptShape = Run.AreaCursorShape;
  Run.AreaCursorShape = kHelpCursorShape;
  DrawHelpWindow();

  RunViewer(v);
  topic = v.topic;

  platform::SetColours(Config.CurrentColour, Config.BackColour);
  toolkit::HidePointer();
  if (secondPage) {
    ClearDrawingArea();
    platform::SelectPage(0);
    platform::SelectGraphicsPages(0, 0);
    toolkit::LoadPalette();
  } else {
    toolkit::RestoreArea(kSnapshotSlot);
  }
  Run.AreaCursorShape = keptShape;
}

}  // namespace tools
