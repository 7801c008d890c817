#include "charts/chart_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "charts/chart_table.h"
#include "engine/command_recorder.h"
#include "engine/engine_fixture.h"
#include "engine/engine_state.h"
#include "engine/script_lifecycle.h"
#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "platform/video/graphics.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"
#include "tools/side_panels.h"

namespace charts {
namespace {

using state::Config;

// The 640 x 480 screen (drawing area 48..583 x 32..477, row unit 19 pixels). On it a chart of
// the whole area has its plot at 128..544 x 129..399 (416 x 270 pixels). Outlines are drawn in
// colour 1 and, in the plain-colour fill mode, series s is filled with colour 16 - s; pixels are
// square. The small font draws nothing but the markers, 5 x 5 blocks.
class ChartDrawingTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    host_ = host::HeadlessHost();
    StartEngine(18);
    ResetChartTable();
    Config.CurrentColour = 1;
    Config.AspectRatio = 1;
    engine::Engine.FillMode = 2;
    fonts::ResetFonts();
    fonts::Fonts.FontWidth = 8;
    fonts::Fonts.FontHeight = 8;
    fonts::Fonts.DefaultFontWidth = 6;
    fonts::Fonts.DefaultFontHeight = 6;
    std::array<bool, 16> block{};
    block.fill(false);
    for (size_t i = 0; i < 5; ++i) block[i] = true;
    for (int code = 10; code <= 17; ++code) {
      for (int row = 0; row < 5; ++row) {
        fonts::Fonts.DefaultGlyphs[static_cast<size_t>(16 * code + row)] =
            fonts::GlyphRowWord(block);
      }
    }
    tools::ResetChoices();
  }

  // rows[r][s] is row r + 1, series s + 1; kinds[s] the kind text of series s + 1.
  static void SetTable(const std::vector<std::vector<float>>& rows,
                       const std::vector<std::string>& kinds) {
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t s = 0; s < rows[r].size(); ++s) ChartTable.ChartValue[r + 1][s + 1] = rows[r][s];
    }
    for (size_t s = 0; s < kinds.size(); ++s) ChartTable.SeriesKind[s + 1] = kinds[s];
    MeasureChartTable();
  }

  static int16_t Draw(int16_t kind = -1, int16_t layout = -1) {
    toolkit::Context.MessagesToStandardError = true;
    ::testing::internal::CaptureStderr();
    int16_t result = -99;
    DrawChart(kind, layout, 8, result);
    shown_ = ::testing::internal::GetCapturedStderr();
    return result;
  }

  struct Probe {
    int x, y, colour;
  };
  static void ExpectPixels(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
      EXPECT_EQ(platform::GetPixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    }
  }

  static int Count(int colour) {
    int n = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) n += platform::GetPixel(x, y) == colour;
    }
    return n;
  }

  static inline std::string shown_;
};

