/*
 * Runs the list editor, and the script editor, on scripted keys and checks the lines, the line
 * count, the tunes, the screenshots and the screen left behind. Begin comes first: it starts the
 * screen, loads the script and sets the texts for the dialogue. Table then builds the lines, and
 * Edit hands them to ListEditor, which changes them in place while it uses up the script. A script
 * has to end by leaving the editor and answering its question, which kKeep does for the cases that
 * keep their changes.
 */
#include "toolkit/list_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/script_text_editor.h"
#include "platform/image/png_file.h"
#include "platform/video/rom_font.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/windows.h"

namespace toolkit {
namespace {

using state::Config;

// Sounds compares whole log lines with these strings, so they must match the played tunes
// character for character.
constexpr char kAttentionTune[] = "T255L64A-B-C+D+EF+G";
constexpr char kErrorTune[] = "T64L24N16";

// The layout of the script editor: lines on rows 6..21, numbers from column 9, texts from 15.
constexpr int16_t kLeft = 8, kTop = 3, kRight = 71, kBottom = 22;
constexpr int16_t kFirstRow = 6;

// Every case ends the same way: Esc, and Enter on the affirmative field the keypad pointer
// starts on, which keeps the changes.
constexpr char kKeep[] = "\nkey Esc\nkey Enter";

class ListEditorTest : public testing_support::ProgramFixture {
 protected:
  void Begin(const std::string& script, int16_t mode = 18) {
    Start(mode, script);
    dir_ = testing_support::FreshTestDirectory("lists");
    std::string error;
    ASSERT_TRUE(
        host_.Open(host::HeadlessOptions{script, "", (dir_ / "sounds.log").string(), 1}, error))
        << error;
    engine::BuildDrawingTables();
    BuildPointerImages();
    state::Run.InputMode = 1;  // the keypad: Enter answers with the field under the pointer
    state::Texts.DialogueText[92] = "Drawing script";
    state::Texts.DialogueText[175] = "Cancel";
    state::Texts.DialogueText[176] = "OK";
    state::Texts.DialogueText[192] = "- Esc ends";
  }
  // Counts one tune only, so attention and error sounds in the same log can be checked apart.
  int Sounds(const std::string& tune) const {
    std::ifstream log(dir_ / "sounds.log");
    int n = 0;
    for (std::string line; std::getline(log, line);) n += line == tune;
    return n;
  }
  // Lines 1..texts.size() of a table of count lines.
  static std::vector<std::string> Table(const std::vector<std::string>& texts, size_t count) {
    // Element 0 stays empty because lines are numbered from 1: two texts in a table of five give
    // six elements. There must be no more texts than count, or the copy would run past the end of
    // the vector.
    std::vector<std::string> lines(count + 1);
    std::copy(texts.begin(), texts.end(), lines.begin() + 1);
    return lines;
  }
  // The count is passed as a variable because the editor can lower it, as it does when string
  // space is short; the return value is the count after editing.
  static int16_t Edit(std::vector<std::string>& lines) {
    auto count = static_cast<int16_t>(lines.size() - 1);
    ListEditor("List", lines, count, 56, kLeft, kTop, kRight, kBottom);
    return count;
  }
  // Colours run from 1 to 7 and start again, never 0, so an area left blank differs from the
  // pattern in all of its pixels, and one restored a few rows off differs too.
  static void FillPattern() {
    for (int y = 0; y < platform::Video.info.height; ++y) {
      platform::DrawLine(0, y, 639, y, 1 + y % 7);
    }
  }

