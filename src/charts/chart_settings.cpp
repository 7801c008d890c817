// Every choice of the window is shown by inverting its cells, so a change inverts the old mark
// back and the new one; the boxes around the choices lie on the cell edges the marks end at.
#include "charts/chart_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/basic_numbers.h"
#include "charts/chart_table.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/list_editor.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace charts {

namespace {

using state::Config;

constexpr int kTitleText = 54;
constexpr int kKindHeader = 55;
constexpr int kLayoutText = 56;
constexpr int kLegendText = 57;
constexpr int kBelowText = 58;
constexpr int kRightText = 59;
constexpr int kGridText = 81;
constexpr int kRowLabelsText = 60;
constexpr int kRangeText = 61;
constexpr int kDepthText = 62;
constexpr int kRowsText = 63;
constexpr int kScaleText = 64;
constexpr int kAutoRowsText = 65;
constexpr int kOrText = 194;
constexpr int kFirstText = 66;
constexpr int kLastText = 67;
constexpr int kAutoScaleText = 68;
constexpr int kMinText = 69;
constexpr int kMaxText = 70;
constexpr int kLogText = 71;

// The kind grid: kind k on columns 11 + 6k .. 16 + 6k, the header on row 6, series s on row
// 6 + s; the patterns from column 67.
constexpr int16_t kGridLeft = 17;
// The grid runs between cell edges: eight kinds of six columns take 17 + 48 = 65, so column 64 is
// the last one inside it.
constexpr int16_t kGridRight = 65;
constexpr int16_t kHeaderRow = 6;
constexpr int16_t kPatternColumn = 67;
constexpr int16_t kNameColumn = 9;

// The three buttons on the right: row labels, range and scale, depth.
constexpr int16_t kButtonLeft = 49;
// A right edge, like kGridRight and kLegendRight: the last column of the button is 65, which is
// also the last one ClickSettings accepts.
constexpr int16_t kButtonRight = 66;
constexpr int16_t kLabelsRow = 16;
constexpr int16_t kRangeRow = 18;
constexpr int16_t kDepthRow = 20;

constexpr int16_t kLegendLeft = 34;
constexpr int16_t kLegendRight = 42;
constexpr int16_t kBelowRow = 17;
constexpr int16_t kRightRow = 18;
constexpr int16_t kGridRow = 20;

size_t Index(int16_t value) { return static_cast<size_t>(value); }

// The kind is kept as text in the table. A number outside 1 to 8 gives 0, meaning no kind, so
// callers can use a non-zero result directly as a grid column.
int16_t KindOf(int16_t series) {
  const int16_t kind = base::Cint(toolkit::NumberValue(ChartTable.SeriesKind[Index(series)]));
  return kind >= 1 && kind <= 8 ? kind : int16_t{0};
}

// Starts half the text length left of the centre: ten characters around column 40 begin at column
// 35.
void WriteCentred(int16_t row, double centre, const std::string& text) {
  platform::WriteText(row, base::Cint(centre - static_cast<double>(text.size()) / 2), text);
}

// Sets the colours itself and leaves them set, so a plain WriteText straight after it, as in
// DrawRangeWindow, comes out in the same colours.
void WriteLabel(int16_t row, int16_t column, int text) {
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(row, column, state::DialogueText(text));
}

// Boxes and rules on the cell edges, where the marks of InvertCells end.
void DrawCellBox(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  platform::DrawBox(left * cw, top * ch, right * cw, bottom * ch, Config.ShadeColour1);
}
void DrawCellRow(int16_t left, int16_t row, int16_t right) {
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  platform::DrawLine(left * cw, row * ch, right * cw, row * ch, Config.ShadeColour1);
}
void DrawCellColumn(int16_t column, int16_t top, int16_t bottom) {
  const int cw = Config.CellWidth, ch = Config.CellHeight;
  platform::DrawLine(column * cw, top * ch, column * cw, bottom * ch, Config.ShadeColour1);
}

// The right column is an edge and is not inverted itself. Inverting the same cells twice restores
// them, and every mark in both windows depends on that.
void InvertRow(int16_t left, int16_t row, int16_t right) {
  toolkit::InvertCells(left, row, right, static_cast<int16_t>(row + 1));
}

// Kind 3 inverts from edge 29 to edge 35. The kind is read from the table, so the old mark has to
// be removed before the stored kind changes; afterwards its place is no longer known.
void ToggleKindMark(int16_t series) {
  const int16_t kind = KindOf(series);
  if (kind == 0) return;
  InvertRow(static_cast<int16_t>(11 + 6 * kind), static_cast<int16_t>(kHeaderRow + series),
            static_cast<int16_t>(17 + 6 * kind));
}

// The first toggle takes away the mark of the kind still stored, the second sets the mark of the
// new one. With kind 0 the text becomes empty and the row ends up without a mark.
void SetKind(int16_t series, int16_t kind) {
  ToggleKindMark(series);
  ChartTable.SeriesKind[Index(series)] = kind == 0 ? std::string() : std::to_string(kind);
  ToggleKindMark(series);
}

// Layouts 1 to 4 form two rows of two: odd ones start at column 15, even ones at 20, and 3 and 4
// lie two rows lower. Layout 4 thus inverts columns 20 to 24 on rows 19 and 20. Any other layout
// has no mark, so toggling it does nothing.
void ToggleLayoutMark() {
  const int16_t layout = ChartTable.ChartLayout;
  if (layout < 1 || layout > 4) return;
  const auto left = static_cast<int16_t>(layout % 2 == 0 ? 20 : 15);
  const auto top = static_cast<int16_t>(layout >= 3 ? 19 : 17);
  toolkit::InvertCells(left, top, static_cast<int16_t>(left + 5), static_cast<int16_t>(top + 2));
}

// Every place other than "R" is marked on the lower-legend row. As with the kinds, call it once
// before LegendPlace changes and once after.
void ToggleLegendMark() {
  InvertRow(kLegendLeft, ChartTable.LegendPlace == "R" ? kRightRow : kBelowRow, kLegendRight);
}

// Changes the value and its mark together, so one inversion keeps them in step. This holds as long
// as the mark was shown exactly when the value was 1, which is how ShowMarks and
// RangeAndScaleWindow set it up. Any value other than 1 counts as off and becomes 1.
void ToggleSwitch(int16_t& value, int16_t left, int16_t row, int16_t right) {
  value = value == 1 ? int16_t{0} : int16_t{1};
  InvertRow(left, row, right);
}

void ShowPattern(int16_t series) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteText(static_cast<int16_t>(kHeaderRow + series), kPatternColumn,
                      toolkit::FormatInt(ChartTable.SeriesPattern[Index(series)], 2));
}

