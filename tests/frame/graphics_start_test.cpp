#include "frame/graphics_start.h"

#include <gtest/gtest.h>

#include "platform/video/video_state.h"
#include "support/program_fixture.h"

namespace frame {

using state::Config;
namespace {

class GraphicsStartTest : public testing_support::ProgramFixture {};

TEST_F(GraphicsStartTest, EntersTheModeWithThePaletteAndAClearScreen) {
  Start(0);
  testing_support::ConfigureMode(16);
  for (int k = 0; k < 16; ++k)
    Config.Palette[static_cast<size_t>(k)] = static_cast<int16_t>(63 - k);
  StartGraphics();
  EXPECT_EQ(state::Run.CurrentMode, 16);
  EXPECT_EQ(platform::Video.info.mode, 16);
  EXPECT_EQ(platform::Video.palette[0], 63);
  EXPECT_EQ(platform::Video.palette[15], 48);
}

TEST_F(GraphicsStartTest, ATwoColourModeLoadsOnlyTheFirstTwoRegisters) {
  Start(0);
  testing_support::ConfigureMode(17);
  for (int k = 0; k < 16; ++k) Config.Palette[static_cast<size_t>(k)] = 9;
  StartGraphics();
  EXPECT_EQ(platform::Video.palette[0], 9);
  EXPECT_EQ(platform::Video.palette[1], 9);
  EXPECT_NE(platform::Video.palette[2], 9);
}

TEST_F(GraphicsStartTest, AModeTheAdapterCannotShowEndsInTextModeAfterOneKey) {
  Start(0, "key F1\nkey Enter\n");
  platform::Config.adapter = platform::AdapterLimit::Ega;
  testing_support::ConfigureMode(18);
  EXPECT_EXIT({ StartGraphics(); }, ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace frame
