#include "charts/chart_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charts/chart_table.h"
#include "platform/video/video_services.h"
#include "toolkit/screen.h"
#include "tools/dialog_fixture.h"

namespace charts {
namespace {

using state::Config;

// Keys joined into an event script, one per line.
std::string Keys(const std::vector<std::string>& keys) {
  std::string script;
  for (const std::string& key : keys) script += key + "\n";
  return script;
}

std::string Repeat(const std::string& line, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += line + "\n";
  return script;
}

class ChartEditorTest : public tools_test::DialogFixture {
 protected:
  // The grid alone on the text screen, with the script's keys.
  // prepare fills the table on the fresh machine.
  void RunGrid(
      const std::string& script, const std::function<void()>& prepare = [] {}) {
    Open(script);
    prepare();
    toolkit::SetTextScreen();
    EditChartGrid();
  }

  // Series s of row r holds 10 r + s, rows 1..rows, every series named and given a kind.
  static void FillTable(int16_t rows) {
    for (int16_t r = 1; r <= rows; ++r) {
      for (size_t s = 1; s <= 8; ++s)
        ChartTable.ChartValue[static_cast<size_t>(r)][s] = 10.0f * r + static_cast<float>(s);
    }
    for (size_t s = 1; s <= 8; ++s) {
      ChartTable.SeriesName[s] = "S" + std::to_string(s);
      ChartTable.SeriesKind[s] = std::to_string(s);
    }
    MeasureChartTable();
  }

  static float Value(int r, int s) {
    return ChartTable.ChartValue[static_cast<size_t>(r)][static_cast<size_t>(s)];
  }

