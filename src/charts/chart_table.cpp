#include "charts/chart_table.h"

#include <algorithm>

#include "base/basic_numbers.h"
#include "engine/command_parser.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/windows.h"

namespace charts {

ChartTableState ChartTable;

void ResetChartTable() {
  ChartTable = ChartTableState{};
  MarkChartTableSaved();
}

void MarkChartTableSaved() { ChartTable.SavedText = ChartFileText(); }

bool ChartTableUnsaved() { return ChartFileText() != ChartTable.SavedText; }

namespace {

constexpr const char* kTitleMark = "$\\t=";
constexpr const char* kNamesMark = "$\\v=";
constexpr size_t kMarkLength = 4;
constexpr size_t kTextTestBytes = 512;
constexpr int32_t kLoadStringSpace = 8192;
constexpr int16_t kChartItem = 9;  // the main menu's chart item

ChartTableState& T() { return ChartTable; }

bool StartsWith(const std::string& text, const char* mark) {
  return text.compare(0, kMarkLength, mark) == 0;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The bytes a text file holds: printable characters and the line, page and end-of-file marks.
// TAB is taken too, so that tables exported with TABs between their numbers load.
bool IsTextByte(unsigned char byte) {
  if (byte >= 32 && byte <= 127) return true;
  return byte == 0 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 26;
}

bool LooksLikeText(const std::string& contents) {
  const size_t n = std::min(contents.size(), kTextTestBytes);
  for (size_t i = 0; i < n; ++i) {
    if (!IsTextByte(static_cast<unsigned char>(contents[i]))) return false;
  }
  return true;
}

void ClearRowLabels() {
  for (std::string& label : T().RowLabel) label.clear();
}

void ClearNumbersAndNames() {
  ChartTableState& t = T();
  for (auto& row : t.ChartValue) row.fill(0);
  for (std::string& name : t.SeriesName) name.clear();
  for (std::string& kind : t.SeriesKind) kind.clear();
  t.ChartTitle.clear();
}

void ReadSeriesNames(const std::string& line) {
  for (size_t k = 1; k <= kMostSeries; ++k) {
    const size_t start = kMarkLength + kSeriesNameLength * (k - 1);
    if (start >= line.size()) break;
    T().SeriesName[k] = line.substr(start, kSeriesNameLength);
  }
}

// One data line into row `row`: up to 8 numbers, then the label after a quote. The last
// character of the line is taken to be the closing quote, so it is never part of the label.
void ReadDataRow(std::string line, int16_t row) {
  ChartTableState& t = T();
  const size_t quote = line.find('\'');
  const size_t end = quote == std::string::npos ? line.size() : quote + 1;
  for (size_t i = 0; i < end; ++i) {
    char& c = line[i];
    if (c == '$') c = '0';
    if (c == ',' || c == '\t') c = ' ';
  }
  size_t i = 0;
  size_t series = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    if (line[i] == '\'') {
      const size_t after = line.size() - i - 1;  // characters after the quote
      if (after >= 2) {
        t.RowLabel[static_cast<size_t>(row)] =
            line.substr(i + 1, after - 1).substr(0, kRowLabelLength);
      }
      break;
    }
    size_t tokenEnd = line.find(' ', i);
    if (tokenEnd == std::string::npos) tokenEnd = line.size();
    if (series < kMostSeries) {
      ++series;
      t.ChartValue[static_cast<size_t>(row)][series] =
          static_cast<float>(engine::ReadNumber(line.substr(i, tokenEnd - i)));
    }
    i = tokenEnd;
  }
}

void ShowDiskFailure(const std::string& name, int16_t dosStatus, int16_t& result) {
  result = files::DiskFailureMessage(dosStatus);
  toolkit::MessageBox(name, result);
}

int16_t UsedRows() { return std::clamp<int16_t>(T().RowCount, 0, kMostRows); }
int16_t UsedSeries() { return std::clamp<int16_t>(T().SeriesCount, 0, kMostSeries); }

}  // namespace

void NewChartTable(std::string& chartFileName) {
  if (state::Run.CurrentMode != state::Config.TextMode) {
    int16_t answer = 0;
    toolkit::ConfirmQuestion(answer);
    if (answer == toolkit::kAnswerCancel) return;
  }
  ResetChartTable();
  chartFileName.clear();
}

void MeasureChartTable() {
  ChartTableState& t = T();
  t.RowCount = 0;
  for (int16_t row = kMostRows; row >= 1 && t.RowCount == 0; --row) {
    const auto& values = t.ChartValue[static_cast<size_t>(row)];
    for (size_t s = 1; s <= kMostSeries; ++s) {
      if (values[s] != 0) {
        t.RowCount = row;
        break;
      }
    }
  }
  t.SeriesCount = 0;
  for (int16_t s = kMostSeries; s >= 1 && t.SeriesCount == 0; --s) {
    for (size_t row = 1; row <= static_cast<size_t>(t.RowCount); ++row) {
      if (t.ChartValue[row][static_cast<size_t>(s)] != 0) {
        t.SeriesCount = s;
        break;
      }
    }
  }
  t.ValueMin = 0;
  t.ValueMax = 0;
  for (size_t row = 1; row <= static_cast<size_t>(t.RowCount); ++row) {
    for (size_t s = 1; s <= static_cast<size_t>(t.SeriesCount); ++s) {
      t.ValueMin = std::min(t.ValueMin, t.ChartValue[row][s]);
      t.ValueMax = std::max(t.ValueMax, t.ChartValue[row][s]);
    }
  }
}

void ReadChartFileText(const std::string& contents) {
  ChartTableState& t = T();
  ClearRowLabels();
  ClearNumbersAndNames();
  const std::string text = contents.substr(0, contents.find(platform::kEndOfFileMark));
  int16_t row = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // A title mark with nothing after it is an empty title, not a row of zeros: the writer
    // writes one for an untitled table.
    if (StartsWith(line, kTitleMark)) {
      t.ChartTitle = WithoutTrailingBlanks(line.substr(kMarkLength));
    } else if (StartsWith(line, kNamesMark)) {
      ReadSeriesNames(line);
    } else {
      if (++row > kMostRows) break;
      ReadDataRow(line, row);
    }
  }
  MeasureChartTable();
  t.FirstRow = 1;
  t.LastRow = t.RowCount;
  t.AutoRows = 1;
  t.ScaleMin = t.ValueMin;
  t.ScaleMax = t.ValueMax;
}