// Draws the window without any marks, so ShowMarks has to follow it; text written over a mark
// later would spoil the inversion. All kMostSeries rows are drawn, including those of series not
// in use.
void DrawSettingsWindow() {
  const ChartTableState& t = ChartTable;
  platform::SetColours(Config.MessageColour, Config.BackColour);
  WriteCentred(4, 40, state::DialogueText(kTitleText));
  WriteLabel(kHeaderRow, kGridLeft, kKindHeader);
  for (int16_t s = 1; s <= kMostSeries; ++s) {
    platform::SetColours(Config.MaxColour, Config.BackColour);
    platform::WriteText(static_cast<int16_t>(kHeaderRow + s), kNameColumn,
                        t.SeriesName[Index(s)].substr(0, kSeriesNameLength));
    platform::WriteRepeated(static_cast<int16_t>(kHeaderRow + s), kPatternColumn, ' ', 2);
    ShowPattern(s);
  }
  // The lower edge counts the header row as well as the series rows, hence the extra 1.
  DrawCellBox(kGridLeft, kHeaderRow, kGridRight, kHeaderRow + 1 + kMostSeries);
  DrawCellRow(kGridLeft, kHeaderRow + 1, kGridRight);
  // Seven inner rules, at columns 23, 29 and so on up to 59, split the grid into its eight kinds.
  for (int16_t k = 1; k < 8; ++k) {
    DrawCellColumn(static_cast<int16_t>(kGridLeft + 6 * k), kHeaderRow,
                   kHeaderRow + 1 + kMostSeries);
  }

  WriteLabel(16, 13, kLayoutText);
  // Two by two fields of seven columns and two rows, divided at column 20 and row 19. The marks of
  // ToggleLayoutMark cover the five columns on either side of the middle rule.
  DrawCellBox(13, 17, 27, 21);
  DrawCellColumn(20, 17, 21);
  DrawCellRow(13, 19, 27);

  WriteLabel(16, 35, kLegendText);
  WriteLabel(kBelowRow, 35, kBelowText);
  WriteLabel(kRightRow, 35, kRightText);
  WriteLabel(kGridRow, 35, kGridText);
  DrawCellBox(kLegendLeft, kBelowRow, kLegendRight, kRightRow + 1);
  DrawCellRow(kLegendLeft, kRightRow, kLegendRight);
  DrawCellBox(kLegendLeft, kGridRow, kLegendRight, kGridRow + 1);

  // Each label stands in its own button, on the rows the clicks are taken from.
  WriteLabel(kLabelsRow, 50, kRowLabelsText);
  WriteLabel(kRangeRow, 50, kRangeText);
  WriteLabel(kDepthRow, 50, kDepthText);
  for (int16_t row : {kLabelsRow, kRangeRow, kDepthRow}) {
    DrawCellBox(kButtonLeft, row, kButtonRight, static_cast<int16_t>(row + 1));
  }
}