  // The text of cells column .. column + n - 1 of a text-screen row, blanks at the end dropped.
  static std::string Cells(int16_t row, int16_t column, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
      text += static_cast<char>(platform::TextCellCharacter(row, static_cast<int16_t>(column + i)));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(ChartEditorTest, TypesValuesNamesAndTheTitle) {
  RunGrid(
      Keys({"type 12", "key Down", "key Home", "type 3,5", "key Right", "type 7", "key Up",
            "key Up", "type South", "key Left", "type North", "key Up", "type Sales", "key Esc"}));
  EXPECT_EQ(Value(1, 1), 12.0f);
  EXPECT_EQ(Value(2, 1), 3.5f);
  EXPECT_EQ(Value(2, 2), 7.0f);
  EXPECT_EQ(Value(1, 2), 0.0f);
  EXPECT_EQ(ChartTable.SeriesName[1], "North");
  EXPECT_EQ(ChartTable.SeriesName[2], "South");
  EXPECT_EQ(ChartTable.ChartTitle, "Sales");
  // Values from column 9s - 2, empty cells blank, the row numbers in front.
  EXPECT_EQ(Cells(7, 1, 20), "1   : 12");
  EXPECT_EQ(Cells(8, 1, 20), "2   : 3.5      7");
  EXPECT_EQ(Cells(5, 7, 16), "North    South");
  EXPECT_EQ(Cells(4, 9, 10), "Sales");
}

TEST_F(ChartEditorTest, MovesThatCannotGoOnSoundAndStay) {
  // Left from series 1, PgUp on row 1, Up from the title row, Ctrl+End at the extent (row 1
  // of an empty table), Right from series 8, Ctrl+Home on row 1 at series 1.
  RunGrid(Keys({"key Left", "key PgUp", "key Up", "key Up", "key Up", "key PgDn", "key Ctrl+End",
                "type 4"}) +
          Repeat("key Right", 8) + Keys({"type 8", "key Shift+Home", "key Ctrl+Home", "key Esc"}));
  EXPECT_EQ(Tunes(tools_test::kAttentionTune), 6);
  EXPECT_EQ(Value(1, 1), 4.0f);  // PgDn from the title row lands on row 1, series 1
  EXPECT_EQ(Value(1, 8), 8.0f);
}

TEST_F(ChartEditorTest, ThePageScrollsWithTheCursor) {
  // Row 18 is one line below the first page; PgDn goes 16 rows on, Up at the top scrolls back.
  RunGrid(Repeat("key Down", 17) + Keys({"type 18", "key PgDn", "key Home", "type 34"}) +
          Repeat("key Up", 17) + Keys({"key Home", "type 17", "key Esc"}));
  EXPECT_EQ(Value(18, 1), 18.0f);
  EXPECT_EQ(Value(34, 1), 34.0f);
  EXPECT_EQ(Value(17, 1), 17.0f);
  // The page shows rows 17..33 now: 17 on top, 18 under it, 33 at the bottom.
  EXPECT_EQ(Cells(7, 1, 10), "17  : 17");
  EXPECT_EQ(Cells(8, 1, 10), "18  : 18");
  EXPECT_EQ(Cells(23, 1, 10), "33  :");
}

TEST_F(ChartEditorTest, TheLastPageEndsWithRow512) {
  RunGrid(Repeat("key PgDn", 40) + Keys({"type 5", "key Esc"}));
  EXPECT_EQ(Value(512, 1), 5.0f);
  EXPECT_EQ(Tunes(tools_test::kAttentionTune), 40 - 32);
  EXPECT_EQ(Cells(7, 1, 4), "496");
  EXPECT_EQ(Cells(23, 1, 10), "512 : 5");
}

// The extent grows with the cursor: Ctrl+End goes to the furthest row the cursor has been on,
// showing the page that ends with it.
TEST_F(ChartEditorTest, CtrlEndGoesToTheExtent) {
  RunGrid(Keys({"key Ctrl+End", "type 3"}) + Repeat("key Down", 39) +
              Keys({"key Ctrl+Home", "key Ctrl+End", "key Home", "type 9", "key Esc"}),
          [] {
            ChartTable.ChartValue[3][1] = 1;
            MeasureChartTable();
          });
  EXPECT_EQ(Value(3, 1), 3.0f);
  EXPECT_EQ(Value(42, 1), 9.0f);
  EXPECT_EQ(Cells(7, 1, 4), "26");
  EXPECT_EQ(Cells(23, 1, 10), "42  : 9");
}

// Cut series 3, paste it at series 6 twice: the column moves with its name and kind; the empty
// column the cut left at the end goes, then the old series 8.
TEST_F(ChartEditorTest, CutAndPasteOfASeriesMovesValuesNameAndKind) {
  RunGrid(Keys({"key Right", "key Right", "key F10", "key Right", "key Right", "key Right",
                "key F9", "key F9", "key Up", "key Up", "key F10", "key Esc"}),
          [] { FillTable(4); });
  const std::vector<int> order = {1, 2, 4, 5, 6, 3, 3, 7};
  for (int s = 1; s <= 8; ++s) {
    const int was = order[static_cast<size_t>(s - 1)];
    EXPECT_EQ(Value(4, s), 40.0f + static_cast<float>(was)) << "series " << s;
    EXPECT_EQ(ChartTable.SeriesName[static_cast<size_t>(s)], "S" + std::to_string(was));
    EXPECT_EQ(ChartTable.SeriesKind[static_cast<size_t>(s)], std::to_string(was));
  }
  EXPECT_EQ(Tunes(tools_test::kErrorTune), 1);  // F10 on the title row
  EXPECT_EQ(Cells(5, 52, 20), "S3       S3       S7");
}

// Row 5 cut and put back as row 2: the values move, the labels stay with their row numbers.
TEST_F(ChartEditorTest, CutAndPasteOfARowMovesOnlyTheValues) {
  RunGrid(Repeat("key Down", 4) +
              Keys({"key Shift+Del", "key Up", "key Up", "key Up", "key Shift+Ins", "key Esc"}),
          [] {
            FillTable(6);
            for (size_t r = 1; r <= 6; ++r) ChartTable.RowLabel[r] = "L" + std::to_string(r);
          });
  const std::vector<int> order = {1, 5, 2, 3, 4, 6, 0};
  for (int r = 1; r <= 7; ++r) {
    const int was = order[static_cast<size_t>(r - 1)];
    EXPECT_EQ(Value(r, 8), was == 0 ? 0.0f : 10.0f * static_cast<float>(was) + 8) << "row " << r;
  }
  for (size_t r = 1; r <= 6; ++r) EXPECT_EQ(ChartTable.RowLabel[r], "L" + std::to_string(r));
  EXPECT_EQ(Cells(8, 1, 10), "2   : 51");
  EXPECT_EQ(Cells(11, 1, 10), "5   : 41");
  EXPECT_EQ(Cells(13, 1, 10), "7   :");
}

TEST_F(ChartEditorTest, RowCommandsOffTheDataRowsSoundAnError) {
  RunGrid(Keys({"key Up", "key Shift+Del", "key Shift+Ins", "key Esc"}), [] { FillTable(2); });
  EXPECT_EQ(Tunes(tools_test::kErrorTune), 2);
  EXPECT_EQ(Value(1, 1), 11.0f);
  EXPECT_EQ(Value(2, 1), 21.0f);
}

// The whole editor from the graphics screen: the answer to the end question decides.
TEST_F(ChartEditorTest, TheEndQuestionKeepsOrDiscardsTheEdits) {
  struct Case {
    const char* answer;
    bool kept;
  };
  for (const Case& c : {Case{"key Esc", false}, Case{"type n", false}, Case{"type y", true},
                        Case{"key Enter", true}}) {
    ResetChartTable();
    std::string script = Keys({"key Up", "key Up", "type Sold", "key PgDn"});
    for (int r = 1; r <= 20; ++r) script += "type " + std::to_string(r) + "\nkey Down\n";
    Open(script + Keys({"key Esc", c.answer}));
    FillPattern();
    const std::vector<uint8_t> before = Page();
    EditChartTable();
    EXPECT_EQ(state::Run.CurrentMode, 18) << c.answer;
    EXPECT_EQ(platform::GetPixel(Config.AreaLeft + 7, Config.AreaTop + 3),
              before[static_cast<size_t>((Config.AreaTop + 3) * 640 + Config.AreaLeft + 7)])
        << "the drawing area is put back";
    EXPECT_EQ(ChartTable.ChartTitle, c.kept ? "Sold" : "") << c.answer;
    EXPECT_EQ(Value(20, 1), c.kept ? 20.0f : 0.0f) << c.answer;
    EXPECT_EQ(ChartTable.RowCount, c.kept ? 20 : 0) << c.answer;
    EXPECT_EQ(ChartTable.LastRow, c.kept ? 20 : 0) << "the automatic rows follow";
  }
}

}  // namespace
}  // namespace charts
