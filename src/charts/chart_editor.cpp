/*
 * Edits the global chart table in place through a keyboard loop: each pass opens a field editor on
 * the entry at the cursor, then acts on the key code that ended it. The cursor, the page top, the
 * extent and the two clips live in one Grid that is passed to the handlers, which change the table
 * and redraw only what moved. Around the loop, the whole table is copied first and put back if the
 * user declines the edits. Only then is it measured, because the automatic scale and row limits
 * are taken from the measured results.
 */
#include "charts/chart_editor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "base/basic_numbers.h"
#include "charts/chart_table.h"
#include "platform/devices/keyboard.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/screen.h"
#include "tools/dos_shell.h"

namespace charts {

namespace {

using state::Config;

constexpr int16_t kTitleRow = 4;
constexpr int16_t kNameRow = 5;
constexpr int16_t kFirstDataRow = 7;
constexpr int16_t kLastDataRow = 23;
constexpr int16_t kPageRows = kLastDataRow - kFirstDataRow + 1;
// With this top the last table row falls on the last data row of the screen. A larger top would
// make ShowPage read past the table.
constexpr int16_t kLastTop = kMostRows - kPageRows + 1;  // the top row of the last page
// One less than the 17 rows shown, so a full page step keeps one row of the old page in view.
constexpr int16_t kPageStep = 16;
constexpr int16_t kFirstColumn = 7;
// Start of series 8: 9 * 8 - 2 = 70.
constexpr int16_t kLastColumn = 70;
constexpr int16_t kColumnStep = 9;
constexpr int16_t kTitleColumn = 9;
constexpr int16_t kTitleWidth = 54;
// Leaves two blank cells before the next series, as columns start 9 apart.
constexpr int16_t kValueWidth = 7;
constexpr int16_t kValueColour = 15;
constexpr int16_t kTextBackground = 0;

constexpr int kHeadingText = 50;
constexpr int kTitleLabel = 51;
constexpr int kNameLabel = 52;
constexpr int kKeyLine = 53;
constexpr int kEndQuestion = 82;
constexpr int kEscEnds = 192;
constexpr int kNoLetter = 199;

// The key codes the grid acts on.
constexpr int16_t kPasteSeries = toolkit::kF9Code;
constexpr int16_t kCutSeries = toolkit::kF10Code;
constexpr int16_t kFirstCell = toolkit::kCtrlHomeCode;  // or Shift+Home
constexpr int16_t kLastCell = toolkit::kCtrlEndCode;    // or Shift+End
constexpr int16_t kPasteRow = toolkit::kShiftInsCode;
constexpr int16_t kCutRow = toolkit::kShiftDelCode;

using ValueRow = std::array<float, kMostSeries + 1>;

// A cut series with its name and kind, so that pasting restores all three. Subscripts run from 1,
// as in the table.
struct SeriesCopy {
  std::array<float, kMostRows + 1> values{};
  std::string name, kind;
};

// The editor's working state; it lives for one call.
struct Grid {
  int16_t row = kFirstDataRow;  // screen row of the cursor
  int16_t column = kFirstColumn;
  int16_t top = 1;     // the table row on the first data row of the screen
  int16_t extent = 1;  // the highest table row that may hold data
  // Both clips start empty, so a paste before any cut inserts a blank series or row. Pasting does
  // not clear them, and the same clip can be pasted again.
  SeriesCopy seriesClip;
  ValueRow rowClip{};
};

// What the end question can put back: everything the grid can change.
struct TableCopy {
  std::string title;
  std::array<std::string, kMostSeries + 1> names, kinds;
  std::array<ValueRow, kMostRows + 1> values{};
};

size_t Index(int16_t value) { return static_cast<size_t>(value); }

// Inverse of ColumnOf for the starting columns: 7 gives (7 + 2) / 9 = 1 and 70 gives 8.
int16_t SeriesAt(int16_t column) { return static_cast<int16_t>((column + 2) / kColumnStep); }
int16_t ColumnOf(int16_t series) { return static_cast<int16_t>(kColumnStep * series - 2); }

bool OnDataRow(const Grid& g) { return g.row >= kFirstDataRow; }
// The table row at the cursor, or 0 on the title and names rows, which callers use as "not on
// data". With top 5 and screen row 10 it is 5 + 10 - 7 = 8.
int16_t TableRow(const Grid& g) {
  return OnDataRow(g) ? static_cast<int16_t>(g.top + g.row - kFirstDataRow) : int16_t{0};
}

void WriteCentred(int16_t row, const std::string& text) {
  platform::WriteText(row, toolkit::CentredColumn(text), text);
}

// The values of a table row from column 7 on; empty cells stay blank.
void ShowValues(int16_t screenRow, int16_t tableRow) {
  platform::SetColours(kValueColour, kTextBackground);
  // Blanks columns 7 to 78 first, since zero cells write nothing and would otherwise leave old
  // digits standing.
  platform::WriteRepeated(screenRow, kFirstColumn, ' ', 78 - kFirstColumn + 1);
  const ValueRow& values = ChartTable.ChartValue[Index(tableRow)];
  for (int16_t s = 1; s <= kMostSeries; ++s) {
    const float value = values[Index(s)];
    // Zero doubles as the empty cell, so a typed 0 is shown as blank too.
    if (value != 0) platform::WriteText(screenRow, ColumnOf(s), toolkit::FormatReal(value, 7));
  }
}

void ShowRow(int16_t screenRow, int16_t tableRow) {
  platform::SetColours(Config.FrameColour, kTextBackground);
  platform::WriteRepeated(screenRow, 1, ' ', kFirstColumn - 1);
  platform::WriteText(screenRow, 1, toolkit::FormatInt(tableRow, 3));
  platform::WriteText(screenRow, 5, ":");
  ShowValues(screenRow, tableRow);
}

// Needs top between 1 and kLastTop, so that all 17 rows exist in the table.
void ShowPage(const Grid& g) {
  for (int16_t i = 0; i < kPageRows; ++i) {
    ShowRow(static_cast<int16_t>(kFirstDataRow + i), static_cast<int16_t>(g.top + i));
  }
}

void ShowNames() {
  platform::SetColours(kValueColour, kTextBackground);
  platform::WriteRepeated(kNameRow, kFirstColumn, ' ', 78 - kFirstColumn + 1);
  for (int16_t s = 1; s <= kMostSeries; ++s) {
    platform::WriteText(kNameRow, ColumnOf(s),
                        ChartTable.SeriesName[Index(s)].substr(0, kSeriesNameLength));
  }
}

void DrawHeading() {
  platform::SetColours(15, kTextBackground);
  toolkit::DrawFrame(0, 0, 79, 24);
  WriteCentred(2, state::DialogueText(kHeadingText) + " " + state::DialogueText(kEscEnds));
  platform::WriteText(kTitleRow, 1, state::DialogueText(kTitleLabel));
  platform::WriteText(kNameRow, 1, state::DialogueText(kNameLabel));
  platform::WriteText(6, 2, state::DialogueText(kKeyLine));
  platform::SetColours(kValueColour, kTextBackground);
  platform::WriteText(kTitleRow, kTitleColumn, ChartTable.ChartTitle.substr(0, kTitleWidth));
  ShowNames();
}

// Puts the cursor on a data row with the given page top, drawing the page when the top changes.
void ShowTableRow(Grid& g, int16_t top, int16_t tableRow) {
  if (top != g.top) {
    g.top = top;
    ShowPage(g);
  }
  g.row = static_cast<int16_t>(kFirstDataRow + tableRow - g.top);
}

// One row up or down: past the edge of the screen the page scrolls by one line.
void StepRow(Grid& g, int16_t tableRow) {
  if (tableRow < g.top) {
    platform::SetColours(kValueColour, kTextBackground);
    platform::ScrollDown(1, kFirstDataRow, 78, kLastDataRow, 1);
    g.top = tableRow;
    ShowRow(kFirstDataRow, tableRow);
  } else if (tableRow >= g.top + kPageRows) {
    platform::SetColours(kValueColour, kTextBackground);
    platform::ScrollUp(1, kFirstDataRow, 78, kLastDataRow, 1);
    g.top = static_cast<int16_t>(g.top + 1);
    ShowRow(kLastDataRow, tableRow);
  }
  g.row = static_cast<int16_t>(kFirstDataRow + tableRow - g.top);
}

void ToFirstDataRow(Grid& g) {
  // From the title the cursor goes to series 1; from the names row it keeps its series.
  if (g.row == kTitleRow) g.column = kFirstColumn;
  ShowTableRow(g, 1, 1);
}

void EditField(Grid& g, int16_t& code) {
  platform::SetColours(kValueColour, kTextBackground);
  if (g.row == kTitleRow) {
    toolkit::FieldEdit(kTitleRow, kTitleColumn, kTitleWidth, 0, ChartTable.ChartTitle, code);
  } else if (g.row == kNameRow) {
    // Fixed mode: Left and Right step to the neighbouring names.
    toolkit::FieldEdit(kNameRow, g.column, static_cast<int16_t>(-kSeriesNameLength), 0,
                       ChartTable.SeriesName[Index(SeriesAt(g.column))], code);
  } else {
    // A reference, so the typed number goes straight into the table. Undoing it relies on the copy
    // taken by EditChartTable.
    float& value = ChartTable.ChartValue[Index(TableRow(g))][Index(SeriesAt(g.column))];
    toolkit::RealField(g.row, g.column, kValueWidth, value, 0, 0, code);
  }
}

void CopySeries(int16_t to, int16_t from) {
  ChartTableState& t = ChartTable;
  for (int16_t r = 1; r <= kMostRows; ++r) {
    t.ChartValue[Index(r)][Index(to)] = t.ChartValue[Index(r)][Index(from)];
  }
  t.SeriesName[Index(to)] = t.SeriesName[Index(from)];
  t.SeriesKind[Index(to)] = t.SeriesKind[Index(from)];
}

// Closes the gap by moving the later series one place left, then empties series 8.
void CutSeries(Grid& g) {
  ChartTableState& t = ChartTable;
  const int16_t s = SeriesAt(g.column);
  // Starting from a blank clip keeps the rows below the extent at 0, as only rows up to the extent
  // are copied.
  g.seriesClip = SeriesCopy{};
  for (int16_t r = 1; r <= g.extent; ++r) {
    g.seriesClip.values[Index(r)] = t.ChartValue[Index(r)][Index(s)];
  }
  g.seriesClip.name = t.SeriesName[Index(s)];
  g.seriesClip.kind = t.SeriesKind[Index(s)];
  // Ascending order matters: each series is copied left before its own place is overwritten.
  for (int16_t k = s; k < kMostSeries; ++k) CopySeries(k, static_cast<int16_t>(k + 1));
  for (int16_t r = 1; r <= kMostRows; ++r) t.ChartValue[Index(r)][kMostSeries] = 0;
  t.SeriesName[kMostSeries].clear();
  t.SeriesKind[kMostSeries].clear();
  ShowNames();
  ShowPage(g);
}

// Opens a gap at the cursor by moving series right from the last one down. What series 8 held is
// lost.
void PasteSeries(Grid& g) {
  ChartTableState& t = ChartTable;
  const int16_t s = SeriesAt(g.column);
  for (int16_t k = kMostSeries; k > s; --k) CopySeries(k, static_cast<int16_t>(k - 1));
  for (int16_t r = 1; r <= kMostRows; ++r) {
    t.ChartValue[Index(r)][Index(s)] = g.seriesClip.values[Index(r)];
  }
  t.SeriesName[Index(s)] = g.seriesClip.name;
  t.SeriesKind[Index(s)] = g.seriesClip.kind;
  ShowNames();
  ShowPage(g);
}

// The main loop has raised the extent to at least the cursor row, so the cut lies within it. With
// extent 10 and a cut at row 4, the extent becomes 9, rows 5..10 move to 4..9 and row 10 is
// cleared.
void CutRow(Grid& g) {
  auto& values = ChartTable.ChartValue;
  const int16_t r = TableRow(g);
  g.extent = std::max<int16_t>(1, static_cast<int16_t>(g.extent - 1));
  g.rowClip = values[Index(r)];
  for (int16_t i = r; i <= g.extent; ++i)
    values[Index(i)] = values[Index(static_cast<int16_t>(i + 1))];
  values[Index(static_cast<int16_t>(g.extent + 1))] = ValueRow{};
  platform::SetColours(kValueColour, kTextBackground);
  // Scrolls from column 7 on, leaving the row labels in place. The uncovered bottom line then gets
  // the values of the page's last table row.
  platform::ScrollUp(kFirstColumn, g.row, 78, kLastDataRow, 1);
  ShowValues(kLastDataRow, static_cast<int16_t>(g.top + kPageRows - 1));
}

void PasteRow(Grid& g) {
  auto& values = ChartTable.ChartValue;
  const int16_t r = TableRow(g);
  // The extent stops at the table's last row. In a table filled that far, the paste pushes that
  // row's values out.
  g.extent = std::min<int16_t>(kMostRows, static_cast<int16_t>(g.extent + 1));
  // Runs downwards so that no row is overwritten before it has moved: with extent 10 and a paste
  // at row 4, rows 10..4 go to 11..5.
  for (int16_t i = g.extent; i > r; --i)
    values[Index(i)] = values[Index(static_cast<int16_t>(i - 1))];
  values[Index(r)] = g.rowClip;
  platform::SetColours(kValueColour, kTextBackground);
  platform::ScrollDown(kFirstColumn, g.row, 78, kLastDataRow, 1);
  ShowValues(g.row, r);
}

// Row 1 can only be on screen row 7 with top 1, so leaving it upwards for the names needs no
// scrolling.
void MoveUp(Grid& g) {
  const int16_t r = TableRow(g);
  if (r > 1) {
    StepRow(g, static_cast<int16_t>(r - 1));
  } else if (OnDataRow(g)) {
    g.row = kNameRow;
  } else if (g.row == kNameRow) {
    g.row = kTitleRow;
  } else {
    toolkit::SoundAttention();
  }
}

void MoveDown(Grid& g) {
  const int16_t r = TableRow(g);
  if (OnDataRow(g)) {
    if (r < kMostRows) {
      StepRow(g, static_cast<int16_t>(r + 1));
    } else {
      toolkit::SoundAttention();
    }
  } else if (g.row == kNameRow) {
    ToFirstDataRow(g);
  } else {
    g.row = kNameRow;
    // The title has no series, so coming down from it starts at series 1.
    g.column = kFirstColumn;
  }
}

void MoveAcross(Grid& g, int16_t step) {
  const auto column = static_cast<int16_t>(g.column + step);
  if (g.row == kTitleRow || column < kFirstColumn || column > kLastColumn) {
    toolkit::SoundAttention();
    return;
  }
  g.column = column;
}

// Top and row are limited separately, which keeps the cursor on the page. From top 20, row 25 the
// result is top 4, row 9, on the same screen row; from top 10, row 20 it is top 1, row 4, three
// screen rows higher.
void PageUp(Grid& g) {
  const int16_t r = TableRow(g);
  // Also covers the title and names rows, where the table row is 0.
  if (r <= 1) {
    toolkit::SoundAttention();
    return;
  }
  ShowTableRow(g, std::max<int16_t>(1, static_cast<int16_t>(g.top - kPageStep)),
               std::max<int16_t>(1, static_cast<int16_t>(r - kPageStep)));
}

void PageDown(Grid& g) {
  const int16_t r = TableRow(g);
  if (!OnDataRow(g)) {
    ToFirstDataRow(g);
  } else if (r < kMostRows) {
    // Near the end the top stops at kLastTop while the row may go on to the last one, so the
    // cursor moves down the screen.
    ShowTableRow(g, std::min<int16_t>(kLastTop, static_cast<int16_t>(g.top + kPageStep)),
                 std::min<int16_t>(kMostRows, static_cast<int16_t>(r + kPageStep)));
  } else {
    toolkit::SoundAttention();
  }
}

void ToFirstCell(Grid& g) {
  if (OnDataRow(g) && TableRow(g) == 1 && g.column == kFirstColumn) {
    toolkit::SoundAttention();
    return;
  }
  g.column = kFirstColumn;
  ShowTableRow(g, 1, 1);
}

// Goes to the extent, not the table's last row, and keeps the series. From the title or names it
// goes to row 1 instead.
void ToLastRow(Grid& g) {
  if (!OnDataRow(g)) {
    ToFirstDataRow(g);
    return;
  }
  if (TableRow(g) == g.extent) {
    toolkit::SoundAttention();
    return;
  }
  const bool visible = g.extent >= g.top && g.extent < g.top + kPageRows;
  // An extent outside the page is brought to the bottom line: extent 40 gives top 24 and screen
  // row 7 + 40 - 24 = 23. Small extents use top 1.
  ShowTableRow(g, visible ? g.top : std::max<int16_t>(1, static_cast<int16_t>(g.extent - 16)),
               g.extent);
}

// The end question: false when the edits are to be thrown away.
bool KeepEdits() {
  platform::SetColours(15, kTextBackground);
  toolkit::ClearCells(10, 10, 69, 14);
  toolkit::DrawFrame(10, 10, 69, 14);
  WriteCentred(12, state::DialogueText(kEndQuestion));
  // Drops keys typed ahead, so that a leftover keystroke cannot answer the question.
  platform::FlushKeyboard();
  int16_t ascii = 0, code = toolkit::kNoKey;
  do {
    toolkit::ReadKey(ascii, code);
  } while (code == toolkit::kNoKey || (code == 0 && ascii == 0));
  if (code == toolkit::kEscCode) return false;
  const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(ascii))));
  // Matches only if the dialogue text is exactly this one upper-case letter. Other keys, including
  // those without a character, keep the edits.
  return letter != state::DialogueText(kNoLetter);
}

