#include "toolkit/list_editor.h"

#include <algorithm>
#include <vector>

#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace toolkit {

void (*LineCheckHook)(const std::string&, int16_t, int16_t&) = nullptr;

namespace {

using state::Config;

constexpr int kHintText = 192;
constexpr int16_t kScriptMenuItem = 12;
constexpr int16_t kPrefixWidth = 6;  // "nnnn: " in front of each line

struct Editor {
  std::span<std::string> lines;
  int16_t capacity = 0;  // the lines the caller handed over: nothing beyond is touched
  int16_t count = 0;     // the lines that can be edited now
  int16_t width = 0;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t pageSize = 0;
  int16_t first = 1;  // the line on the first row of the page
  int16_t line = 1;   // the line being edited
  bool onPageOne = false;
};

std::string& Line(Editor& e, int16_t n) { return e.lines[static_cast<size_t>(n)]; }

int16_t RowOf(const Editor& e, int16_t n) {
  return static_cast<int16_t>(e.top + 3 + (n - e.first));
}

// The last three digits of the number, right-aligned, then a colon and a blank.
std::string LinePrefix(int16_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() > 3) digits.erase(0, digits.size() - 3);
  return std::string(4 - digits.size(), ' ') + digits + ": ";
}

void ShowLine(Editor& e, int16_t n) {
  const int16_t row = RowOf(e, n);
  if (n > e.count) {
    platform::SetColours(Config.MaxColour, Config.BackColour);
    platform::WriteRepeated(row, static_cast<int16_t>(e.left + 1), ' ',
                            static_cast<int16_t>(kPrefixWidth + e.width));
    return;
  }
  platform::SetColours(Config.ShadeColour1, Config.BackColour);
  platform::WriteText(row, static_cast<int16_t>(e.left + 1), LinePrefix(n));
  std::string text = Line(e, n).substr(0, static_cast<size_t>(e.width));
  text.resize(static_cast<size_t>(e.width), ' ');
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteText(row, static_cast<int16_t>(e.left + kPrefixWidth + 1), text);
}

void ShowPage(Editor& e) {
  for (int16_t i = 0; i < e.pageSize; ++i) ShowLine(e, static_cast<int16_t>(e.first + i));
}

// Moves the page as little as it takes to show the current line; redraws when it moved.
void KeepOnPage(Editor& e) {
  const int16_t before = e.first;
  if (e.line < e.first) e.first = e.line;
  if (e.line >= e.first + e.pageSize) e.first = static_cast<int16_t>(e.line - e.pageSize + 1);
  if (e.first != before) ShowPage(e);
}

int16_t LastUsedLine(Editor& e) {
  for (int16_t n = e.capacity; n > 1; --n) {
    if (!Line(e, n).empty()) return n;
  }
  return 1;
}

void ClearDrawingArea() {
  platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
}

void OpenArea(Editor& e, const std::string& title) {
  HidePointer();
  const int16_t cw = Config.CellWidth;
  const int16_t ch = Config.CellHeight;
  // The 640 x 350 screen has a second page: a tall editor gets a blank one, as large windows do.
  e.onPageOne = Config.AdapterKind == 4 && e.bottom - e.top > 15;
  if (e.onPageOne) {
    platform::SelectPage(1);
    platform::SelectGraphicsPages(1, 1);
    LoadPalette();
    ClearDrawingArea();
  } else {
    SaveArea(static_cast<int16_t>(e.left * cw), static_cast<int16_t>(e.top * ch),
             static_cast<int16_t>((e.right + 1) * cw - 1),
             static_cast<int16_t>((e.bottom + 1) * ch - 1), 0);
  }
  // Also on page 1: the editor may reach beyond the drawing area cleared there.
  ClearCells(e.left, e.top, e.right, e.bottom);
  platform::SetColours(Config.ShadeColour2, Config.BackColour);
  DrawFrame(e.left, e.top, e.right, e.bottom);
  DrawRule(e.left, static_cast<int16_t>(e.top + 2), e.right);

  const int inner = e.right - e.left - 1;
  std::string heading = title + " " + state::DialogueText(kHintText);
  if (static_cast<int>(heading.size()) > inner) heading.resize(static_cast<size_t>(inner));
  const int column = e.left + 1 + (inner - static_cast<int>(heading.size())) / 2;
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(static_cast<int16_t>(e.top + 1), static_cast<int16_t>(column), heading);
  ShowPage(e);
}

void CloseArea(const Editor& e) {
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  HidePointer();
  if (e.onPageOne) {
    ClearDrawingArea();
    platform::SelectPage(0);
    platform::SelectGraphicsPages(0, 0);
    LoadPalette();
  } else {
    RestoreArea(0);
  }
}

