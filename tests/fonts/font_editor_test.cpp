/*
 * Plays scripted mouse and key events through the font editor and checks what it leaves in the
 * glyph table, the font size, the title, the returned character width and the picture on the
 * screen. A Script is built up first, since Begin takes its whole text. Begin also refills the
 * glyph table, so a test sets its own glyph rows after it and before Edit, which runs the editor
 * until the script's last key answers it.
 */
#include "fonts/font_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "platform/image/png_file.h"
#include "tools/tools_fixture.h"

namespace fonts {
namespace {

using state::Config;

// Mode 18 (cells 8 x 16): box (i, j) of the grid covers pixels 96 + 8i .. 102 + 8i across and
// 96 + 6j .. 100 + 6j down. The window opens with the pointer at (528, 80).
int BoxX(int column) { return 99 + 8 * column; }
// Both give the middle pixel of a box: row 3 covers 114 to 118, so its middle is 116.
int BoxY(int row) { return 98 + 6 * row; }

constexpr int kWidthFieldY = 8 * 16 + 8, kHeightFieldY = 7 * 16 + 8, kFieldX = 40 * 8 + 4;
constexpr int kTitleX = 20 * 8 + 4, kTitleY = 13 * 16 + 8;

// An event script that moves the mouse by raw motion from where the program's pointer stands.
class Script {
 public:
  // Moves are relative, so the last place is kept: going first to (99, 98) writes "mickeys -429
  // 18".
  Script& To(int x, int y) {
    text_ += "mickeys " + std::to_string(x - x_) + " " + std::to_string(y - y_) + "\n";
    x_ = x;
    y_ = y;
    return *this;
  }
  Script& Click(int x, int y) {
    To(x, y);
    text_ += "press left\nwait 1\nrelease\n";
    return *this;
  }
  // Pressed on one place, moved by each step across, then released.
  Script& Stroke(int x, int y, const std::vector<int>& steps) {
    To(x, y);
    text_ += "press left\n";
    // Each step counts from where the one before ended: 8 and 8 from box 0 visit boxes 1 and 2.
    for (const int step : steps) To(x_ + step, y_);
    text_ += "release\n";
    return *this;
  }
  Script& Line(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  // Must match where the pointer stands when the window opens; a wrong start would shift every
  // place after it.
  int x_ = 528, y_ = 80;
};

// Row r of a glyph as a person reads it: "#" a set pixel.
uint16_t Pattern(const std::string& pixels) {
  std::array<bool, 16> set{};
  for (size_t i = 0; i < pixels.size(); ++i) set[i] = pixels[i] == '#';
  return GlyphRowWord(set);
}

// A character takes 16 words whatever the font's height, so row 3 of character 65 is entry 1043.
uint16_t& Glyph(int code, int row) {
  return Fonts.FontGlyphs[static_cast<size_t>(16 * code + row)];
}

class FontEditorTest : public tools_test::ToolsFixture {
 protected:
  // An 8 x 8 font at text size 3, every glyph row its own pattern.
  void Begin(const std::string& script) {
    ToolsFixture::Begin(18, script);
    state::Texts.DialogueText[175] = "Cancel";
    state::Texts.DialogueText[176] = "OK";
    for (int16_t n = kFontEditorCaptionText; n <= kFontEditorNextText; ++n) {
      state::Texts.DialogueText[n] = "T" + std::to_string(n);
    }
    Config.ShadeColour2 = 9;
    Config.ShadeColour3 = 10;
    Fonts.FontWidth = 8;
    Fonts.FontHeight = 8;
    for (size_t i = 0; i < Fonts.FontGlyphs.size(); ++i) {
      // The product is shifted and cut to 16 bits, giving entry 1 the value 0x9E37. Such scattered
      // values make a write to a wrong row show when whole tables are compared.
      Fonts.FontGlyphs[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    }
    int16_t width = 0;
    SetTextSize(width, 3);
  }

  static int16_t Edit(std::string& title) {
    int16_t characterWidth = 0;
    FontEditor(title, characterWidth);
    return characterWidth;
  }
};

TEST_F(FontEditorTest, AStrokeGivesEveryBoxItCrossesTheStateOfItsFirstToggle) {
  const struct {
    const char* what;
    std::string before;
    int first;               // the box pressed on
    // A step of 40 from box 1 lands in the middle of box 6, and boxes 2 to 5 on the way must
    // change too.
    std::vector<int> steps;  // the moves across, in pixels
    std::string after;
  } cases[] = {
      {"a press on a clear box sets the boxes dragged over",
       "..#.....",
       0,
       {8, 8, 8, 8},
       "#####..."},
      {"a press on a set box clears them", "..#.##..", 2, {8, 8, 8, 8}, "........"},
      {"one long move takes the boxes it passes", "........", 1, {40}, ".######."},
      {"a press alone toggles one box", "#.#.#.#.", 4, {}, "#.#...#."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(Script().Stroke(BoxX(c.first), BoxY(3), c.steps).Line("key Enter").Text());
    Glyph(65, 3) = Pattern(c.before);
    const GlyphTable before = Fonts.FontGlyphs;
    std::string title = "Mine";
    EXPECT_EQ(Edit(title), 16);
    EXPECT_EQ(Glyph(65, 3), Pattern(c.after));
    // The edited row is put back so that the comparison covers every other row of the table.
    Glyph(65, 3) = before[16 * 65 + 3];
    EXPECT_TRUE(Fonts.FontGlyphs == before) << "only row 4 of character 65 changes";
  }
}

TEST_F(FontEditorTest, OkKeepsTheEditedFontAndCancelPutsItBack) {
  const struct {
    const char* what;
    const char* answer;
    bool kept;
  } cases[] = {{"OK", "key Enter", true}, {"Cancel", "key Esc", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each field's own Enter ends that entry; only the key after them answers the window.
    const std::string script = Script()
                                   .Click(BoxX(0), BoxY(0))
                                   .Click(kFieldX, kWidthFieldY)
                                   .Line("type 5\nkey Enter")
                                   .Click(kFieldX, kHeightFieldY)
                                   .Line("type 12\nkey Enter")
                                   .Click(kTitleX, kTitleY)
                                   .Line("key End\ntype s\nkey Enter")
                                   .Line(c.answer)
                                   .Text();
    Begin(script);
    const GlyphTable before = Fonts.FontGlyphs;
    std::string title = "Mine";
    const int16_t characterWidth = Edit(title);
    EXPECT_EQ(Fonts.TextScaleX, 2);
    EXPECT_EQ(Fonts.TextScaleY, 3);
    EXPECT_EQ(Fonts.FontWidth, c.kept ? 5 : 8);
    EXPECT_EQ(Fonts.FontHeight, c.kept ? 12 : 8);
    // The returned width is scaled by 2: 5 pixels give 10, and the old 8 give 16.
    EXPECT_EQ(characterWidth, c.kept ? 10 : 16);
    EXPECT_EQ(title, c.kept ? "Mines" : "Mine");
    EXPECT_EQ(Glyph(65, 0), c.kept ? before[16 * 65] ^ Pattern("#") : before[16 * 65]);
  }
}

TEST_F(FontEditorTest, TheGridTakesTheNewSizeAtOnce) {
  const std::string shot =
      (testing_support::FreshTestDirectory("fonteditor") / "grid.png").string();
  Begin(Script()
            .Click(kFieldX, kWidthFieldY)
            .Line("type 5\nkey Enter")
            .Click(kFieldX, kHeightFieldY)
            .Line("type 3\nkey Enter")
            .Line("shot " + shot)
            .Line("key Esc")
            .Text());
  // With every pixel of the character set, a dark box comes from the size and not from the glyph.
  for (int row = 0; row < 16; ++row) Glyph(65, row) = 0xFFFF;
  std::string title;
  Edit(title);
  host::Frame frame;
  ASSERT_TRUE(platform::ReadPng(shot, frame));
  const auto lit = [&frame](int x, int y) {
    return (frame.pixels[static_cast<size_t>(y * frame.width + x)] & 0xFFFFFF) != 0;
  };
  // A width of 5 and a height of 3 make column 4, row 2 the last box; the two checks below go past
  // the width and past the height.
  EXPECT_TRUE(lit(BoxX(4), BoxY(2)));
  EXPECT_FALSE(lit(BoxX(5), BoxY(2))) << "a column beyond the width";
  EXPECT_FALSE(lit(BoxX(0), BoxY(3))) << "a row beyond the height";
}

}  // namespace
}  // namespace fonts
