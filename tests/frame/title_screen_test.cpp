#include "frame/title_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/basic_numbers.h"
#include "platform/dos/dos_drives.h"
#include "platform/video/video_services.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "state/text_tables.h"
#include "support/program_fixture.h"

namespace frame {
namespace {

namespace fs = std::filesystem;

const fs::path kInstall = fs::path(TEST_DATA_DIR "/../../../data/install").lexically_normal();

int16_t CentredColumn(const std::string& text) {
  return base::Cint(40.0 - static_cast<double>(text.size()) / 2.0);
}

std::string Cells(int16_t row, int16_t column, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += static_cast<char>(platform::TextCellCharacter(row, static_cast<int16_t>(column + i)));
  }
  return text;
}

// The text screen of the start-up on a drive C: with the shipped setup texts and an installed
// configuration.
class TitleScreenTest : public testing_support::ProgramFixture {
 protected:
  void Begin(const std::string& script) {
    Start(0, script);
    drive_ = testing_support::FreshTestDirectory("title");
    fs::copy_file(kInstall / "TRCL_INI.DIA", drive_ / "TRCL_INI.DIA");
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    resources::SetAdapterValues(5);
    startTicks_ = host_.TicksSinceMidnight();
  }
  uint32_t Ticks() { return host_.TicksSinceMidnight() - startTicks_; }
  bool SetupRan() const { return fs::exists(drive_ / resources::kConfigFileName); }

  fs::path drive_;
  uint32_t startTicks_ = 0;
};

TEST_F(TitleScreenTest, ShowsTheTitleAndEndsOnAKeyAfterThePause) {
  Begin("wait 200\nkey Enter\n");
  ShowTitleScreen();
  EXPECT_GE(Ticks(), 50u);
  EXPECT_EQ(host_.PendingSteps(), 0u);
  EXPECT_FALSE(SetupRan());
  EXPECT_EQ(state::Texts.SetupTextLoaded, 0);

  // What stays on the screen: the texts read for it, in their colours, inside the frame.
  resources::ReadSetupFile();
  struct Placed {
    int16_t row, column;
    int number;
    uint8_t attribute;
  } placed[] = {
      {1, 14, 122, 14},
      {2, 14, 123, 14},
      {20, 6, 120, 15},
      {21, 6, 121, 15},
  };
  for (const Placed& p : placed) {
    const std::string& text = state::SetupText(p.number);
    EXPECT_EQ(Cells(p.row, p.column, text.size()), text) << p.number;
    EXPECT_EQ(platform::TextCellAttribute(p.row, p.column), p.attribute) << p.number;
    EXPECT_LE(p.column + text.size(), 78u) << p.number;  // left of the rule on column 78
  }
  const std::string& welcome = state::SetupText(125);
  const int16_t welcomeColumn = CentredColumn(welcome);
  EXPECT_EQ(Cells(0, welcomeColumn, welcome.size()), welcome);
  EXPECT_EQ(platform::TextCellAttribute(0, welcomeColumn), 140);  // light red, blinking
  const std::string& prompt = state::SetupText(124);
  EXPECT_EQ(Cells(23, CentredColumn(prompt), prompt.size()), prompt);
  // The lettering: blocks in light cyan between the rules of rows 3 and 19.
  int blocks = 0;
  for (int16_t row = 0; row < 25; ++row) {
    for (int16_t column = 0; column < 80; ++column) {
      const uint8_t character = platform::TextCellCharacter(row, column);
      if (character != 219 && character != 220 && character != 223) continue;
      ++blocks;
      EXPECT_TRUE(row > 3 && row < 19 && column > 1 && column < 78) << row << "," << column;
      EXPECT_EQ(platform::TextCellAttribute(row, column), 11);
    }
  }
  EXPECT_GT(blocks, 100);
  EXPECT_EQ(Cells(3, 0, 3), "\xB3\xC3\xC4");
  EXPECT_EQ(Cells(24, 77, 3), "\xC4\xC1\xD9");
}

TEST_F(TitleScreenTest, EscDuringThePauseEndsItAndIsDroppedSoASecondKeyIsAwaited) {
  Begin("key Esc\nkey Enter\n");
  ShowTitleScreen();
  EXPECT_LT(Ticks(), 50u);
  EXPECT_EQ(host_.PendingSteps(), 0u);
  EXPECT_FALSE(SetupRan());
}

TEST_F(TitleScreenTest, AFunctionKeyDoesNotEndTheWait) {
  Begin("wait 200\nkey F1\nkey Enter\n");
  ShowTitleScreen();
  EXPECT_EQ(host_.PendingSteps(), 0u);
  EXPECT_FALSE(SetupRan());
}

TEST_F(TitleScreenTest, EscAfterThePauseRunsTheSetupFromTheTitleScreen) {
  Begin("wait 200\nkey Esc\ntype 8\nkey Enter\n");  // finish at once: every page counts as done
  ShowTitleScreen();
  EXPECT_EQ(host_.PendingSteps(), 0u);
  EXPECT_TRUE(SetupRan());
  EXPECT_EQ(state::Texts.SetupTextLoaded, 0);
}

}  // namespace
}  // namespace frame