// Whether the line may be left: while the script is edited it must parse (the parser shows
// what is wrong with it).
bool LineAccepted(Editor& e) {
  const std::string& text = Line(e, e.line);
  if (state::Run.MenuItem != kScriptMenuItem || text.empty() || text[0] == '*') return true;
  int16_t error = 0;
  if (LineCheckHook != nullptr) LineCheckHook(text, e.line, error);
  return error == 0;
}

// Shift+Ins: the lines from the current one move down, the last one is lost.
void InsertLine(Editor& e) {
  const auto at = e.lines.begin() + e.line;
  std::rotate(at, e.lines.begin() + e.capacity, e.lines.begin() + e.capacity + 1);
  Line(e, e.line).clear();
  ShowPage(e);
}

// Shift+Del: the following lines move up and an empty one comes in at the end.
void DeleteLine(Editor& e) {
  const auto at = e.lines.begin() + e.line;
  std::rotate(at, at + 1, e.lines.begin() + e.capacity + 1);
  Line(e, e.capacity).clear();
  ShowPage(e);
}

// Esc: the question whether to keep the changes, on the editor's title rows.
bool KeepChanges(const Editor& e) {
  const int16_t m = static_cast<int16_t>(std::min(e.right - e.left - 2, 29));
  int16_t x = 0, y = 0;
  OpenWindow(static_cast<int16_t>(e.left + 1), static_cast<int16_t>(e.top + 1),
             static_cast<int16_t>(e.left + m), static_cast<int16_t>(e.top + 3), x, y);
  int16_t answer = 0;
  WaitAnswer(x, y, answer);
  return answer != kAnswerCancel;
}

}  // namespace

void ListEditor(const std::string& title, std::span<std::string> lines, int16_t& count,
                int16_t width, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Editor e;
  e.lines = lines;
  const size_t slots = lines.empty() ? 0 : lines.size() - 1;
  e.capacity = count < 1 ? 0 : static_cast<int16_t>(std::min(slots, static_cast<size_t>(count)));
  e.count = e.capacity;
  e.width = std::min(width, static_cast<int16_t>(right - left - 7));
  e.left = left;
  e.top = top;
  e.right = right;
  e.bottom = bottom;
  e.pageSize = static_cast<int16_t>(bottom - top - 3);
  if (e.capacity < 1 || e.width < 1 || e.pageSize < 1) return;
  count = e.capacity;

  OpenArea(e, title);

  // The copy for the Esc question, when the string space holds it.
  const int32_t free = platform::FreeStringSpace() - platform::kMemoryReserve;
  const double room = static_cast<double>(free) / static_cast<double>(width + 4);
  const bool backedUp = e.capacity < room;
  std::vector<std::string> backup;
  if (backedUp) backup.assign(lines.begin() + 1, lines.begin() + e.capacity + 1);

  for (;;) {
    if (platform::FreeStringSpace() < platform::kMemoryReserve) {
      const auto cut = std::max(LastUsedLine(e), e.line);
      if (cut != e.count) {
        e.count = cut;
        ShowPage(e);
      }
    }
    platform::SetColours(Config.MaxColour, Config.BackColour);
    int16_t code = 0;
    FieldEdit(RowOf(e, e.line), static_cast<int16_t>(left + kPrefixWidth + 1), e.width, 0,
              Line(e, e.line), code);
    if (!LineAccepted(e)) continue;

    switch (code) {
      case kUpCode:
      case kPgUpCode:
        if (e.line == 1) {
          SoundAttention();
          break;
        }
        if (code == kPgUpCode) {
          // The page and the line go back together, so the line keeps its row where it can.
          e.first = static_cast<int16_t>(std::max(1, e.first - e.pageSize));
          e.line = static_cast<int16_t>(std::max(1, e.line - e.pageSize));
          ShowPage(e);
        } else {
          --e.line;
        }
        KeepOnPage(e);
        break;
      case kDownCode:
      case kPgDnCode:
        if (e.line >= e.count) {
          SoundAttention();
          break;
        }
        if (code == kPgDnCode) {
          const int lastFirst = std::max(1, e.count - e.pageSize + 1);
          e.first = static_cast<int16_t>(std::min(lastFirst, e.first + e.pageSize));
          e.line = static_cast<int16_t>(std::min<int>(e.count, e.line + e.pageSize));
          ShowPage(e);
        } else {
          ++e.line;
        }
        KeepOnPage(e);
        break;
      case kCtrlHomeCode:
        e.line = 1;
        KeepOnPage(e);
        break;
      case kCtrlEndCode:
        e.line = std::min(LastUsedLine(e), e.count);
        KeepOnPage(e);
        break;
      case kShiftInsCode: InsertLine(e); break;
      case kShiftDelCode: DeleteLine(e); break;
      case kEscCode:
        if (!KeepChanges(e) && backedUp) {
          std::copy(backup.begin(), backup.end(), lines.begin() + 1);
          count = e.capacity;
        } else {
          count = e.count;
        }
        CloseArea(e);
        return;
      default: break;  // the same line again
    }
  }
}

}  // namespace toolkit
