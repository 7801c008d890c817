#include "charts/chart_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/drawing_tables.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "platform/video/video_services.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"

namespace charts {
namespace {

// The name prompt of a save takes its field and then its answer.
constexpr char kAcceptName[] = "key Enter\nkey Enter\n";

// A fresh program whose drive C: is a new host directory, the user directory; messages are
// written out, so that a test can read which were shown.
class ChartTableTest : public testing_support::ProgramFixture {
 protected:
  void Begin(const std::string& events = "", int16_t mode = 0) {
    Start(mode, events);
    engine::BuildDrawingTables();
    toolkit::BuildPointerImages();
    state::Texts.DialogueText[174] = "Discard current work?";
    state::Texts.DialogueText[175] = "Cancel";
    state::Texts.DialogueText[176] = "OK";
    state::Texts.DialogueText[177] = "File name:";
    state::Texts.DialogueText[190] = "Bytes free:";
    for (int n = 1; n <= 64; ++n) state::Texts.ErrorText[n] = "MESSAGE " + std::to_string(n);
    files::ResetFileChecks();
    ResetChartTable();
    drive_ = testing_support::FreshTestDirectory("charts");
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    state::Config.UserDirectory = "C:";
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    if (!drive_.empty()) std::filesystem::remove_all(drive_, ignored);
  }

  static void PutFile(const std::string& name, const std::string& contents) {
    ASSERT_EQ(platform::WriteWholeFile("C:\\" + name, contents), 0);
  }
  static std::string FileText(const std::string& name) {
    std::string contents;
    EXPECT_EQ(platform::ReadWholeFile("C:\\" + name, contents), 0);
    return contents;
  }
  static int16_t Load(const std::string& name) {
    toolkit::Context.MessagesToStandardError = true;
    ::testing::internal::CaptureStderr();
    int16_t result = -99;
    LoadChartTable("C:", name, result);
    shown_ = ::testing::internal::GetCapturedStderr();
    return result;
  }

  static float V(int row, int series) {
    return ChartTable.ChartValue[static_cast<size_t>(row)][static_cast<size_t>(series)];
  }
  static void SetV(int row, int series, float value) {
    ChartTable.ChartValue[static_cast<size_t>(row)][static_cast<size_t>(series)] = value;
  }

