#include "charts/chart_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/chart_table.h"
#include "platform/video/graphics.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"
#include "tools/tools_fixture.h"

namespace charts {
namespace {

using state::Config;

class ChartStatisticsTest : public tools_test::ToolsFixture {
 protected:
  // columns[s] holds series s + 1 from row 1 on.
  static void SetTable(const std::vector<std::vector<float>>& columns) {
    for (size_t s = 0; s < columns.size(); ++s) {
      for (size_t r = 0; r < columns[s].size(); ++r) {
        ChartTable.ChartValue[r + 1][s + 1] = columns[s][r];
      }
    }
    MeasureChartTable();
  }
};

TEST_F(ChartStatisticsTest, FiguresOfEachSeries) {
  struct Case {
    int16_t series;
    double minimum, maximum, sum, mean, variance, deviation;
  };
  Begin(18);
  // Series 2 is shorter than the table: its empty cells count as 0.
  SetTable({{1, 2, 3, 4}, {5}, {-2, 0, 6, 0}});
  for (const Case& c : {Case{1, 1, 4, 10, 2.5, 1.25, 1.1180340},
                        Case{2, 0, 5, 5, 1.25, 4.6875, 2.1650635}, Case{3, -2, 6, 4, 1, 9, 3}}) {
    const SeriesStatistics s = MeasureSeries(c.series);
    EXPECT_DOUBLE_EQ(s.minimum, c.minimum) << c.series;
    EXPECT_DOUBLE_EQ(s.maximum, c.maximum) << c.series;
    EXPECT_DOUBLE_EQ(s.sum, c.sum) << c.series;
    EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.series;
    EXPECT_DOUBLE_EQ(s.variance, c.variance) << c.series;
    EXPECT_NEAR(s.deviation, c.deviation, 1e-6) << c.series;
  }
}

// The area is cleared and the table ruled in the first shade: a box from half a cell inside the
// area's sides, from row 11 down to row SeriesCount + 12, with a line under each row.
TEST_F(ChartStatisticsTest, TheTableIsRuledInTheClearedArea) {
  Begin(18);
  SetTable({{1, 2}, {3, 4}});
  FillPattern();
  ShowChartStatistics(8);
  const int left = Config.AreaLeft + 4, right = Config.AreaRight - 4;
  EXPECT_EQ(platform::GetPixel(left, 11 * 16 + 5), Config.ShadeColour1);
  EXPECT_EQ(platform::GetPixel(right, 11 * 16 + 5), Config.ShadeColour1);
  EXPECT_EQ(platform::GetPixel(left + 20, 14 * 16), Config.ShadeColour1);  // bottom
  EXPECT_EQ(platform::GetPixel(left - 1, 11 * 16 + 5), 0);
  // Below the table only the two count lines, which this font leaves blank.
  EXPECT_EQ(Count(left, 14 * 16 + 1, right, Config.AreaBottom, 0),
            (right - left + 1) * (Config.AreaBottom - 14 * 16));
  EXPECT_EQ(Count(Config.AreaLeft, Config.AreaTop, left - 1, Config.AreaBottom, 0),
            4 * (Config.AreaBottom - Config.AreaTop + 1));
}

TEST_F(ChartStatisticsTest, AnEmptyTableShowsMessage30) {
  Begin(18);
  FillPattern();
  const std::vector<uint8_t> before = Page();
  toolkit::Context.MessagesToStandardError = true;
  ::testing::internal::CaptureStderr();
  ShowChartStatistics(8);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("message 30"), std::string::npos);
  EXPECT_EQ(Page(), before);
}

}  // namespace
}  // namespace charts
