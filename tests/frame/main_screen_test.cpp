#include "frame/main_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "support/program_fixture.h"

namespace frame {
namespace {

class MainScreenTest : public testing_support::ProgramFixture {};

// Row 1 of an item with files shows the whole current name between the label and the
// commands; the font's title of the text item has room up to its commands at column 43.
TEST_F(MainScreenTest, OptionRowShowsTheWholeNameBeforeTheCommands) {
  struct Case {
    int16_t item;
    std::string name;
  } cases[] = {
      {14, "TRACELIN standard font"},
      {14, std::string(32, 'W')},
      {7, "PICTURE1.MSP"},
  };
  for (const Case& c : cases) {
    Start(6);
    state::Texts.DialogueText[5] = "File:";
    state::Texts.DialogueText[6] = "  Driver     Load";
    state::Texts.DialogueText[36] = "Font:";
    state::Texts.DialogueText[37] = "  Edit font    Save font";
    const bool font = c.item == 14;
    (font ? state::Run.FontTitle : state::Run.PictureName) = c.name;

    ShowOptionRow(c.item);
    std::vector<int> shown;
    for (int y = 8; y < 16; ++y) {
      for (int x = 0; x < 640; ++x) shown.push_back(platform::GetPixel(x, y));
    }

    platform::FillBox(0, 0, 639, 199, 0);
    platform::SetColours(1, 0);
    platform::WriteText(1, 1, state::DialogueText(font ? 36 : 5));
    platform::WriteText(1, font ? 43 : 23, state::DialogueText(font ? 37 : 6));
    platform::WriteText(1, 10, c.name);
    std::vector<int> expected;
    for (int y = 8; y < 16; ++y) {
      for (int x = 0; x < 640; ++x) expected.push_back(platform::GetPixel(x, y));
    }
    int firstDifference = -1;
    for (size_t i = 0; i < shown.size() && firstDifference < 0; ++i) {
      if (shown[i] != expected[i]) firstDifference = static_cast<int>(i % 640) / 8;
    }
    EXPECT_EQ(firstDifference, -1) << "first different column, item " << c.item << " " << c.name;
  }
}

}  // namespace
}  // namespace frame