// To be called once on a freshly drawn window: a second call would invert the marks away again.
void ShowMarks() {
  const ChartTableState& t = ChartTable;
  for (int16_t s = 1; s <= kMostSeries; ++s) ToggleKindMark(s);
  ToggleLayoutMark();
  ToggleLegendMark();
  if (t.GridLines == 1) InvertRow(kLegendLeft, kGridRow, kLegendRight);
  if (t.DepthEffect == 1) InvertRow(kButtonLeft, kDepthRow, kButtonRight);
}

// Integer division maps the six columns of a kind to its number: columns 17 to 22 give 1, 23 to 28
// give 2, and 59 to 64 give 8. ClickSettings lets through only columns 17 to 64, so the result
// stays within 1 to 8.
void ClickKind(int16_t column, int16_t row) {
  const auto kind = static_cast<int16_t>((column - 11) / 6);
  if (row == kHeaderRow) {
    // A click on the header gives the kind to all series in use, without the switching off that a
    // second click in a series row does.
    for (int16_t s = 1; s <= ChartTable.SeriesCount; ++s) SetKind(s, kind);
    return;
  }
  const auto series = static_cast<int16_t>(row - kHeaderRow);
  // A click on the kind a series already has clears it, leaving the series without a kind.
  SetKind(series, KindOf(series) == kind ? int16_t{0} : kind);
}

// The patterns are edited one after the other: Up goes to the series before, every other key
// to the next one, until Enter (or Esc) ends it.
void EditPatterns(int16_t row) {
  // A click on the header row would give series 0, so it starts at series 1. From there the keys
  // can reach every series up to kMostSeries, not just those in use.
  auto series =
      static_cast<int16_t>(std::clamp(row - kHeaderRow, 1, static_cast<int>(kMostSeries)));
  for (;;) {
    int16_t code = 0;
    platform::SetColours(Config.MaxColour, Config.BackColour);
    toolkit::IntegerField(static_cast<int16_t>(kHeaderRow + series), kPatternColumn, 2,
                          ChartTable.SeriesPattern[Index(series)], 0, 15, code);
    if (code == toolkit::kEnterCode || code == toolkit::kEscCode) return;
    if (code == toolkit::kUpCode) {
      // The walk wraps round at both ends: Up from series 1 goes to the last, and the step after
      // the last goes to series 1.
      series = series == 1 ? kMostSeries : static_cast<int16_t>(series - 1);
    } else {
      series = series == kMostSeries ? int16_t{1} : static_cast<int16_t>(series + 1);
    }
  }
}

void ClickLayout(int16_t column, int16_t row) {
  // Clicks in the margin columns 13, 14 and 26 choose layout 5, the one for which DrawPieChart
  // centres the pie on column 40 and labels its slices.
  int16_t layout = 5;
  if (column >= 15 && column <= 25) {
    // The column picks the left or right field and the lower rows add 2: column 21 on row 20 gives
    // 2 + 2 = 4.
    layout = static_cast<int16_t>((column < 20 ? 1 : 2) + (row >= 19 ? 2 : 0));
  }
  ToggleLayoutMark();
  ChartTable.ChartLayout = layout;
  ToggleLayoutMark();
}