  std::filesystem::path drive_;
  static inline std::string shown_;
};

TEST_F(ChartTableTest, ASavedTableIsWrittenAsTextAndLoadsBackAsItWas) {
  Begin(kAcceptName, 18);
  ChartTable.ChartTitle = "Sales";
  ChartTable.SeriesName[1] = "North";
  ChartTable.SeriesName[2] = "South";
  SetV(1, 1, 12.5f);
  SetV(1, 2, 7);
  SetV(2, 1, 10);
  ChartTable.RowLabel[1] = "Jan";
  ChartTable.RowLabel[2] = "Feb";
  ChartTable.SeriesKind[1] = "3";
  MeasureChartTable();
  std::string name = "sales.cht";
  int16_t result = -99;
  SaveChartTable(name, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(name, "SALES.CHT");
  EXPECT_EQ(FileText("SALES.CHT"),
            "$\\t=Sales\r\n$\\v=North   South   \r\n 12.5, 7,'Jan'\r\n 10, 0,'Feb'\r\n");

  ResetChartTable();
  ChartTable.SeriesKind[1] = "3";
  ChartTable.RowLabel[9] = "stale";
  ASSERT_EQ(Load("SALES.CHT"), 0);
  EXPECT_EQ(ChartTable.ChartTitle, "Sales");
  EXPECT_EQ(ChartTable.SeriesName[1], "North   ");  // names keep the file's 8 characters
  EXPECT_EQ(ChartTable.SeriesName[2], "South   ");
  EXPECT_EQ(V(1, 1), 12.5f);
  EXPECT_EQ(V(1, 2), 7);
  EXPECT_EQ(V(2, 1), 10);
  EXPECT_EQ(ChartTable.RowLabel[1], "Jan");
  EXPECT_EQ(ChartTable.RowLabel[2], "Feb");
  EXPECT_EQ(ChartTable.RowLabel[9], "");
  EXPECT_EQ(ChartTable.SeriesKind[1], "");  // kinds are not part of the file
  EXPECT_EQ(ChartTable.RowCount, 2);
  EXPECT_EQ(ChartTable.SeriesCount, 2);
}

TEST_F(ChartTableTest, EveryNumberAndNameSurvivesTheFileText) {
  Begin();
  const std::vector<float> values = {-3, 0.5f, 1.5e10f, 1e-5f, 1234567, -0.125f, 99999.5f, 7};
  for (int s = 1; s <= 8; ++s) {
    ChartTable.SeriesName[static_cast<size_t>(s)] =
        s == 8 ? "LONGER THAN 8" : "S" + std::to_string(s);
    for (int row = 1; row <= 3; ++row)
      SetV(row, s, values[static_cast<size_t>(s - 1)] * static_cast<float>(row));
  }
  SetV(2, 3, 0);  // an empty cell inside the table
  ChartTable.RowLabel[2] = "TWELVE CHARS";
  ChartTable.RowLabel[3] = "it's";
  MeasureChartTable();
  const ChartTableState saved = ChartTable;
  const std::string text = ChartFileText();
  ResetChartTable();
  ReadChartFileText(text);
  EXPECT_EQ(ChartTable.ChartTitle, "");  // an untitled table does not gain a row of zeros
  for (int s = 1; s <= 8; ++s) {
    std::string name = saved.SeriesName[static_cast<size_t>(s)].substr(0, 8);
    name.resize(8, ' ');
    EXPECT_EQ(ChartTable.SeriesName[static_cast<size_t>(s)], name);
    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(V(row, s), saved.ChartValue[static_cast<size_t>(row)][static_cast<size_t>(s)])
          << "row " << row << " series " << s << " in\n"
          << text;
    }
  }
  EXPECT_EQ(ChartTable.RowLabel[2], "TWELVE CHARS");
  EXPECT_EQ(ChartTable.RowLabel[3], "it's");
  EXPECT_EQ(ChartTable.RowCount, 3);
  EXPECT_EQ(ChartTable.SeriesCount, 8);
}

TEST_F(ChartTableTest, DataLinesGiveNumbersAndLabels) {
  const struct {
    const char* what;
    std::string text;
    std::vector<float> row1;  // series 1.. of row 1; the rest must be 0
    std::string label;
  } cases[] = {
      {"a dollar is a digit 0, a comma a blank", "$1,200\r\n", {1, 200}, ""},
      {"a quoted label", " 5, 6,'Q1'\r\n", {5, 6}, "Q1"},
      {"the last character is taken for the quote", " 5,'Q1\r\n", {5}, "Q"},
      {"one character after the quote is no label", " 5,'Q\r\n", {5}, ""},
      {"ten numbers fill eight series",
       "1 2 3 4 5 6 7 8 9 10,'L'\r\n",
       {1, 2, 3, 4, 5, 6, 7, 8},
       "L"},
      {"labels are cut to 12", "1,'ABCDEFGHIJKLMNOP'\n", {1}, "ABCDEFGHIJKL"},
      {"TABs separate", "1\t2\t\t3\n", {1, 2, 3}, ""},
      {"exponents and signs", "-1.5E+02 +.5 2e-1 x7\n", {-150, 0.5f, 0.2f, 0}, ""},
      {"a dollar after the quote stays", "4,'$5'\n", {4}, "$5"},
      {"no end to the last line", "8 9", {8, 9}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ReadChartFileText(c.text);
    for (int s = 1; s <= 8; ++s) {
      const float expected =
          s <= static_cast<int>(c.row1.size()) ? c.row1[static_cast<size_t>(s - 1)] : 0;
      EXPECT_FLOAT_EQ(V(1, s), expected) << "series " << s;
    }
    EXPECT_EQ(ChartTable.RowLabel[1], c.label);
  }
}

TEST_F(ChartTableTest, HeaderLinesEmptyLinesAndTheEndOfFileMark) {
  Begin();
  ReadChartFileText(std::string("$\\t=Costs   \n\n$\\v=AAAAAAAABBBBBBBBCC\r\n1\r\n\r\n2\r\n") +
                    '\x1A' + "3\r\n");
  EXPECT_EQ(ChartTable.ChartTitle, "Costs");
  EXPECT_EQ(ChartTable.SeriesName[1], "AAAAAAAA");
  EXPECT_EQ(ChartTable.SeriesName[2], "BBBBBBBB");
  EXPECT_EQ(ChartTable.SeriesName[3], "CC");
  EXPECT_EQ(ChartTable.SeriesName[4], "");
  EXPECT_EQ(V(1, 1), 1);  // empty lines take no row
  EXPECT_EQ(V(2, 1), 2);
  EXPECT_EQ(V(3, 1), 0);  // after the mark nothing is read
  EXPECT_EQ(ChartTable.RowCount, 2);
}

TEST_F(ChartTableTest, Rows600LoadAs512) {
  Begin();
  std::string text;
  for (int row = 1; row <= 600; ++row) text += std::to_string(row) + "\r\n";
  PutFile("LONG.DAT", text);
  ASSERT_EQ(Load("LONG.DAT"), 0);
  EXPECT_EQ(ChartTable.RowCount, 512);
  EXPECT_EQ(V(512, 1), 512);
  EXPECT_EQ(ChartTable.ValueMax, 512);
}

TEST_F(ChartTableTest, ZeroCellsAreEmptyForTheExtent) {
  const struct {
    const char* what;
    std::string text;
    int16_t rows, series;
    float min, max;
  } cases[] = {
      {"trailing zero rows do not count", "1,'a'\n2,'b'\n0,'c'\n0 0,'d'\n", 2, 1, 0, 2},
      {"only series 3", "0 0 4\n0 0 0\n0 0 5\n", 3, 3, 0, 5},
      {"positive values: the minimum is 0", "3 4\n5 6\n", 2, 2, 0, 6},
      {"negative values", "-3 4\n", 1, 2, -3, 4},
      {"a zero series after the last", "1 0 0\n2 0 0\n", 2, 1, 0, 2},
      {"all zero", "0 0\n0\n", 0, 0, 0, 0},
      {"empty", "", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ReadChartFileText(c.text);
    EXPECT_EQ(ChartTable.RowCount, c.rows);
    EXPECT_EQ(ChartTable.SeriesCount, c.series);
    EXPECT_EQ(ChartTable.ValueMin, c.min);
    EXPECT_EQ(ChartTable.ValueMax, c.max);
    // Loading sets the drawn rows and the scale limits to the table's.
    EXPECT_EQ(ChartTable.FirstRow, 1);
    EXPECT_EQ(ChartTable.LastRow, c.rows);
    EXPECT_EQ(ChartTable.AutoRows, 1);
    EXPECT_EQ(ChartTable.ScaleMin, c.min);
    EXPECT_EQ(ChartTable.ScaleMax, c.max);
  }
}

TEST_F(ChartTableTest, RefusedFilesLeaveTheTableWithOnlyItsLabelsCleared) {
  const struct {
    const char* what;
    std::string contents;  // empty: no file
    int32_t stringSpace;   // -1: plenty
    int16_t result;
    bool labelsCleared;
  } cases[] = {
      {"no such file", "", -1, 3, false},
      {"a byte outside the text set", "1 2\r\n" + std::string(1, '\x01') + "3\r\n", -1, 49, true},
      {"a byte above 127", "1 \x81\r\n", -1, 49, true},
      {"too little string space", "1\r\n", 13191, 47, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    if (!c.contents.empty()) PutFile("DATA.TXT", c.contents);
    if (c.stringSpace >= 0) platform::Config.freeStringSpace = c.stringSpace;
    ChartTable.ChartTitle = "Old";
    SetV(4, 2, 9);
    ChartTable.RowLabel[4] = "keep?";
    MeasureChartTable();
    EXPECT_EQ(Load("DATA.TXT"), c.result);
    EXPECT_NE(shown_.find("message " + std::to_string(c.result)), std::string::npos) << shown_;
    EXPECT_EQ(ChartTable.ChartTitle, "Old");
    EXPECT_EQ(V(4, 2), 9);
    EXPECT_EQ(ChartTable.RowCount, 4);
    EXPECT_EQ(ChartTable.RowLabel[4], c.labelsCleared ? "" : "keep?");
    if (c.result == 47) {
      EXPECT_NE(shown_.find("Bytes free: 8191"), std::string::npos) << shown_;
    }
  }
}

TEST_F(ChartTableTest, JustEnoughStringSpaceAndTabsPassTheChecks) {
  Begin();
  platform::Config.freeStringSpace = 13192;
  PutFile("TABS.TXT", "1\t2\r\n");
  ASSERT_EQ(Load("TABS.TXT"), 0);
  EXPECT_EQ(V(1, 2), 2);
}

TEST_F(ChartTableTest, TheSaveEstimateIsComputedIn32Bits) {
  Begin();
  EXPECT_EQ(ChartFileEstimate(), 2208);
  SetV(512, 8, 1);
  MeasureChartTable();
  EXPECT_EQ(ChartFileEstimate(), 42144);
}

TEST_F(ChartTableTest, ANewTableAsksOnTheGraphicsScreen) {
  const struct {
    const char* what;
    int16_t mode;
    const char* events;
    bool cleared;
  } cases[] = {
      {"text mode: no question", 0, "", true},
      {"graphics: confirmed", 18, "key Enter\n", true},
      {"graphics: refused", 18, "key Esc\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.events, c.mode);
    ChartTable.ChartTitle = "T";
    SetV(1, 1, 5);
    ChartTable.SeriesPattern[2] = 7;
    ChartTable.LegendPlace = "R";
    ChartTable.AutoScale = 0;
    ChartTable.ScaleMax = 50;
    MeasureChartTable();
    std::string fileName = "SALES.CHT";
    NewChartTable(fileName);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    if (!c.cleared) {
      EXPECT_EQ(fileName, "SALES.CHT");
      EXPECT_EQ(ChartTable.RowCount, 1);
      EXPECT_EQ(ChartTable.SeriesPattern[2], 7);
      continue;
    }
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(ChartTable.ChartTitle, "");
    EXPECT_EQ(V(1, 1), 0);
    EXPECT_EQ(ChartTable.RowCount, 0);
    EXPECT_EQ(ChartTable.SeriesPattern[2], 0);
    EXPECT_EQ(ChartTable.LegendPlace, "B");
    EXPECT_EQ(ChartTable.AutoScale, 1);
    EXPECT_EQ(ChartTable.ScaleMax, 0);
  }
}

// A table has changes to save once its file text differs from the one last loaded, saved or
// made new; the chart settings, which no file keeps, are none.
TEST_F(ChartTableTest, AChangedTableIsUnsavedUntilSavedLoadedOrNew) {
  Begin(std::string(kAcceptName) + "key Enter\n", 18);
  EXPECT_FALSE(ChartTableUnsaved());
  SetV(1, 1, 12.5f);
  MeasureChartTable();
  EXPECT_TRUE(ChartTableUnsaved());
  std::string name = "sales.cht";
  int16_t result = -99;
  SaveChartTable(name, result);
  ASSERT_EQ(result, 0);
  EXPECT_FALSE(ChartTableUnsaved());
  ChartTable.GridLines = 1;
  EXPECT_FALSE(ChartTableUnsaved());
  for (auto change : {+[] { ChartTable.RowLabel[1] = "Jan"; }, +[] { ChartTable.ChartTitle = "T"; },
                      +[] { ChartTable.SeriesName[1] = "North"; }}) {
    ChartTable.RowLabel[1].clear();
    ChartTable.ChartTitle.clear();
    ChartTable.SeriesName[1].clear();
    ASSERT_FALSE(ChartTableUnsaved());
    change();
    EXPECT_TRUE(ChartTableUnsaved());
  }
  LoadChartTable("C:", "SALES.CHT", result);
  ASSERT_EQ(result, 0);
  EXPECT_FALSE(ChartTableUnsaved());
  SetV(2, 1, 3);
  MeasureChartTable();
  std::string chartName = "SALES.CHT";
  NewChartTable(chartName);  // answered OK
  EXPECT_FALSE(ChartTableUnsaved());
}

}  // namespace
}  // namespace charts