void LoadChartTable(const std::string& directory, const std::string& name, int16_t& result) {
  result = 0;
  files::CheckFileExists(directory, name, result);
  if (result != 0) return;
  ClearRowLabels();

  const int32_t freeBytes = platform::FreeStringSpace() - platform::kMemoryReserve;
  if (freeBytes < kLoadStringSpace) {
    result = state::kNotEnoughMemory;
    toolkit::MessageBox(state::DialogueText(190) + base::NumberText(freeBytes), result);
    return;
  }
  if (state::Run.MenuItem == kChartItem) toolkit::ShowBusyPointer();

  std::string contents;
  const int16_t status = platform::ReadWholeFile(files::PathIn(directory, name), contents);
  if (status != platform::kDosOk) {
    ShowDiskFailure(name, status, result);
    return;
  }
  if (!LooksLikeText(contents)) {
    result = state::kNotATextFile;
    toolkit::MessageBox(name, result);
    return;
  }
  ReadChartFileText(contents);
  MarkChartTableSaved();
}

int32_t ChartFileEstimate() {
  const int32_t rows = UsedRows();
  const int32_t series = UsedSeries();
  return 8 * rows * series + 14 * rows + 2208;
}

std::string ChartFileText() {
  const ChartTableState& t = T();
  const size_t rows = static_cast<size_t>(UsedRows());
  const size_t series = static_cast<size_t>(UsedSeries());
  std::string text = kTitleMark + t.ChartTitle + "\r\n" + kNamesMark;
  for (size_t s = 1; s <= series; ++s) {
    std::string name = t.SeriesName[s].substr(0, kSeriesNameLength);
    name.resize(kSeriesNameLength, ' ');
    text += name;
  }
  text += "\r\n";
  for (size_t row = 1; row <= rows; ++row) {
    for (size_t s = 1; s <= series; ++s) {
      if (s > 1) text += ",";
      text += base::SingleText(t.ChartValue[row][s]);
    }
    if (!t.RowLabel[row].empty()) text += ",'" + t.RowLabel[row] + "'";
    text += "\r\n";
  }
  return text;
}

void SaveChartTable(std::string& name, int16_t& result) {
  const std::string& directory = state::Config.UserDirectory;
  files::PrepareSave(directory, name, "", ChartFileEstimate(), result);
  if (result != 0) return;
  toolkit::ShowBusyPointer();
  const int16_t status = platform::WriteWholeFile(files::PathIn(directory, name), ChartFileText());
  if (status != platform::kDosOk) {
    ShowDiskFailure(name, status, result);
    return;
  }
  MarkChartTableSaved();
}

}  // namespace charts
