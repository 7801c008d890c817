/*
 * Feeds scripted keys to the field editors and checks what they leave behind: text or value, exit
 * code, tunes, screen cells and pixels. A fixture test calls Begin first, which starts the screen,
 * resets the field state and loads the script. The editor call then takes its keys from that
 * script in order, and several calls can share one script, the next going on where the last one
 * stopped. Sounds and Cells read the results back from the sound log and the text screen.
 * NumberValue needs none of this and is tested without the fixture.
 */
#include "toolkit/field_edit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"

namespace toolkit {
namespace {

constexpr int16_t kRow = 5;
constexpr int16_t kColumn = 10;

// The text screen with the script's keys; every tune played goes to a log we can count.
class FieldEditTest : public testing_support::ProgramFixture {
 protected:
  // Can be called again within one test for the next case. ResetFieldEdit keeps the cursor
  // position remembered for one case from leaking into the next, since all of them edit a field at
  // the same place. A failed ASSERT_TRUE returns from Begin only, not from the calling test.
  void Begin(const std::string& script, int16_t mode = 0) {
    Start(mode);
    ResetFieldEdit();
    log_ = testing_support::FreshTestDirectory("fields") / "sounds.log";
    std::string error;
    ASSERT_TRUE(host_.Open(host::HeadlessOptions{script, "", log_.string(), 1}, error)) << error;
  }
  // Counts the log's lines, whatever tune they hold, since the last Begin. A log that cannot be
  // opened counts as 0.
  int Sounds() const {
    std::ifstream log(log_);
    int lines = 0;
    for (std::string line; std::getline(log, line);) ++lines;
    return lines;
  }
  static std::string Cells(int16_t row, int16_t column, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>(platform::TextCellCharacter(row, static_cast<int16_t>(column + i)));
    }
    return text;
  }
  std::filesystem::path log_;
};

TEST_F(FieldEditTest, EditingKeysCharacterClassesAndExitCodes) {
  struct Case {
    const char* what;
    // A negative width selects the fixed mode with the same number of cells: typing overwrites,
    // and Left and Right end the field instead of moving the cursor.
    int16_t width;
    int16_t characterClass;
    const char* before;
    const char* script;
    const char* after;
    // Tells which key ended the field: 100 Enter, 101 F1, 122 Left and 123 Right in fixed mode,
    // 127 Esc.
    int16_t exitCode;
    int sounds;
  } cases[] = {
      {"comma as point", 8, 2, "", "type 3,5\nkey Enter", "3.5", 100, 0},
      {"zero is empty", 8, 2, "", "type 0\nkey Enter", "", 100, 0},
      {"class 2 trims both ends", 8, 2, "", "type   42 \nkey Enter", "42", 100, 0},
      {"class 2 refuses letters", 8, 2, "", "type 1a2\nkey Enter", "12", 100, 1},
      {"class 1 refuses quote and tab", 8, 1, "", "type a\"b\nkey Tab\nkey Enter", "ab", 100, 2},
      {"class 0 takes anything", 8, 0, "", "type a\"*b\nkey Enter", "a\"*b", 100, 0},
      {"insert in front", 8, 0, "bc", "key a\nkey Enter", "abc", 100, 0},
      {"full field at last place", 4, 0, "", "type abcdef\nkey Enter", "abcf", 100, 2},
      {"full field at the front", 4, 0, "abcd", "key x\nkey Enter", "xabc", 100, 0},
      {"end of a full field", 4, 0, "abcd", "key End\nkey x\nkey Enter", "abcx", 100, 1},
      {"overwrite after Ins", 8, 0, "abc", "key Ins\ntype xy\nkey Enter", "xyc", 100, 0},
      {"Del under the cursor", 8, 0, "abcd", "key Right\nkey Del\nkey Enter", "acd", 100, 0},
      {"Del at the end", 8, 0, "ab", "key End\nkey Del\nkey Enter", "ab", 100, 1},
      {"Backspace", 8, 0, "abcd", "key End\nkey Backspace\nkey Backspace\nkey Enter", "ab", 100, 0},
      {"Backspace at 0", 8, 0, "ab", "key Backspace\nkey Enter", "ab", 100, 1},
      // The cursor stands on the last cell of a full field, but behind its last character.
      {"End, Backspace in a full field", 4, 0, "abcd", "key End\nkey Backspace\nkey Enter", "abc",
       100, 0},
      {"Backspace after filling the field", 4, 0, "", "type abcd\nkey Backspace\nkey Enter", "abc",
       100, 0},
      {"a second Backspace goes on", 4, 0, "abcd",
       "key End\nkey Backspace\nkey Backspace\nkey Enter", "ab", 100, 0},
      {"Left at 0", 8, 0, "ab", "key Left\nkey Enter", "ab", 100, 1},
      {"Right past the end", 8, 0, "ab", "key End\nkey Right\nkey c\nkey Enter", "ab c", 100, 0},
      {"Right at the last place", 3, 0, "", "key Right\nkey Right\nkey Right\nkey Esc", "", 127, 1},
      {"trailing blanks go", 8, 0, "", "type ab  \nkey F1", "ab", 101, 0},
      {"fixed mode overwrites", -8, 2, "250", "type 7\nkey Enter", "750", 100, 0},
      {"fixed mode Left ends", -8, 0, "ab", "key Left", "ab", 122, 0},
      {"fixed mode Right ends", -8, 0, "ab", "key Right", "ab", 123, 0},
      {"text cut to the width", 3, 0, "abcdef", "key Enter", "abc", 100, 0},
  };
  // Typing abcdef into four cells shows the rule for a full field: abcd fits silently, then e
  // replaces d and f replaces e, with one sound apiece, which leaves abcf and 2 sounds. At the
  // front of a full field x is inserted instead and pushes the last character out without a sound,
  // so abcd becomes xabc.
  for (const Case& c : cases) {
    Begin(c.script);
    std::string text = c.before;
    int16_t exitCode = 0;
    FieldEdit(kRow, kColumn, c.width, c.characterClass, text, exitCode);
    EXPECT_EQ(text, c.after) << c.what;
    EXPECT_EQ(exitCode, c.exitCode) << c.what;
    EXPECT_EQ(Sounds(), c.sounds) << c.what;
    // A field that ended too early would leave keys in the script, even where text and exit code
    // happen to match.
    EXPECT_EQ(host_.PendingSteps(), 0u) << c.what;
  }
}

// Only a character typed as the first key replaces the proposal. Once Right or End has moved the
// cursor, the old text is edited in place: Right and Backspace take the P from PIC1.MSP, and x
// then goes in front of IC1.MSP.
TEST_F(FieldEditTest, AProposalIsReplacedByTheFirstCharacterTyped) {
  struct Case {
    const char* what;
    const char* script;
    const char* after;
  } cases[] = {
      {"typed over", "type pic2\nkey Enter", "pic2"},
      {"edited after a cursor key", "key End\ntype 2\nkey Enter", "PIC1.MSP2"},
      {"edited after Backspace", "key Right\nkey Backspace\ntype x\nkey Enter", "xIC1.MSP"},
      {"Enter keeps it", "key Enter", "PIC1.MSP"},
  };
  for (const Case& c : cases) {
    Begin(c.script);
    std::string text = "PIC1.MSP";
    int16_t exitCode = 0;
    ProposalEdit(kRow, kColumn, 12, 1, text, exitCode);
    EXPECT_EQ(text, c.after) << c.what;
    EXPECT_EQ(Cells(kRow, kColumn, 12).substr(0, text.size()), text) << c.what;
  }
  // A number field shows its value as a proposal: 5 typed over 15 is 5, not 515.
  Begin("type 5\nkey Enter");
  int16_t value = 15, exitCode = 0;
  IntegerField(kRow, kColumn, 3, value, 0, 0, exitCode);
  EXPECT_EQ(value, 5);
}

TEST_F(FieldEditTest, TheScreenShowsTheEditedTextInTheFieldsCells) {
  Begin("key Right\nkey Del\nkey Enter");
  // The filler shows which cells the field writes. Eight cells are read back for a field of six,
  // so the last two must still be # while the unused cells inside the field are blank.
  platform::WriteText(kRow, kColumn, "##########");
  std::string text = "abcd";
  int16_t exitCode = 0;
  FieldEdit(kRow, kColumn, 6, 0, text, exitCode);
  EXPECT_EQ(Cells(kRow, kColumn, 8), "acd   ##");

  // In class 2 a zero counts as empty, so the 0 typed over the 5 must vanish from the screen as
  // well as from the text.
  Begin("type 0\nkey Enter");
  platform::WriteText(kRow, kColumn, "##########");
  text = "5";
  FieldEdit(kRow, kColumn, -6, 2, text, exitCode);
  EXPECT_EQ(Cells(kRow, kColumn, 8), "      ##");
}

// One script serves four calls. Esc after two Rights leaves the cursor at 2, so x lands between b
// and c; Enter puts it back to 0, so y goes in front. Esc ends a field without discarding what was
// typed, which is why the last call still yields zab.
TEST_F(FieldEditTest, TheSameFieldStartsWhereTheCursorWasLeft) {
  Begin("key Right\nkey Right\nkey Esc\nkey x\nkey Enter\nkey y\nkey Enter\nkey z\nkey Esc");
  std::string text = "abcd";
  int16_t exitCode = 0;
  FieldEdit(kRow, kColumn, 8, 0, text, exitCode);
  FieldEdit(kRow, kColumn, 8, 0, text, exitCode);  // at 2
  EXPECT_EQ(text, "abxcd");
  FieldEdit(kRow, kColumn, 8, 0, text, exitCode);  // Enter left it at 0
  EXPECT_EQ(text, "yabxcd");
  std::string other = "ab";
  FieldEdit(kRow, kColumn, 5, 0, other, exitCode);  // another width: another field
  EXPECT_EQ(other, "zab");
  EXPECT_EQ(Fields.Position, 1);
}

TEST_F(FieldEditTest, OnTheGraphicsScreenThePointerGoesAndItsShapeComesBack) {
  Begin("type ab\nkey Enter", 18);
  // Sets the first pixel in all 16 rows of glyphs 1 to 9. Glyph n takes the 16 table entries from
  // 16 * n, so glyph 2 has entries 32 to 47.
  for (int glyph = 1; glyph <= 9; ++glyph) {
    std::array<bool, 16> row{};
    row[0] = true;
    for (int y = 0; y < 16; ++y) {
      fonts::Fonts.DefaultGlyphs[static_cast<size_t>(16 * glyph + y)] = fonts::GlyphRowWord(row);
    }
  }
  BuildPointerImages();
  // A shape other than 0, so that its return after the edit can be told from a shape that was
  // merely cleared.
  state::Run.AreaCursorShape = 5;
  ShowPointer(300, 200);
  std::string text;
  int16_t exitCode = 0;
  FieldEdit(kRow, kColumn, 8, 0, text, exitCode);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(Pointer.ShapeDrawn, 0);
  EXPECT_EQ(state::Run.AreaCursorShape, 5);
  // Nothing of the pointer or the text cursor is left on the screen outside the field's row.
  const auto& page = platform::Video.pixels[0];
  for (size_t i = 0; i < page.size(); ++i) {
    const size_t y = i / 640;
    // Row 5 covers pixel rows 80 to 95, which are skipped over the full width of the screen. The
    // pointer was shown at y 200, outside that band, so remains of it would be found.
    if (y < kRow * 16u || y >= (kRow + 1) * 16u) {
      // ASSERT stops at the first stray pixel instead of reporting thousands.
      ASSERT_EQ(page[i], 0) << "pixel " << i;
    }
  }
}

TEST_F(FieldEditTest, IntegerFieldIsEditedAgainUntilTheValueIsInRange) {
  Begin("type 0\nkey Enter\ntype 17\nkey Enter\ntype 16\nkey Enter");
  int16_t value = 5, exitCode = 0;
  IntegerField(kRow, kColumn, 3, value, 1, 16, exitCode);
  EXPECT_EQ(value, 16);
  EXPECT_EQ(exitCode, 100);
  EXPECT_EQ(Sounds(), 2);

  Begin("type 2,6\nkey Up");
  value = 7;
  IntegerField(kRow, kColumn, 3, value, 0, 0, exitCode);  // no range; rounded
  EXPECT_EQ(value, 3);
  EXPECT_EQ(exitCode, 121);
  EXPECT_EQ(Sounds(), 0);
}

// 3,75 is above the upper bound of 2 and is refused with a sound, then 1.50 is taken. In the
// second part the value comes from the text as cut to eight cells: End stands on the last cell, 7
// replaces the final 0, and 15000000 becomes 15000007, which a float still holds exactly.
TEST_F(FieldEditTest, RealFieldReadsTheDecimalValueWithinItsBounds) {
  Begin("type 3,75\nkey Enter\ntype 1.50\nkey Enter");
  float value = 2.5f;
  int16_t exitCode = 0;
  RealField(kRow, kColumn, 8, value, 0.5f, 2.0f, exitCode);
  EXPECT_EQ(value, 1.5f);
  EXPECT_EQ(Sounds(), 1);

  Begin("key End\nkey 7\nkey Enter");
  value = 1.5E10f;  // shown as 15000000 in eight cells
  RealField(kRow, kColumn, 8, value, 0.0f, 0.0f, exitCode);
  EXPECT_EQ(value, 15000007.0f);
}

// Blanks are skipped, so " 1 2" reads as 12, and reading stops at the first character that cannot
// continue the number, so "7-" is 7. Text without digits gives 0. The expected values are exact in
// binary, which allows EXPECT_EQ on doubles.
TEST(NumberValueTest, DecimalValueOfTheTextsStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"3.5", 3.5}, {" 1 2", 12.0}, {"-.25", -0.25}, {"", 0.0}, {"7-", 7.0}, {"+", 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace toolkit
