// The drawing script's chart command: the table it names is read from the user directory unless
// it is the one read last, and drawn as the type of its keyword in the variant given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "charts/chart_table.h"
#include "engine/engine_fixture.h"
#include "engine/engine_state.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"

namespace charts {
namespace {

using engine::PlaybackEnd;
using engine::Player;

constexpr const char* kTypes[] = {"MARKERS", "LINES", "BARS",  "STACKED",
                                  "PERCENT", "HBARS", "AREAS", "PIE"};

class ChartCommandTest : public engine_test::EngineFixture {
 protected:
  void Begin() {
    host_ = host::HeadlessHost();
    StartEngine(18, "wait 1000000\n");  // playback polls for Escape; nobody presses it
    engine::ResetPlayer();
    ResetChartTable();
    files::ResetFileChecks();
    for (int k = 0; k < 8; ++k) state::Texts.DialogueText[235 + k] = kTypes[k];
    state::Texts.DialogueText[91] = "In line";
    drive_ = testing_support::FreshTestDirectory("chart-command");
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    state::Config.UserDirectory = "C:";
    state::Config.CurrentColour = 1;
    ASSERT_EQ(platform::WriteWholeFile("C:\\SALES.CHT", "1 2\r\n3 4\r\n"), 0);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    std::error_code ignored;
    if (!drive_.empty()) std::filesystem::remove_all(drive_, ignored);
  }

  std::filesystem::path drive_;
};

TEST_F(ChartCommandTest, TheCommandReadsTheNamedTableAndDrawsItsType) {
  const struct {
    const char* line;
    const char* loadedBefore;  // the chart-data name passed in
    int16_t message;           // 0: played to the end
    int16_t layout;
    const char* kind;
    float firstValue;  // row 1, series 1 afterwards
  } cases[] = {
      {"CHART, sales.cht , bars ,2", "", 0, 2, " 3", 1},
      {"CHART,SALES.CHT,Pie,9", "", 0, 5, " 8", 1},
      // The table read last is not read again: the one in memory is drawn.
      {"CHART,SALES.CHT,LINES,1", "SALES.CHT", 0, 1, " 2", 7},
      {"CHART,SALES.CHT,DONUTS,1", "", 43, 0, "", 1},
      {"CHART,OTHER.CHT,BARS,1", "", 22, 0, "", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Begin();
    ChartTable.ChartValue[1][1] = 7;
    ChartTable.ChartValue[1][2] = 2;
    MeasureChartTable();
    toolkit::Context.MessagesToStandardError = true;
    ::testing::internal::CaptureStderr();
    engine::Engine.DrawingScript[1] = c.line;
    std::string viewList, chartData = c.loadedBefore, fontName, fontTitle;
    int16_t characterWidth = 8;
    engine::PlayScript(engine::kPlayOnScreen, "C:", viewList, chartData, fontName, fontTitle,
                       characterWidth);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player.ResultCode, c.message) << shown;
    EXPECT_EQ(Player.LastEnd, c.message == 0 ? PlaybackEnd::ScriptEnded : PlaybackEnd::Message);
    EXPECT_EQ(ChartTable.ChartValue[1][1], c.firstValue);
    EXPECT_EQ(ChartTable.ChartLayout, c.layout);
    EXPECT_EQ(ChartTable.SeriesKind[1], c.kind);
    if (c.message == 0) {
      EXPECT_EQ(chartData, "SALES.CHT");
    }
  }
}

}  // namespace
}  // namespace charts