void EditRowLabels() {
  // The editor is given the full number of rows rather than RowCount, and the count is a local
  // variable, so labels can be edited beyond the rows in use without altering RowCount here.
  int16_t count = kMostRows;
  toolkit::ListEditor(state::DialogueText(kRowLabelsText),
                      std::span<std::string>(ChartTable.RowLabel), count,
                      static_cast<int16_t>(kRowLabelLength), 34, 7, 65, 22);
}

// The range and scale window.

struct RangeCopy {
  // What Cancel puts back. The members are filled by position in RangeAndScaleWindow, so their
  // order must match the braces there.
  int16_t autoRows, firstRow, lastRow, autoScale;
  float scaleMin, scaleMax;
  int16_t logScale;
};

constexpr int16_t kSwitchLeft = 38;
constexpr int16_t kSwitchRight = 44;
// These rows are shared: the automatic-rows switch stands beside the first row, the
// automatic-scale switch beside the minimum, and the logarithmic switch beside the maximum. The
// column of a click tells switch and field apart.
constexpr int16_t kAutoRowsRow = 12;
constexpr int16_t kLastRowRow = 14;
constexpr int16_t kAutoScaleRow = 17;
constexpr int16_t kLogRow = 19;
constexpr int16_t kRowColumn = 59;
constexpr int16_t kScaleColumn = 51;

// The field is blanked over its full width first, as a shorter text would leave the end of the old
// one standing.
void ShowField(int16_t row, int16_t column, int16_t width, const std::string& text) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteRepeated(row, column, ' ', width);
  platform::WriteText(row, column, text);
}

void ShowRows() {
  ShowField(kAutoRowsRow, kRowColumn, 3, toolkit::FormatInt(ChartTable.FirstRow, 3));
  ShowField(kLastRowRow, kRowColumn, 3, toolkit::FormatInt(ChartTable.LastRow, 3));
}

void ShowScale() {
  ShowField(kAutoScaleRow, kScaleColumn, 7, toolkit::FormatReal(ChartTable.ScaleMin, 7));
  ShowField(kLogRow, kScaleColumn, 7, toolkit::FormatReal(ChartTable.ScaleMax, 7));
}

// Changes the values only; ShowRows has to follow for the window to show them.
void FollowTableRows() {
  ChartTable.FirstRow = 1;
  ChartTable.LastRow = ChartTable.RowCount;
}

// Takes the extremes already stored in the table, without searching the values again. ShowScale
// puts them on the screen.
void FollowTableScale() {
  ChartTable.ScaleMin = ChartTable.ValueMin;
  ChartTable.ScaleMax = ChartTable.ValueMax;
}

void DrawRangeWindow() {
  WriteLabel(8, 41, kRangeText);
  WriteLabel(10, 36, kRowsText);
  WriteLabel(kAutoRowsRow, 39, kAutoRowsText);
  // Written in the colours the WriteLabel before it has set.
  platform::WriteText(kAutoRowsRow, 46,
                      state::DialogueText(kOrText) + " - " + state::DialogueText(kFirstText));
  WriteLabel(kLastRowRow, 53, kLastText);
  WriteLabel(15, 36, kScaleText);
  WriteLabel(kAutoScaleRow, 39, kAutoScaleText);
  WriteLabel(kAutoScaleRow, 46, kMinText);
  WriteLabel(kLogRow, 46, kMaxText);
  WriteLabel(kLogRow, 39, kLogText);
  for (int16_t row : {kAutoRowsRow, kAutoScaleRow, kLogRow}) {
    DrawCellBox(kSwitchLeft, row, kSwitchRight, static_cast<int16_t>(row + 1));
  }
}

// A value typed into a field is no longer automatic.
void StopAutomatic(int16_t& flag, int16_t row) {
  // The test matters because ToggleSwitch works both ways: without it, clicking a field whose flag
  // is already 0 would switch the automatic back on.
  if (flag == 1) ToggleSwitch(flag, kSwitchLeft, row, kSwitchRight);
}