  std::filesystem::path dir_;
};

// The characters of cells (row, column..) in a screenshot of the 8 x 16 screen, read back by
// matching each cell's lit pixels against the character ROM; '?' for a cell that matches none.
std::string CellsOfShot(const host::Frame& shot, int row, int column, int n) {
  std::string text;
  for (int c = column; c < column + n; ++c) {
    char found = '?';
    // Codes are tried upwards from 32 and the first match wins, so an empty cell reads as a space
    // even if a later glyph is blank as well.
    for (int code = 32; code < 256 && found == '?'; ++code) {
      const uint8_t* glyph = platform::RomGlyph(16, static_cast<uint8_t>(code));
      bool same = true;
      for (int y = 0; y < 16 && same; ++y) {
        for (int x = 0; x < 8 && same; ++x) {
          // Assumes a picture 640 pixels wide with 16 pixel rows to a text row: the cell at row 6,
          // column 9 starts at x 72, y 96.
          const uint32_t pixel = shot.pixels[static_cast<size_t>((row * 16 + y) * 640 + c * 8 + x)];
          // Any colour but black counts as lit, so the text colour does not matter but the
          // background must be black. The highest bit of a glyph byte is the leftmost pixel.
          same = ((pixel & 0xFFFFFF) != 0) == ((glyph[y] & (0x80 >> x)) != 0);
        }
      }
      if (same) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> texts;
  for (int i = 1; i <= n; ++i) texts.push_back("L" + std::to_string(i));
  return texts;
}

// The result ends with a line break, so the next step can be appended directly.
std::string Repeat(const std::string& step, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += step + "\n";
  return script;
}

// A page step is 16 lines and stops at the table's count, not at the last line in use: four PgDn
// go 1, 17, 33, 40, and one of them sounds. Ctrl+End does go to the last line in use, so from 30
// ten Downs reach 40 and the eleventh sounds.
TEST_F(ListEditorTest, MovesBetweenLinesAndSoundsAtTheEnds) {
  // 30 lines in use of 40: the page holds 16. A # typed at the end marks the line reached.
  struct Case {
    const char* what;
    std::string keys;
    int line;
    int attention;
  } cases[] = {
      {"Up on line 1 sounds and stays", "key Up", 1, 1},
      {"Down", "key Down\nkey Down", 3, 0},
      {"PgDn", "key PgDn", 17, 0},
      {"PgDn up to the count", Repeat("key PgDn", 4), 40, 1},
      {"PgUp on line 1", "key PgUp", 1, 1},
      {"PgDn, Down, PgUp", "key PgDn\nkey Down\nkey PgUp", 2, 0},
      {"Down below the page", Repeat("key Down", 20), 21, 0},
      {"Up above the page", Repeat("key Down", 20) + Repeat("key Up", 16), 5, 0},
      {"Ctrl+End: the last line in use", "key Ctrl+End", 30, 0},
      {"Ctrl+Home", "key PgDn\nkey Ctrl+Home", 1, 0},
      {"Down beyond the count", "key Ctrl+End\n" + Repeat("key Down", 11), 40, 1},
  };
  for (const Case& c : cases) {
    Begin(c.keys + "\ntype #" + kKeep);
    std::vector<std::string> lines = Table(NumberedLines(30), 40);
    EXPECT_EQ(Edit(lines), 40) << c.what;
    std::vector<std::string> expected = Table(NumberedLines(30), 40);
    // The # lands in front of the text because a line is entered with the cursor at its start.
    expected[static_cast<size_t>(c.line)].insert(0, "#");
    EXPECT_EQ(lines, expected) << c.what;
    EXPECT_EQ(Sounds(kAttentionTune), c.attention) << c.what;
    // Left-over steps would mean that the editor closed before the whole script was played.
    EXPECT_EQ(host_.PendingSteps(), 0u) << c.what;
  }
}

TEST_F(ListEditorTest, ThePageShowsNumberedLinesAndScrollsByOneRowAtItsEdge) {
  const std::string paged = (testing_support::FreshTestDirectory("lists-shot") / "p.png").string();
  const std::string scrolled = paged + ".s.png";
  Begin("key PgDn\nshot " + paged + "\nkey Ctrl+Home\n" + Repeat("key Down", 16) + "shot " +
        scrolled + kKeep);
  std::vector<std::string> lines = Table(NumberedLines(40), 40);
  Edit(lines);
  host::Frame shot;
  ASSERT_TRUE(platform::ReadPng(paged, shot));
  // For the line being edited, only the number is compared here and in the second picture; its
  // text is left out.
  EXPECT_EQ(CellsOfShot(shot, kFirstRow, kLeft + 1, 6), "  17: ");
  EXPECT_EQ(CellsOfShot(shot, kFirstRow + 1, kLeft + 1, 10), "  18: L18 ");
  EXPECT_EQ(CellsOfShot(shot, kFirstRow + 15, kLeft + 1, 10), "  32: L32 ");
  ASSERT_TRUE(platform::ReadPng(scrolled, shot));
  EXPECT_EQ(CellsOfShot(shot, kFirstRow, kLeft + 1, 10), "   2: L2  ");
  EXPECT_EQ(CellsOfShot(shot, kFirstRow + 14, kLeft + 1, 10), "  16: L16 ");
  EXPECT_EQ(CellsOfShot(shot, kFirstRow + 15, kLeft + 1, 6), "  17: ");
}

TEST_F(ListEditorTest, ShiftInsAndShiftDelMoveTheFollowingLines) {
  const std::vector<std::string> abcde = {"A", "B", "C", "D", "E"};
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> after;
  } cases[] = {
      {"insert: the last line is lost", "key Down\nkey Shift+Ins", {"A", "", "B", "C", "D"}},
      {"delete", "key Down\nkey Shift+Del", {"A", "C", "D", "E", ""}},
      {"delete the last line", "key Ctrl+End\nkey Shift+Del", {"A", "B", "C", "D", ""}},
      // The last line in use follows the lines that moved.
      {"insert, then the last line in use",
       "key Shift+Ins\nkey Ctrl+End\ntype #",
       {"", "A", "B", "C", "#D"}},
      {"delete, then the last line in use",
       "key Shift+Del\nkey Ctrl+End\ntype #",
       {"B", "C", "D", "#E", ""}},
  };
  for (const Case& c : cases) {
    Begin(c.keys + kKeep);
    std::vector<std::string> lines = Table(abcde, 5);
    Edit(lines);
    EXPECT_EQ(lines, Table(c.after, 5)) << c.what;
  }
}

TEST_F(ListEditorTest, TheEscQuestionKeepsOrUndoesTheChanges) {
  struct Case {
    const char* what;
    int32_t freeStringSpace;
    std::string keys;
    std::vector<std::string> after;
    int16_t count;
    int attention;
  } cases[] = {
      {"yes keeps", 48000, "type X\nkey Down\ntype Y\nkey Esc\nkey Enter", {"XA", "BY", "C"}, 5, 0},
      {"no undoes",
       48000,
       "type X\nkey Down\nkey Shift+Del\nkey Esc\nkey Esc",
       {"A", "B", "C"},
       5,
       0},
      // Five lines of 56 characters need 300 bytes over the reserve for a copy.
      {"no cannot undo without a copy", 5299, "type X\nkey Esc\nkey Esc", {"XA", "B", "C"}, 5, 0},
      {"a copy with room for it", 5301, "type X\nkey Esc\nkey Esc", {"A", "B", "C"}, 5, 0},
      {"short string space cuts the count",
       4999,
       "key Down\nkey Down\nkey Down\nkey PgDn\nkey Esc\nkey Enter",
       {"A", "B", "C"},
       3,
       2},
  };
  for (const Case& c : cases) {
    Begin(c.keys);
    platform::Config.freeStringSpace = c.freeStringSpace;
    // The pattern must be drawn before the snapshot: on an empty screen a window that was erased
    // instead of restored would pass the comparison below.
    FillPattern();
    const std::vector<uint8_t> before = platform::Video.pixels[0];
    std::vector<std::string> lines = Table({"A", "B", "C"}, 5);
    EXPECT_EQ(Edit(lines), c.count) << c.what;
    EXPECT_EQ(lines, Table(c.after, 5)) << c.what;
    EXPECT_EQ(Sounds(kAttentionTune), c.attention) << c.what;
    EXPECT_EQ(platform::Video.pixels[0], before) << c.what;
    // The first slots must be 0 again, whichever answer was given, so no window or saved area
    // stays behind.
    EXPECT_EQ(Windows.Stack[1], 0) << c.what;
    EXPECT_EQ(Screen.SavedAreas[1], 0) << c.what;
  }
}

// The screenshot is taken during editing and the page is inspected afterwards. A point beside the
// editor is black in the picture although page 0 holds the pattern there, which shows that the
// editor was displayed on another page. Afterwards page 0 must be both displayed and drawn on
// again, with its pixels unchanged.
TEST_F(ListEditorTest, OnTheEgaScreenTheEditorHasThePageOfItsOwn) {
  const std::string shot = (testing_support::FreshTestDirectory("lists-ega") / "e.png").string();
  Begin("shot " + shot + kKeep, 16);
  Config.AdapterKind = 4;
  // Maps each of the 16 colours to itself.
  for (int16_t i = 0; i < 16; ++i) Config.Palette[static_cast<size_t>(i)] = i;
  FillPattern();
  const std::vector<uint8_t> before = platform::Video.pixels[0];
  std::vector<std::string> lines = Table({"A"}, 5);
  Edit(lines);
  host::Frame frame;
  ASSERT_TRUE(platform::ReadPng(shot, frame));
  // The visible page while editing: the drawing area beside the editor is blank.
  const int x = Config.AreaLeft + 4, y = Config.AreaTop + 4;
  EXPECT_EQ(frame.pixels[static_cast<size_t>(y * 640 + x)] & 0xFFFFFF, 0u);
  int lit = 0;  // the title row: the palette shows what is drawn
  // Text rows are 14 pixels high in this mode, so row 4 covers pixel rows 56 to 69.
  for (size_t i = 4 * 14 * 640; i < 5 * 14 * 640; ++i) lit += (frame.pixels[i] & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 0);
  EXPECT_NE(platform::Video.pixels[0][static_cast<size_t>(y * 640 + x)], 0);
  EXPECT_EQ(platform::Video.displayPage, 0);
  EXPECT_EQ(platform::Video.drawingPage, 0);
  EXPECT_EQ(platform::Video.pixels[0], before);
}

// The script editor: while the main menu's script item is active a line must parse.
TEST_F(ListEditorTest, AScriptLineThatDoesNotParseIsEditedAgain) {
  struct Case {
    const char* what;
    int16_t menuItem;
    std::string keys;
    std::string line1;
    int16_t message;
  } cases[] = {
      // The message box takes the first Enter; then the line is edited again from its start.
      {"refused while the script item is active", 12,
       "type BOGUS\nkey Enter\nkey Enter\ntype *\nkey Enter", "*BOGUS", 40},
      {"refused also on Down; an emptied line passes", 12,
       "type BOGUS\nkey Down\nkey Enter\nkey Home\n" + Repeat("key Del", 5), "", 40},
      {"accepted by other items", 3, "type BOGUS\nkey Enter", "BOGUS", 0},
      {"a good line passes", 12, "type line,1,2,3,4\nkey Down", "line,1,2,3,4", 0},
      {"a comment passes", 12, "type *BOGUS\nkey Down", "*BOGUS", 0},
  };
  // After a refusal the cursor is back at the start of the line, so * typed there turns BOGUS into
  // *BOGUS, a comment that passes. In the Down case five Dels from the start empty the line, and
  // an empty line passes too. The good line is kept as typed, in lower case.
  for (const Case& c : cases) {
    Begin(c.keys + kKeep);
    state::Texts.DialogueText[222] = "LINE";
    state::Texts.DialogueText[94] = "Error in line";
    state::Texts.ErrorText[40] = "Unknown command";
    state::Run.MenuItem = c.menuItem;
    engine::EditScriptText();
    EXPECT_EQ(engine::Engine.DrawingScript[1], c.line1) << c.what;
    EXPECT_EQ(Messages.LastShown, c.message) << c.what;
    // One refusal plays the error tune once; lines that pass play none.
    EXPECT_EQ(Sounds(kErrorTune), c.message == 0 ? 0 : 1) << c.what;
    EXPECT_EQ(engine::Engine.ScriptCapacity, 512) << c.what;
    EXPECT_EQ(host_.PendingSteps(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace toolkit
