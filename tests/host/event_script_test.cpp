#include "platform/host/headless/event_script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using Kind = ScriptStep::Kind;

std::vector<ScriptStep> Parse(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseEventScript(text, steps, error)) << error;
  return steps;
}

TEST(EventScript, LinesBecomeSteps) {
  const auto steps = Parse(
      "# a comment\n\nkey Shift+F1\ntype Hi\nclick 10 20 right\nwait 18\nshot a.png\n"
      "printer lpt2 timeout 5\nprinter offline\nnumlock on\nhold Ctrl\nrelease Ctrl\nrelease\n"
      "tablet 100 200 3\nquit\n");
  const Kind kinds[] = {Kind::Key,          Kind::Key,          Kind::Key,        Kind::MouseMove,
                        Kind::MouseButtons, Kind::MouseButtons, Kind::Wait,       Kind::Shot,
                        Kind::Printer,      Kind::Printer,      Kind::ShiftFlags, Kind::ShiftFlags,
                        Kind::ShiftFlags,   Kind::MouseButtons, Kind::Tablet,     Kind::Quit};
  ASSERT_EQ(steps.size(), std::size(kinds));
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].kind, kinds[i]) << i;
  EXPECT_EQ(steps[0].key.scan, 0x3B);
  EXPECT_EQ(steps[0].modifiers, platform::kLeftShiftFlag);
  EXPECT_EQ(steps[1].modifiers, platform::kLeftShiftFlag);  // "H" brings its Shift
  EXPECT_EQ(steps[2].modifiers, 0);
  EXPECT_EQ(steps[4].a, 2);
  EXPECT_EQ(steps[5].a, 0);
  EXPECT_EQ(steps[6].a, 18);
  EXPECT_EQ(steps[8].a, 2);
  EXPECT_EQ(steps[8].c, 5);
  EXPECT_EQ(steps[9].a, 1);
  EXPECT_EQ(steps[3].line, 5);
}

// A drag is one step however long it is, its moves worked out as they are taken: a few pixels
// each, the last on the end, and no overflow across the widest drag a script may give.
TEST(EventScript, ADragMovesInSmallStepsToItsEnd) {
  const auto steps = Parse("drag 0 0 10 3\ndrag -1000000 -1000000 1000000 999999\n");
  ASSERT_EQ(steps.size(), 8u);  // move, press, the drag, release; twice
  EXPECT_EQ(steps[1].kind, Kind::MouseButtons);
  const ScriptStep& drag = steps[2];
  ASSERT_EQ(drag.kind, Kind::MouseDrag);
  ASSERT_EQ(drag.c, 3);
  int x = 0, y = 0;
  const int expected[][2] = {{3, 1}, {6, 2}, {10, 3}};
  for (int done = 1; done <= 3; ++done) {
    DragPoint(drag, done, x, y);
    EXPECT_EQ(x, expected[done - 1][0]) << done;
    EXPECT_EQ(y, expected[done - 1][1]) << done;
  }
  EXPECT_EQ(steps[3].a, 0);
  const ScriptStep& wide = steps[6];
  ASSERT_EQ(wide.c, 500000);
  DragPoint(wide, wide.c - 1, x, y);
  EXPECT_EQ(x, 999996);
  DragPoint(wide, wide.c, x, y);
  EXPECT_EQ(x, 1000000);
  EXPECT_EQ(y, 999999);
}

TEST(EventScript, ErrorsNameTheLine) {
  for (const char* bad :
       {"fly 1 2", "key NoSuchKey", "move 1", "wait x", "printer jammed", "printer timeout",
        "hold Meta", "click 1 2 middle", "numlock maybe", "pause x"}) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseEventScript(std::string("key a\n") + bad + "\n", steps, error)) << bad;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
}

TEST(EventScript, TabletPacketsCarrySyncButtonsAndSevenBitHalves) {
  EXPECT_EQ(TabletPacket(300, 129, 5), (std::vector<uint8_t>{0x85, 44, 2, 1, 1}));
}

}  // namespace
}  // namespace host