// Columns 38 to 43 hold the switches; further right lie the fields, which also accept clicks on
// the cells beside them. Changes go straight into the table, and the caller's copy is what allows
// Cancel.
void ClickRange(int16_t column, int16_t row) {
  ChartTableState& t = ChartTable;
  int16_t code = 0;
  if (column >= 38 && column <= 43) {
    if (row == kAutoRowsRow) {
      ToggleSwitch(t.AutoRows, kSwitchLeft, row, kSwitchRight);
      // Switching the automatic on replaces typed rows by those of the table and shows them.
      // Switching it off leaves the present values as a starting point.
      if (t.AutoRows == 1) {
        FollowTableRows();
        ShowRows();
      }
    } else if (row == kAutoScaleRow) {
      ToggleSwitch(t.AutoScale, kSwitchLeft, row, kSwitchRight);
      if (t.AutoScale == 1) {
        FollowTableScale();
        ShowScale();
      }
    } else if (row == kLogRow) {
      ToggleSwitch(t.LogScale, kSwitchLeft, row, kSwitchRight);
    }
  } else if (column >= 58 && column <= 62 && (row == kAutoRowsRow || row == kLastRowRow)) {
    StopAutomatic(t.AutoRows, kAutoRowsRow);
    platform::SetColours(Config.MaxColour, Config.BackColour);
    // Bounds that cannot hold a value would keep the field for ever.
    if (row == kAutoRowsRow) {
      // The first row may not pass the last: with LastRow 12 it can be 1 to 12. A LastRow of 0 is
      // raised to 1, so that row 1 can still be entered.
      toolkit::IntegerField(row, kRowColumn, 3, t.FirstRow, 1,
                            std::clamp<int16_t>(t.LastRow, 1, kMostRows), code);
    } else {
      // The mirror case: the last row runs from FirstRow to kMostRows, and a FirstRow outside the
      // table is first brought inside it.
      toolkit::IntegerField(row, kRowColumn, 3, t.LastRow,
                            std::clamp<int16_t>(t.FirstRow, 1, kMostRows), kMostRows, code);
    }
  } else if (column >= 50 && column <= 62 && (row == kAutoScaleRow || row == kLogRow)) {
    StopAutomatic(t.AutoScale, kAutoScaleRow);
    platform::SetColours(Config.MaxColour, Config.BackColour);
    if (row == kAutoScaleRow) {
      // The limits fit the field of seven characters: -999999 with its sign and 9999999 without
      // one. The minimum is bounded above by the present maximum, and the maximum below by the
      // present minimum.
      toolkit::RealField(row, kScaleColumn, 7, t.ScaleMin, -999999.0f,
                         std::max(t.ScaleMax, -999999.0f), code);
    } else {
      toolkit::RealField(row, kScaleColumn, 7, t.ScaleMax, std::min(t.ScaleMin, 9999999.0f),
                         9999999.0f, code);
    }
  }
}

void RangeAndScaleWindow() {
  ChartTableState& t = ChartTable;
  // Taken before the automatic values are refreshed below, so Cancel also undoes that refresh.
  const RangeCopy copy{t.AutoRows, t.FirstRow, t.LastRow, t.AutoScale,
                       t.ScaleMin, t.ScaleMax, t.LogScale};
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(34, 7, 63, 22, x, y);
  DrawRangeWindow();
  // With the automatic on, the rows and scale are taken from the table again at each opening, so
  // the fields show its present size and extremes.
  if (t.AutoRows == 1) FollowTableRows();
  if (t.AutoScale == 1) FollowTableScale();
  ShowRows();
  ShowScale();
  if (t.AutoRows == 1) InvertRow(kSwitchLeft, kAutoRowsRow, kSwitchRight);
  if (t.AutoScale == 1) InvertRow(kSwitchLeft, kAutoScaleRow, kSwitchRight);
  if (t.LogScale == 1) InvertRow(kSwitchLeft, kLogRow, kSwitchRight);
  const double cw = Config.CellWidth, ch = Config.CellHeight;
  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    // Nothing to store on OK, since ClickRange has already changed the table.
    if (answer == toolkit::kAnswerOk) break;
    if (answer == toolkit::kAnswerCancel) {
      t.AutoRows = copy.autoRows;
      t.FirstRow = copy.firstRow;
      t.LastRow = copy.lastRow;
      t.AutoScale = copy.autoScale;
      t.ScaleMin = copy.scaleMin;
      t.ScaleMax = copy.scaleMax;
      t.LogScale = copy.logScale;
      break;
    }
    // Dividing by the cell size and dropping the fraction gives the cell under the pointer: with
    // cells 8 pixels wide, x from 304 to 311 is column 38.
    ClickRange(static_cast<int16_t>(base::Fix(x / cw)), static_cast<int16_t>(base::Fix(y / ch)));
  }
}