TEST_F(ChartDrawingTest, EachKindDrawsItsShapesWhereTheLayoutPutsThem) {
  const struct {
    const char* what;
    std::vector<std::vector<float>> rows;
    std::vector<std::string> kinds;
    std::vector<Probe> probes;
  } cases[] = {
      // Slots of 41.6 + 166.4 pixels; the axis runs from 0 to 20.
      {"bars",
       {{10}, {20}},
       {"3"},
       {{250, 330, 15},
        {170, 330, 1},
        {169, 330, 0},
        {250, 264, 1},
        {250, 263, 0},
        {460, 200, 15},
        {378, 200, 1},
        {377, 200, 0},
        {460, 129, 1},
        {128, 250, 1}}},
      // Stacked to 30, above the largest single value.
      {"stacked bars",
       {{10, 20}, {5, 5}},
       {"4", "4"},
       {{250, 350, 15},
        {250, 309, 1},
        {250, 200, 14},
        {250, 129, 1},
        {460, 380, 15},
        {460, 330, 14},
        {460, 300, 0}}},
      // Three slots of 27.7 + 110.9; the middle row sums to 0 and fills the plot.
      {"100 % bars",
       {{10, 30}, {0, 0}, {5, 5}},
       {"5", "5"},
       {{210, 370, 15},
        {210, 200, 14},
        {210, 332, 1},
        {350, 200, 15},
        {350, 130, 15},
        {490, 300, 15},
        {490, 200, 14},
        {490, 264, 1}}},
      {"horizontal bars",
       {{10}, {20}},
       {"6"},
       {{200, 180, 15},
        {336, 180, 1},
        {338, 180, 0},
        {200, 129, 1},
        {200, 237, 1},
        {500, 300, 15},
        {500, 250, 0},
        {500, 380, 0}}},
      // Rows 208 pixels apart; each point on its height (331.5 rounds to 332).
      {"lines",
       {{10}, {20}, {5}},
       {"2"},
       {{128, 264, 15}, {336, 129, 15}, {336, 128, 0}, {544, 332, 15}}},
      {"markers",
       {{10}, {20}},
       {"1"},
       {{251, 262, 15}, {255, 266, 15}, {250, 262, 0}, {256, 262, 0}, {459, 127, 15}}},
      // Bands at 10 and 20, filled near the right end.
      {"stacked areas",
       {{10, 10}, {10, 10}},
       {"7", "7"},
       {{300, 330, 15}, {300, 264, 1}, {300, 200, 14}, {300, 129, 1}, {300, 120, 0}}},
      // Decades 1 to 100: a value below 1 stays at the bottom.
      {"bars on a log scale",
       {{0.5f}, {10}, {100}},
       {"3"},
       {{210, 398, 0},
        {210, 399, 1},
        {350, 300, 15},
        {350, 260, 0},
        {350, 264, 1},
        {490, 200, 15}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    SetTable(c.rows, c.kinds);
    ChartTable.LogScale = std::string(c.what) == "bars on a log scale";
    ASSERT_EQ(Draw(), 0) << shown_;
    ExpectPixels(c.probes);
  }
}

TEST_F(ChartDrawingTest, ThickLinesAreCopiedAroundTheLineAndOneRowHasNoLine) {
  SetTable({{10}, {20}, {5}}, {"2"});
  tools::Choices.LineWidth = 3;
  ASSERT_EQ(Draw(), 0);
  // Copies at 0, 1 and 2 below the line's row 128, so the middle one is on the value.
  ExpectPixels({{336, 128, 15}, {336, 129, 15}, {336, 130, 15}, {336, 127, 0}, {336, 131, 0}});

  SetUp();
  SetTable({{10, 4}}, {"2", "2"});
  ChartTable.ChartLayout = 1;  // no legend with its samples of the lines
  ASSERT_EQ(Draw(), 0);
  EXPECT_EQ(Count(15), 0);
  EXPECT_EQ(Count(14), 0);
  EXPECT_GT(Count(1), 0);  // the frame and the axes are there
}

TEST_F(ChartDrawingTest, BarsOverAHigherKindClearTheirBackground) {
  // The bar of kind 3 lies over the stack of kind 4 and its middle on the stack's seam, which
  // would stop its fill if it were not cleared first.
  SetTable({{5, 15, 10}}, {"4", "4", "3"});
  ASSERT_EQ(Draw(), 0);
  ExpectPixels({{380, 300, 13},
                {380, 360, 13},
                {380, 332, 13},
                {380, 264, 1},
                {380, 200, 14},
                {380, 131, 14}});
}

TEST_F(ChartDrawingTest, BarInteriorsFillPastADotOfTheGridOnTheirMiddle) {
  platform::DrawBox(100, 100, 120, 120, 1);
  platform::DrawLine(110, 110, 130, 110, 1, 0x8888);  // a dot on the middle, every 4 pixels
  FillBarInterior(100, 100, 120, 120, 4, 1);
  ExpectPixels(
      {{105, 105, 4}, {115, 115, 4}, {111, 110, 4}, {110, 110, 1}, {99, 110, 0}, {125, 111, 0}});

  FillBarInterior(200, 100, 240, 100, 4, 1);  // no height: nothing to fill
  FillBarInterior(200, 100, 200, 140, 4, 1);
  EXPECT_EQ(Count(4), 19 * 19 - 3);  // the inside but for the dots at 110, 114 and 118
}

TEST_F(ChartDrawingTest, APieIsDrawnAloneWithItsSectorsMovedOutward) {
  // Four equal rows: four quarter sectors, each 5 pixels out from (320, 254), filled with the
  // current colour less the row number.
  Config.CurrentColour = 9;
  SetTable({{5, 1}, {5, 2}, {5, 3}, {5, 4}}, {"8", "3"});
  ASSERT_EQ(Draw(), 0);
  ExpectPixels({{365, 209, 8},
                {275, 209, 7},
                {275, 299, 6},
                {365, 299, 5},
                {330, 254, 0},
                {320, 240, 0},
                {128, 300, 0},
                {128, 399, 0}});
  EXPECT_EQ(Count(15), 0);  // nor the bars of series 2
}

TEST_F(ChartDrawingTest, AQuarterLayoutClearsAndFramesItsPlace) {
  platform::FillBox(0, 0, 639, 479, 3);
  SetTable({{10}}, {"3"});
  ChartTable.ChartLayout = 1;
  ASSERT_EQ(Draw(), 0);
  // Frame 72..311 x 57..246; plot 80..304 x 76..228, its one bar from 125.
  ExpectPixels({{72, 100, 1},
                {311, 100, 1},
                {200, 57, 1},
                {200, 246, 1},
                {80, 60, 0},
                {71, 100, 3},
                {312, 100, 3},
                {200, 247, 3},
                {200, 150, 15},
                {124, 150, 0},
                {125, 150, 1}});
}

TEST_F(ChartDrawingTest, ThreeDimensionalBarsNarrowThePlotAndShowTheirFaces) {
  // The chart command's form: kind and layout given. The plot becomes 128..408 x 249..399
  // with the back wall 120 pixels back; bars of 84 pixels after gaps of 56. The faces fill
  // across the walls behind them, also when the walls are in the outlines' colour.
  for (const int16_t wallColour : {int16_t{7}, int16_t{1}}) {
    SCOPED_TRACE(wallColour);
    SetUp();
    Config.ShadeColour1 = wallColour;
    SetTable({{10}, {20}}, {""});
    ASSERT_EQ(Draw(3, 5), 0);
    ExpectPixels({{220, 360, 15},
                  {184, 360, 1},
                  {247, 303, 15},
                  {289, 340, 15},
                  {247, 279, 0},
                  {408, 300, 1},
                  {528, 201, wallColour},
                  {250, 129, wallColour}});
    // The second bar's faces lie over the back wall.
    ExpectPixels({{400, 230, 15}, {430, 230, 15}});
  }
}

TEST_F(ChartDrawingTest, TheKindsAndLayoutOfACallStayAndDefaultsAreFilledIn) {
  SetTable({{1, 2, 3}}, {});
  ASSERT_EQ(Draw(), 0);
  for (size_t s = 1; s <= 3; ++s) EXPECT_EQ(ChartTable.SeriesKind[s], "2");
  EXPECT_EQ(ChartTable.SeriesKind[4], "");
  for (size_t s = 1; s <= 8; ++s) EXPECT_EQ(ChartTable.SeriesPattern[s], 16 - static_cast<int>(s));

  ChartTable.SeriesPattern[2] = 4;
  ASSERT_EQ(Draw(6, 7), 0);
  EXPECT_EQ(ChartTable.ChartLayout, 5);
  for (size_t s = 1; s <= 3; ++s) EXPECT_EQ(ChartTable.SeriesKind[s], " 6");
  EXPECT_EQ(ChartTable.DepthEffect, 1);
  EXPECT_EQ(ChartTable.LegendPlace, "R");
  EXPECT_EQ(ChartTable.SeriesPattern[2], 4);  // set patterns are kept
  EXPECT_EQ(ChartTable.SeriesPattern[1], 15);
}

TEST_F(ChartDrawingTest, ChartsThatCannotBeDrawnLeaveTheScreenAsItWas) {
  const struct {
    const char* what;
    std::vector<std::vector<float>> rows;
    bool userScale;
    int16_t result;
  } cases[] = {
      {"an empty table", {}, false, 10},
      {"no range: the user's limits are both 0", {{5}, {7}}, true, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    platform::FillBox(0, 0, 639, 479, 3);
    SetTable(c.rows, {"3"});
    if (c.userScale) ChartTable.AutoScale = 0;
    EXPECT_EQ(Draw(), c.result);
    EXPECT_NE(shown_.find("message " + std::to_string(c.result)), std::string::npos) << shown_;
    EXPECT_EQ(Count(3), 640 * 480);
  }
}

// While recording is on, the chart's texts become text lines of the drawing.
TEST_F(ChartDrawingTest, TitleLabelsAndLegendAreRecordedTexts) {
  const struct {
    const char* what;
    std::vector<std::vector<float>> rows;
    std::vector<std::string> kinds;
    const char* legend;
    std::vector<std::string> present, absent;
  } cases[] = {
      {"bars with the legend below",
       {{10, 5}, {20, 5}},
       {"3", "3"},
       "B",
       {"Sales", "NORTH", "SOUTH", "Jan", "Feb", ",0", ",20", ",10"},
       {"100%"}},
      {"100 % bars", {{10, 5}}, {"5", "5"}, "B", {"100%", ",0"}, {",20", ",10"}},
      {"a pie", {{5}, {5}, {5}, {5}}, {"8"}, "B", {"Sales", "25.0%", "NORTH"}, {"Jan", "SOUTH"}},
      // A value near the top of single precision: its share is the whole, with no overflow.
      {"a pie of 1e38 and 60", {{1e38f}, {60}}, {"8"}, "B", {"100.0%"}, {"-", "inf"}},
      {"eight series below: names cut to 6",
       {{1, 2, 3, 4, 5, 6, 7, 8}},
       {"1", "1", "1", "1", "1", "1", "1", "1"},
       "B",
       {"ABCDEF"},
       {"ABCDEFG"}},
      {"eight series at the right: names whole",
       {{1, 2, 3, 4, 5, 6, 7, 8}},
       {"1", "1", "1", "1", "1", "1", "1", "1"},
       "R",
       {"ABCDEFGH"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::string drawing;
    engine::StartEmptyDrawing(drawing);
    int16_t flag = 0;
    engine::ToggleRecording(flag);
    SetTable(c.rows, c.kinds);
    ChartTable.ChartTitle = "Sales";
    ChartTable.RowLabel[1] = "Jan";
    ChartTable.RowLabel[2] = "Feb";
    ChartTable.LegendPlace = c.legend;
    for (size_t s = 1; s <= 8; ++s)
      ChartTable.SeriesName[s] = c.rows[0].size() == 8 ? "ABCDEFGH" : "";
    if (c.rows[0].size() < 8) {
      ChartTable.SeriesName[1] = "NORTH";
      ChartTable.SeriesName[2] = "SOUTH";
    }
    ASSERT_EQ(Draw(), 0) << shown_;
    std::string script;
    for (const std::string& line : engine::Engine.DrawingScript) script += line + "\n";
    for (const std::string& text : c.present) {
      EXPECT_NE(script.find(text + "\n"), std::string::npos) << text << " in\n" << script;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(script.find(text + "\n"), std::string::npos) << text << " in\n" << script;
    }
  }
}

}  // namespace
}  // namespace charts
