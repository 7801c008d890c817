// The chart table: up to 512 rows (categories) of 8 series of numbers, with a title, series
// names and row labels, and the chart settings the chart drawing reads beside it. One table
// exists for the whole run.
//
// A zero cell is an empty cell: the used extent (RowCount, SeriesCount) ends at the last row and
// series that hold a non-zero value, whatever a file or the editor put there.
//
// The chart-data file is plain text, so that tables can also come from other programs:
//   $\t=TITLE                 optional
//   $\v=NAME1   NAME2   ...   optional; each name exactly 8 characters
//    12.5, 7,'LABEL'          one line per row: numbers separated by commas, blanks or TABs,
//                             an optional quoted label at the end
// A "$" before the quote reads as the digit 0. Readers accept LF as well as CR LF; the writer
// writes CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace charts {

constexpr int16_t kMostRows = 512;
constexpr int16_t kMostSeries = 8;
constexpr size_t kRowLabelLength = 12;   // longest label a file gives
constexpr size_t kSeriesNameLength = 8;  // a name as the file holds it

struct ChartTableState {
  // Index 0 of every array is not used.
  std::string ChartTitle;
  std::array<std::string, kMostSeries + 1> SeriesName;
  // The chart kind of each series as text, "" or "0".."8" (see chart_drawing.h); empty is none.
  std::array<std::string, kMostSeries + 1> SeriesKind;
  std::array<std::string, kMostRows + 1> RowLabel;
  std::array<std::array<float, kMostSeries + 1>, kMostRows + 1> ChartValue{};  // [row][series]
  int16_t RowCount = 0;
  int16_t SeriesCount = 0;
  float ValueMin = 0;  // never above 0
  float ValueMax = 0;  // never below 0

  // The chart settings.
  std::array<int16_t, kMostSeries + 1> SeriesPattern{};  // fill pattern and colour, 0..15
  int16_t ChartLayout = 0;  // 1..4 a quarter of the screen, 5 (or anything else) the whole area
  std::string LegendPlace = "B";  // "B" below the plot, "R" at its right
  int16_t GridLines = 0;
  int16_t DepthEffect = 0;  // three-dimensional bars when all drawn series are bars
  int16_t LogScale = 0;
  int16_t AutoRows = 1;  // 1: rows 1..RowCount are drawn; 0: FirstRow..LastRow
  int16_t FirstRow = 1;
  int16_t LastRow = 1;
  int16_t AutoScale = 1;  // 1: the scale limits follow ValueMin and ValueMax
  float ScaleMin = 0;
  float ScaleMax = 0;

  // The file text of the table as it was last loaded, saved or made new: a table whose text
  // differs has changes to save.
  std::string SavedText;
};

extern ChartTableState ChartTable;

// The empty table with the settings' start values.
void ResetChartTable();

// The table now is the one in its file (just loaded or saved) or a new one.
void MarkChartTableSaved();

// Whether the table's file text differs from the one last loaded, saved or made new.
bool ChartTableUnsaved();

// Empties the table and resets the settings; chartFileName becomes empty. On a graphics screen
// the user is asked first, and the negative answer leaves everything as it was.
void NewChartTable(std::string& chartFileName);

// RowCount, SeriesCount, ValueMin and ValueMax from the numbers.
void MeasureChartTable();

// Reads directory "\" name into the table, measures it and sets the drawn rows to 1..RowCount
// and the scale limits to ValueMin..ValueMax. result 0, or the number of the message shown:
// the file checks' numbers (the table stays as it was), 47 too little string space or 49 not
// a text file (only the row labels are cleared then), or a disk failure's number. Rows after
// the 512th are not read.
void LoadChartTable(const std::string& directory, const std::string& name, int16_t& result);

// Saves the table in UserDirectory under a name the user is asked for (name is the proposal;
// it comes back as typed). result 0; 1 when the user gave up; otherwise the number of the
// message shown. The table is not changed.
void SaveChartTable(std::string& name, int16_t& result);

// The bytes a save may need, for the free-space check: computed in 32 bits.
int32_t ChartFileEstimate();

// The file's text for the table as it stands, and the table from a file's text (the part of
// LoadChartTable after the checks; it measures the table and sets the ranges too).
std::string ChartFileText();
void ReadChartFileText(const std::string& contents);

}  // namespace charts