TableCopy TakeCopy() {
  const ChartTableState& t = ChartTable;
  TableCopy copy;
  copy.title = t.ChartTitle;
  copy.names = t.SeriesName;
  copy.kinds = t.SeriesKind;
  copy.values = t.ChartValue;
  return copy;
}

void PutBack(const TableCopy& copy) {
  ChartTableState& t = ChartTable;
  t.ChartTitle = copy.title;
  t.SeriesName = copy.names;
  t.SeriesKind = copy.kinds;
  t.ChartValue = copy.values;
}

}  // namespace

void EditChartGrid() {
  Grid g;
  g.extent = std::max<int16_t>(1, ChartTable.RowCount);
  DrawHeading();
  ShowPage(g);
  for (;;) {
    // Done before the edit, so a value typed in the cursor row lies within the extent used by cuts
    // and pastes.
    g.extent = std::max(g.extent, TableRow(g));
    int16_t code = 0;
    EditField(g, code);
    switch (code) {
      case toolkit::kEscCode: platform::HideCursor(); return;
      case toolkit::kUpCode: MoveUp(g); break;
      case toolkit::kDownCode: MoveDown(g); break;
      case toolkit::kLeftCode: MoveAcross(g, -kColumnStep); break;
      case toolkit::kRightCode: MoveAcross(g, kColumnStep); break;
      case toolkit::kPgUpCode: PageUp(g); break;
      case toolkit::kPgDnCode: PageDown(g); break;
      case kFirstCell: ToFirstCell(g); break;
      case kLastCell: ToLastRow(g); break;
      case kCutSeries:
      case kPasteSeries:
        if (g.row == kTitleRow) {
          toolkit::SoundError();
        } else if (code == kCutSeries) {
          CutSeries(g);
        } else {
          PasteSeries(g);
        }
        break;
      case kCutRow:
      case kPasteRow:
        if (!OnDataRow(g)) {
          toolkit::SoundError();
        } else if (code == kCutRow) {
          CutRow(g);
        } else {
          PasteRow(g);
        }
        break;
      // Other codes change nothing, and the loop opens the same field again.
      default: break;
    }
  }
}

void EditChartTable() {
  tools::LeaveGraphicsScreen();
  // The whole table is kept, not only the rows in use: the grid can put values below them.
  const TableCopy copy = TakeCopy();
  EditChartGrid();
  if (!KeepEdits()) PutBack(copy);
  // Runs after a possible PutBack, so the measurements describe the table that was actually kept.
  MeasureChartTable();
  ChartTableState& t = ChartTable;
  // With automatic scaling off, the limits stay as they were even if the new values exceed them.
  if (t.AutoScale == 1) {
    t.ScaleMin = t.ValueMin;
    t.ScaleMax = t.ValueMax;
  }
  if (t.AutoRows == 1) {
    t.FirstRow = 1;
    t.LastRow = t.RowCount;
  }
  tools::ReturnToGraphicsScreen();
}

}  // namespace charts