void ClickSettings(int16_t column, int16_t row) {
  ChartTableState& t = ChartTable;
  // Includes the header row but stops at the last series in use, so clicks on the rows of unused
  // series change neither kind nor pattern.
  const bool seriesRow = row >= kHeaderRow && row <= t.SeriesCount + kHeaderRow;
  if (seriesRow && column >= kGridLeft && column <= 64) {
    ClickKind(column, row);
  } else if (seriesRow && column >= 65) {
    EditPatterns(row);
  } else if (row >= 17 && row <= 20 && column >= 13 && column <= 26) {
    ClickLayout(column, row);
  } else if ((row == kBelowRow || row == kRightRow) && column >= kLegendLeft && column <= 41) {
    // The mark is removed while the old place is still stored, then set for the new one. A click
    // on the place already chosen inverts the same cells twice and changes nothing.
    ToggleLegendMark();
    t.LegendPlace = row == kBelowRow ? "B" : "R";
    ToggleLegendMark();
  } else if (row == kGridRow && column >= kLegendLeft && column <= 41) {
    ToggleSwitch(t.GridLines, kLegendLeft, kGridRow, kLegendRight);
  } else if (column >= kButtonLeft && column <= 65) {
    if (row == kLabelsRow) {
      EditRowLabels();
    } else if (row == kRangeRow) {
      RangeAndScaleWindow();
    } else if (row == kDepthRow) {
      ToggleSwitch(t.DepthEffect, kButtonLeft, kDepthRow, kButtonRight);
    }
  }
}

}  // namespace

void ChartSettingsDialog() {
  ChartTableState& t = ChartTable;
  if (t.SeriesCount == 0 || t.RowCount == 0) {
    toolkit::MessageBox("", state::kChartTableEmpty);
    return;
  }
  // Kept before the default kinds are filled in below, so Cancel leaves a table that had no kinds
  // without them.
  const std::array<std::string, kMostSeries + 1> keptKinds = t.SeriesKind;
  const int16_t keptLayout = t.ChartLayout;
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(8, 3, 71, 23, x, y);
  bool anyKind = false;
  // Looks only at series in use; a kind left on a series past SeriesCount does not prevent the
  // default.
  for (int16_t s = 1; s <= t.SeriesCount; ++s) anyKind = anyKind || KindOf(s) != 0;
  if (!anyKind) {
    for (int16_t s = 1; s <= t.SeriesCount; ++s) t.SeriesKind[Index(s)] = "2";
  }
  // An empty place would be marked as "B" anyway; storing it makes the table agree with the mark
  // shown.
  if (t.LegendPlace.empty()) t.LegendPlace = "B";
  DrawSettingsWindow();
  // Has to come after the defaults and the drawing, since it reads the table and inverts what is
  // on the screen.
  ShowMarks();
  const double cw = Config.CellWidth, ch = Config.CellHeight;
  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk) break;
    if (answer == toolkit::kAnswerCancel) {
      t.SeriesKind = keptKinds;
      t.ChartLayout = keptLayout;
      break;
    }
    // A body click, or a command key taken as a click where the pointer stands.
    ClickSettings(static_cast<int16_t>(base::Fix(x / cw)), static_cast<int16_t>(base::Fix(y / ch)));
  }
  // Reached after both OK and Cancel, because the fields and labels have left their own colours
  // set.
  platform::SetColours(Config.CurrentColour, Config.BackColour);
}

}  // namespace charts
