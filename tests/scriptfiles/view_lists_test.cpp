#include "scriptfiles/view_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/picture_capture.h"
#include "output/picture_fixture.h"
#include "platform/video/graphics.h"

namespace scriptfiles {
namespace {

using state::Config;

constexpr int16_t kViewItem = 16;

class ViewListsTest : public picture_test::PictureFixture {
 protected:
  static void SetList(const std::vector<std::string>& names) {
    ResetViewLists();
    for (size_t n = 0; n < names.size(); ++n) Views.ViewList[n + 1] = names[n];
  }
  static std::string FileText(const std::string& name) {
    const std::vector<uint8_t> bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  static void PutText(const std::string& name, const std::string& text) {
    PutFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
};

TEST_F(ViewListsTest, SavedListsHoldTheNamesAndLoadLineByLine) {
  Begin(18, "key Enter\nkey Enter\n");
  SetList({"FIRST", "", "LONGNAME"});
  Views.ViewList[64] = "LAST";
  std::string name = "show";
  int16_t result = -99;
  SaveViewList(name, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(name, "SHOW.VW");
  EXPECT_EQ(FileText("SHOW.VW"), "FIRST\r\nLONGNAME\r\nLAST\r\n");

  std::string seventy;
  for (int n = 1; n <= 70; ++n) seventy += "P" + std::to_string(n) + "\n";
  const struct {
    const char* what;
    std::string contents;
    std::vector<std::string> entries;  // 1.. as loaded; the rest must be empty
  } cases[] = {
      {"the saved list", FileText("SHOW.VW"), {"FIRST", "LONGNAME", "LAST"}},
      {"cut to 8, blanks dropped",
       "ABCDEFGHIJKL\r\nAB   \r\nABCDEFG  XYZ\r\n",
       {"ABCDEFGH", "AB", "ABCDEFG"}},
      {"empty lines keep their entries", "A\n\nB", {"A", "", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetList({"OLD", "OLD", "OLD", "OLD"});
    PutText("LOAD.VW", c.contents);
    LoadViewList("C:", "LOAD.VW", result);
    ASSERT_EQ(result, 0);
    for (size_t n = 1; n <= 64; ++n) {
      ASSERT_EQ(Views.ViewList[n], n <= c.entries.size() ? c.entries[n - 1] : "") << n;
    }
  }
  PutText("LOAD.VW", seventy);
  LoadViewList("C:", "LOAD.VW", result);
  EXPECT_EQ(Views.ViewList[64], "P64");
}

TEST_F(ViewListsTest, AMissingListIsReportedAndTheListKept) {
  Begin(18, "key Enter\n", 1);
  SetList({"KEPT"});
  int16_t result = -99;
  LoadViewList("C:", "NONE.VW", result);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(toolkit::Messages.LastShown, 3);
  EXPECT_EQ(Views.ViewList[1], "KEPT");
  EXPECT_EQ(host_.PendingSteps(), 0u);
}

// Mode 18 with the mouse: the buttons are columns 57..63 of rows 8..10, 12..14 and 16..18.
TEST_F(ViewListsTest, TheTimingDialogueChoosesThePause) {
  const std::string keyButton = "click 484 152\n";
  const std::string runOnButton = "click 484 216\n";
  const std::string secondsButton = "click 484 280\n";
  const struct {
    const char* what;
    int16_t start;
    std::string events;
    int16_t pause;
  } cases[] = {
      {"run on", -1, runOnButton + "key Enter", 0},
      {"a wait for a key", 20, keyButton + "key Enter", -1},
      {"seconds typed", 0, secondsButton + "type 12\nkey Enter\nkey Enter", 12},
      {"seconds out of range typed again", -1,
       secondsButton + "type 75\nkey Enter\ntype 30\nkey Enter\nkey Enter", 30},
      {"seconds kept", 5, secondsButton + "key Enter\nkey Enter", 5},
      {"Esc gives back the start value", 5, runOnButton + keyButton + "key Esc", 5},
      {"a click beside the buttons", 7, "click 300 152\nkey Enter", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(18, c.events);
    int16_t pause = c.start;
    ViewTimingDialog(pause);
    EXPECT_EQ(pause, c.pause);
    EXPECT_EQ(host_.PendingSteps(), 0u);
  }
}

// Keys pressed a while after the last, so that each reaches the wait for a key rather than the
// look for Esc between two pictures.
std::string Keys(const std::vector<std::string>& keys) {
  std::string events;
  for (const std::string& key : keys) events += "wait 20\nkey " + key + "\n";
  return events;
}

// Pictures A, C and D are 96 x 40 in colours 4, 9 and 12, B is 192 x 80 in colour 2.
struct Shown {
  char picture;
  int pixels;  // of its colour on the screen
};

TEST_F(ViewListsTest, TheSlideShowWaitsShowsAndEnds) {
  const int small = 96 * 40, large = 192 * 80;
  const struct {
    const char* what;
    std::vector<std::string> list;
    int16_t pause, item;
    std::string events;
    int16_t result;
    std::vector<Shown> shown;
    int cleared;  // 0 nothing, 1 the drawing area, 2 the whole screen
    uint32_t leastTicks;
    bool eventsLeft;
  } cases[] = {
      {"seconds; a larger picture clears the one before",
       {"A", "B"},
       2,
       12,
       "",
       0,
       {{'A', 0}, {'B', large}},
       1,
       2 * 2 * 18,
       false},
      {"seconds; a smaller one is put over it",
       {"B", "A"},
       2,
       12,
       "",
       0,
       {{'A', small}, {'B', large - small}},
       0,
       2 * 2 * 18,
       false},
      {"Space for each picture",
       {"A", "", "C"},
       -1,
       kViewItem,
       Keys({"Space", "Space"}),
       0,
       {{'A', 0}, {'C', small}},
       2,
       0,
       false},
      {"Esc at the second picture",
       {"A", "C"},
       -1,
       kViewItem,
       Keys({"Space", "Esc"}),
       -1,
       {{'A', small}, {'C', 0}},
       2,
       0,
       false},
      {"Esc in the wait", {"A"}, 3, 12, "wait 5\nkey Esc", -1, {{'A', 0}}, 0, 0, false},
      {"Enter at the third shows the first again",
       {"A", "C", "D"},
       -1,
       12,
       Keys({"Space", "Space", "Enter", "Esc"}),
       -1,
       {{'A', small}, {'C', 0}, {'D', 0}},
       0,
       0,
       false},
      {"no names, not even in a show that repeats",
       {"", ""},
       0,
       kViewItem,
       "",
       0,
       {{'A', 0}},
       0,
       0,
       false},
      {"no wait, repeated until Esc",
       {"A"},
       0,
       kViewItem,
       "wait 2000\nkey Esc",
       -1,
       {{'A', small}},
       0,
       0,
       false},
      {"no wait, once outside the view item",
       {"A"},
       0,
       12,
       "wait 2000\nkey Esc",
       0,
       {{'A', small}},
       0,
       0,
       true},
      {"a missing picture ends the show",
       {"A", "NONE", "C"},
       0,
       12,
       Keys({"Enter"}),
       3,
       {{'A', small}, {'C', 0}},
       0,
       0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(18, c.events, 1);
    state::Run.MenuItem = c.item;
    PutPicture("A.MSP", Filled(96, 40, 4));
    PutPicture("B.MSP", Filled(192, 80, 2));
    PutPicture("C.MSP", Filled(96, 40, 9));
    PutPicture("D.MSP", Filled(96, 40, 12));
    SetList(c.list);
    platform::PutPixel(5, 5, 7);    // on the menu bar
    platform::PutPixel(64, 33, 7);  // in the drawing area's corner
    const uint32_t before = host_.TicksSinceMidnight();

    int16_t result = -99;
    ShowViews(c.pause, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(host_.PendingSteps() > 0, c.eventsLeft);
    EXPECT_GE(host_.TicksSinceMidnight() - before, c.leastTicks);
    EXPECT_EQ(platform::GetPixel(5, 5), c.cleared == 2 ? 0 : 7);
    EXPECT_EQ(platform::GetPixel(64, 33), c.cleared >= 1 ? 0 : 7);
    EXPECT_EQ(output::PictureBuffers().upper.height, 0);
    const int colours[] = {4, 2, 9, 12};
    for (const Shown& s : c.shown) {
      const int colour = colours[s.picture - 'A'];
      EXPECT_EQ(Count(0, 0, 639, 479, colour), s.pixels) << s.picture;
    }
    // Each picture stands in the middle of the drawing area: 64..575 x 33..478.
    for (const Shown& s : c.shown) {
      if (s.pixels != (s.picture == 'B' ? large : small)) continue;
      const int w = s.picture == 'B' ? 192 : 96, h = s.picture == 'B' ? 80 : 40;
      const int x = 64 + (575 - w - 64) / 2, y = 33 + (478 - h - 33) / 2;
      EXPECT_EQ(Count(x, y, x + w - 1, y + h - 1, colours[s.picture - 'A']), w * h);
    }
  }
}

TEST_F(ViewListsTest, TheSlideShowCommandReadsItsListOnce) {
  const struct {
    const char* what;
    std::string field;
    std::string listName;  // before
    int16_t pauseField;
    std::string events;
    int16_t result;
    std::string listNameAfter;
    char shown;  // 0: nothing
  } cases[] = {
      {"read and shown, the pause out of range waits a second", "show", "", 99, "", 0, "SHOW.VW",
       'A'},
      {"the list in memory is not read again", "Show", "SHOW.VW", 0, "", 0, "SHOW.VW", 'C'},
      {"a list that cannot be read", "none", "SHOW.VW", 0, "key Enter", 25, "SHOW.VW", 0},
      {"a show that fails", "bad", "", 0, Keys({"Enter"}), 26, "BAD.VW", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(18, c.events, 1);
    PutPicture("A.MSP", Filled(96, 40, 4));
    PutPicture("C.MSP", Filled(96, 40, 9));
    PutText("SHOW.VW", "A\r\n");
    PutText("BAD.VW", "NONE\r\n");
    SetList({"C"});
    std::string listName = c.listName;
    const uint32_t before = host_.TicksSinceMidnight();
    int16_t result = -99;
    PlaySlideShow(c.field, c.pauseField, listName, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(listName, c.listNameAfter);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    EXPECT_EQ(Count(0, 0, 639, 479, 4), c.shown == 'A' ? 96 * 40 : 0);
    EXPECT_EQ(Count(0, 0, 639, 479, 9), c.shown == 'C' ? 96 * 40 : 0);
    if (c.pauseField == 99) {
      EXPECT_GE(host_.TicksSinceMidnight() - before, 18u);
    }
  }
}

}  // namespace
}  // namespace scriptfiles
