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

TEST(EventScript, ADragMovesInSmallStepsToItsEnd) {
  const auto steps = Parse("drag 0 0 10 3\n");
  ASSERT_EQ(steps.size(), 6u);  // move, press, three moves, release
  EXPECT_EQ(steps[1].kind, Kind::MouseButtons);
  EXPECT_EQ(steps[4].a, 10);
  EXPECT_EQ(steps[4].b, 3);
  EXPECT_EQ(steps[5].a, 0);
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
