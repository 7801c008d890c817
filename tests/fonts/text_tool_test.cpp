#include "fonts/text_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_recorder.h"
#include "engine/engine_state.h"
#include "engine/script_lifecycle.h"
#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "fonts/glyph_drawing.h"
#include "tools/tools_fixture.h"

namespace fonts {
namespace {

using state::Config;
using tools_test::Difference;

constexpr char kClick[] = "press left\nwait 1\nrelease\n";

// Mode 18 with the mouse: the drawing area is 64..575 x 33..478, one world unit a pixel with
// y = 0 on the area's bottom row. Recording is on; the first recorded line goes to slot 7.
class TextToolTest : public tools_test::ToolsFixture {
 protected:
  void Begin(const std::string& script) {
    ToolsFixture::Begin(18, script);
    state::Texts.DialogueText[128] = "Text size";
    state::Texts.DialogueText[175] = "Cancel";
    state::Texts.DialogueText[176] = "OK";
    Config.ShadeColour2 = 9;
    Config.ShadeColour3 = 10;
    // 8 x 8 characters, each with a diagonal pattern of its own.
    Fonts.FontWidth = 8;
    Fonts.FontHeight = 8;
    Fonts.TextScaleX = 1;
    Fonts.TextScaleY = 1;
    for (int code = 0; code < 256; ++code) {
      for (int row = 0; row < 8; ++row) {
        std::array<bool, 16> pixels{};
        for (int column = 0; column < 8; ++column) {
          pixels[static_cast<size_t>(column)] = (column + row + code) % 4 == 0;
        }
        Fonts.FontGlyphs[static_cast<size_t>(16 * code + row)] = GlyphRowWord(pixels);
      }
    }
    std::string name;
    engine::StartEmptyDrawing(name);
    int16_t flag = 0;
    engine::ToggleRecording(flag);
  }

  static const std::string& Slot(int n) {
    return engine::Engine.DrawingScript[static_cast<size_t>(n)];
  }

  // The screen against a blank one with these characters drawn.
  struct Drawn {
    char character;
    int16_t x, y, colour, size;
  };
  static std::string ScreenShows(const std::vector<Drawn>& characters) {
    const std::vector<uint8_t> actual = Page();
    ClearScreen();
    const int16_t keptX = Fonts.TextScaleX, keptY = Fonts.TextScaleY;
    for (const Drawn& d : characters) {
      int16_t width = 0;
      SetTextSize(width, d.size);
      fonts::DrawGlyph(static_cast<unsigned char>(d.character), d.x, d.y, d.colour);
    }
    Fonts.TextScaleX = keptX;
    Fonts.TextScaleY = keptY;
    return Difference(actual, Page());
  }
};

TEST_F(TextToolTest, BackspaceTakesTheLastCharacterBackAndEnterRecordsTheText) {
  const struct {
    const char* what;
    std::string finish;
    std::string pending;  // the text left pending
    std::string line;     // slot 7 afterwards
  } cases[] = {
      {"a click leaves the text pending", kClick, "AC", ""},
      {"Enter records it", "key Enter\n", "", "TEXT,136,378,16,1,0,AC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin("type AB\nkey Backspace\ntype C\n" + c.finish);
    std::string text;
    int16_t startX = 0, startY = 0, colour = 0, size = 0;
    TextTool(200, 100, text, startX, startY, colour, size);
    EXPECT_EQ(text, c.pending);
    EXPECT_EQ(startX, 200);
    EXPECT_EQ(startY, 100);
    EXPECT_EQ(colour, 15);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(Slot(7), c.line);
    EXPECT_EQ(state::Run.AreaCursorShape, 5);
    EXPECT_EQ(ScreenShows({{'A', 200, 100, 15, 1}, {'C', 208, 100, 15, 1}}), "");
  }
}

TEST_F(TextToolTest, PendingTextIsRedrawnInTheNewColourOrSizeAndContinuedAtItsEnd) {
  const struct {
    const char* what;
    int16_t colour, size;
    int16_t advance;  // of the new size
  } cases[] = {
      {"another colour", 4, 1, 8},
      {"another size", 15, 3, 16},
      {"neither", 15, 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(std::string("type AB\n") + kClick + "type C\n" + kClick);
    std::string text;
    int16_t startX = 0, startY = 0, colour = 0, size = 0;
    TextTool(200, 100, text, startX, startY, colour, size);
    ASSERT_EQ(text, "AB");
    Config.CurrentColour = c.colour;
    int16_t width = 0;
    SetTextSize(width, c.size);
    // The second click lands elsewhere; the pending text goes on after its B.
    TextTool(400, 300, text, startX, startY, colour, size);
    EXPECT_EQ(text, "ABC");
    EXPECT_EQ(startX, 200);
    EXPECT_EQ(startY, 100);
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(Slot(7), "");
    EXPECT_EQ(
        ScreenShows({{'A', 200, 100, c.colour, c.size},
                     {'B', static_cast<int16_t>(200 + c.advance), 100, c.colour, c.size},
                     {'C', static_cast<int16_t>(200 + 2 * c.advance), 100, c.colour, c.size}}),
        "");
  }
}

TEST_F(TextToolTest, AtTheRightEdgeBackspaceRemovesTheCharacterWhereItWasDrawn) {
  // From 552 the cursor moves once (to 560) and then stays: 560 + 8 would pass 575 - 8, so B
  // and C are drawn over each other.
  Begin(std::string("type ABC\nkey Backspace\n") + kClick);
  std::string text;
  int16_t startX = 0, startY = 0, colour = 0, size = 0;
  TextTool(552, 100, text, startX, startY, colour, size);
  EXPECT_EQ(text, "AB");
  EXPECT_EQ(ScreenShows({{'A', 552, 100, 15, 1}, {'B', 560, 100, 15, 1}}), "");
}

TEST_F(TextToolTest, RecordPendingTextPutsSizeAndColourInTheirFields) {
  Begin("");
  RecordPendingText("Hi", 200, 100, 4, 3);
  EXPECT_EQ(Slot(7), "TEXT,136,378,5,3,0,Hi");
  RecordPendingText("", 200, 100, 4, 3);
  EXPECT_EQ(Slot(8), "");
}

// The dialogue's window spans columns 27..66 and rows 8..17 (an 8-pixel font at size 4 takes two
// rows); the pointer starts at (504, 160). The box of size 3 covers columns 47..55.
TEST_F(TextToolTest, TheSizeDialogueSetsTheClickedSizeOnOkAndPutsTheOldOneBackOnCancel) {
  const struct {
    const char* what;
    const char* answer;
    int16_t scaleX, scaleY, characterWidth;
    std::string line;
  } cases[] = {
      {"OK", "key Enter", 2, 3, 16, "TEXTSIZE,3"},
      {"Cancel", "key Esc", 1, 2, 8, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(std::string("mickeys -100 40\n") + kClick + c.answer);
    int16_t width = 0;
    SetTextSize(width, 2);
    FillPattern();
    const std::vector<uint8_t> before = Page();
    int16_t characterWidth = 0;
    TextSizeDialog(characterWidth);
    EXPECT_EQ(Fonts.TextScaleX, c.scaleX);
    EXPECT_EQ(Fonts.TextScaleY, c.scaleY);
    EXPECT_EQ(characterWidth, c.characterWidth);
    EXPECT_EQ(Slot(7), c.line);
    toolkit::HidePointer();
    EXPECT_EQ(Difference(Page(), before), "");
  }
}

}  // namespace
}  // namespace fonts
