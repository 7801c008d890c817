#include "charts/chart_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "charts/chart_table.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"
#include "tools/dialog_fixture.h"

namespace charts {
namespace {

using tools_test::ClickCell;

// The answer fields: OK and Cancel of the settings window (8, 3)-(71, 23) on row 22, and of
// the range and scale window (34, 7)-(63, 22) on row 21.
const std::string kOk = ClickCell(60, 22);
const std::string kCancel = ClickCell(20, 22);
const std::string kRangeOk = ClickCell(58, 21);
const std::string kRangeCancel = ClickCell(38, 21);

std::string Lines(const std::vector<std::string>& lines) {
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  return script;
}

// Three series of four rows, no kinds.
class ChartSettingsTest : public tools_test::DialogFixture {
 protected:
  void Run(const std::vector<std::string>& script) {
    Open(Lines(script));
    for (size_t r = 1; r <= 4; ++r) {
      for (size_t s = 1; s <= 3; ++s) ChartTable.ChartValue[r][s] = static_cast<float>(r * s);
    }
    MeasureChartTable();
    ChartSettingsDialog();
  }
  static std::array<std::string, 3> Kinds() {
    return {ChartTable.SeriesKind[1], ChartTable.SeriesKind[2], ChartTable.SeriesKind[3]};
  }
};

// The kind grid: kind k on columns 11 + 6k .. 16 + 6k, the header on row 6, series s on 6 + s.
TEST_F(ChartSettingsTest, KindClicksSetAndTakeAwayKinds) {
  using Kinds3 = std::array<std::string, 3>;
  struct Case {
    std::vector<std::string> clicks;
    Kinds3 kinds;
  };
  const std::vector<Case> cases = {
      {{}, {"2", "2", "2"}},  // none in use: lines for all
      {{ClickCell(30, 6)}, {"3", "3", "3"}},
      {{ClickCell(30, 6), ClickCell(33, 8)}, {"3", "", "3"}},  // the marked cell again
      {{ClickCell(44, 7), ClickCell(64, 9)}, {"5", "2", "8"}},
      {{ClickCell(30, 8), ClickCell(20, 8)}, {"2", "1", "2"}},
      {{ClickCell(30, 10)}, {"2", "2", "2"}},  // row of a series not in use
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = c.clicks;
    script.push_back(kOk);
    Run(script);
    EXPECT_EQ(Kinds(), c.kinds) << (c.clicks.empty() ? "no click" : c.clicks.back());
  }
}

TEST_F(ChartSettingsTest, LayoutClicksPickAQuarterOrTheWholeArea) {
  struct Case {
    int column, row;
    int16_t layout;
  };
  for (const Case& c : {Case{16, 17, 1}, Case{22, 18, 2}, Case{19, 19, 3}, Case{25, 20, 4},
                        Case{14, 18, 5}, Case{26, 20, 5}}) {
    Run({ClickCell(c.column, c.row), kOk});
    EXPECT_EQ(ChartTable.ChartLayout, c.layout) << c.column << ", " << c.row;
  }
}

// Cancel puts back only the kinds and the layout.
TEST_F(ChartSettingsTest, CancelKeepsEverythingButKindsAndLayout) {
  Run({ClickCell(30, 6), ClickCell(22, 18), ClickCell(36, 18), ClickCell(36, 20), ClickCell(55, 20),
       ClickCell(55, 16), "type Jan", "key Down", "type Feb", "key Esc", "key Enter",
       ClickCell(67, 7), "type 12", "key Enter", kCancel});
  EXPECT_EQ(Kinds(), (std::array<std::string, 3>{"", "", ""}));
  EXPECT_EQ(ChartTable.ChartLayout, 0);
  EXPECT_EQ(ChartTable.LegendPlace, "R");
  EXPECT_EQ(ChartTable.GridLines, 1);
  EXPECT_EQ(ChartTable.DepthEffect, 1);
  EXPECT_EQ(ChartTable.RowLabel[1], "Jan");
  EXPECT_EQ(ChartTable.RowLabel[2], "Feb");
  EXPECT_EQ(ChartTable.SeriesPattern[1], 12);
}

// Up goes to the series before (from 1 to 8), every other key to the next one, until Enter; a
// pattern above 15 is not taken.
TEST_F(ChartSettingsTest, PatternsAreEditedOneAfterTheOther) {
  Run({ClickCell(68, 8), "type 12", "key Up", "key Home", "type 3", "key Up", "key Home", "type 99",
       "key Down", "key Home", "type 0", "key Down", "key Enter", kOk});
  const std::array<int16_t, 9> expected = {0, 3, 12, 0, 0, 0, 0, 0, 9};
  for (size_t s = 1; s <= 8; ++s) EXPECT_EQ(ChartTable.SeriesPattern[s], expected[s]) << s;
  EXPECT_EQ(Tunes(tools_test::kErrorTune), 1);
}

TEST_F(ChartSettingsTest, RangeWindowSwitchesAndFields) {
  struct Case {
    std::vector<std::string> script;
    int16_t autoRows, firstRow, lastRow, autoScale, logScale;
    float scaleMin, scaleMax;
  };
  const std::string range = ClickCell(55, 18);
  const std::vector<Case> cases = {
      // Opening takes the table's rows and scale while they are automatic.
      {{range, kRangeOk}, 1, 1, 4, 1, 0, 0, 12},
      // A typed row ends the automatic rows; 600 is beyond the last row and is refused, and
      // what is typed then replaces it.
      {{range, ClickCell(60, 14), "type 600", "key Enter", "type 3", "key Enter", kRangeOk},
       0,
       1,
       3,
       1,
       0,
       0,
       12},
      {{range, ClickCell(60, 12), "type 2", "key Enter", kRangeOk}, 0, 2, 4, 1, 0, 0, 12},
      {{range, ClickCell(55, 19), "type 50", "key Enter", ClickCell(40, 19), kRangeOk},
       1,
       1,
       4,
       0,
       1,
       0,
       50},
      // The switch back to automatic takes the table's values again.
      {{range, ClickCell(55, 17), "type -5", "key Enter", ClickCell(40, 17), kRangeOk},
       1,
       1,
       4,
       1,
       0,
       0,
       12},
      {{range, ClickCell(40, 12), ClickCell(40, 19), ClickCell(55, 19), "type 50", "key Enter",
        kRangeCancel},
       1,
       1,
       1,
       1,
       0,
       0,
       0},  // the values from before the window
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = c.script;
    script.push_back(kOk);
    Run(script);
    const ChartTableState& t = ChartTable;
    const std::string name = c.script.size() > 1 ? c.script[1] : "open";
    EXPECT_EQ(t.AutoRows, c.autoRows) << name;
    EXPECT_EQ(t.FirstRow, c.firstRow) << name;
    EXPECT_EQ(t.LastRow, c.lastRow) << name;
    EXPECT_EQ(t.AutoScale, c.autoScale) << name;
    EXPECT_EQ(t.LogScale, c.logScale) << name;
    EXPECT_EQ(t.ScaleMin, c.scaleMin) << name;
    EXPECT_EQ(t.ScaleMax, c.scaleMax) << name;
  }
}

TEST_F(ChartSettingsTest, AnEmptyTableShowsMessage9) {
  Open("");
  toolkit::Context.MessagesToStandardError = true;
  ::testing::internal::CaptureStderr();
  ChartSettingsDialog();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("message 9:"), std::string::npos);
}

}  // namespace
}  // namespace charts
