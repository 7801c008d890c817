#include "platform/devices/mouse.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "platform/machine.h"
#include "platform/video/video_state.h"

namespace platform {
namespace {

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config = MachineConfig{};
    ResetVideo();
    EnterMode(18);
    ResetMouse();
    Call(0);
  }
  void Call(int16_t function, int16_t b = 0, int16_t c = 0, int16_t d = 0) {
    ax = function;
    bx = b;
    cx = c;
    dx = d;
    MouseCall(ax, bx, cx, dx);
  }
  int16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

TEST_F(MouseTest, ResetAnswersPresentWithTwoButtonsAtTheCentre) {
  Call(0);
  EXPECT_EQ(ax, -1);
  EXPECT_EQ(bx, 2);
  Call(3);
  EXPECT_EQ(cx, 320);
  EXPECT_EQ(dx, 240);
}

TEST_F(MouseTest, WithoutADriverNothingAnswers) {
  Config.mouseDriver = false;
  Call(0);
  EXPECT_EQ(ax, 0);
}

// A pointer that adds the motion counters lands on the host pointer, in steps small enough
// that no speed-up applies.
TEST_F(MouseTest, FollowingMotionArrivesInSmallStepsAndAddsUpExactly) {
  HostMouseMoveTo(100, 100);  // from wherever the host pointer was: the driver's start
  Call(11);
  while (cx != 0 || dx != 0) Call(11);
  Call(4, 0, 320, 240);
  HostMouseMoveTo(350, 229);
  int x = 320, y = 240, reads = 0;
  for (;;) {
    Call(11);
    if (cx == 0 && dx == 0) break;
    EXPECT_LE(std::abs(cx), kMickeyStep);
    EXPECT_LE(std::abs(dx), kMickeyStep);
    x += cx;
    y += dx;
    ++reads;
  }
  EXPECT_EQ(x, 350);
  EXPECT_EQ(y, 229);
  EXPECT_EQ(reads, 5);  // 30 mickeys in steps of 7
  Call(3);
  EXPECT_EQ(cx, 350);
  EXPECT_EQ(dx, 229);
}

TEST_F(MouseTest, RawMotionIsReportedWhole) {
  HostMouseMotion(40, -3);
  Call(11);
  EXPECT_EQ(cx, 40);
  EXPECT_EQ(dx, -3);
  Call(11);
  EXPECT_EQ(cx, 0);
}

// Whatever the host reports, nothing overflows: the position stays on the screen and the motion
// read back is what a 16-bit counter can say.
TEST_F(MouseTest, HostValuesOfAnySizeStayInRange) {
  const int extremes[][2] = {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {40000, -40000}};
  for (const auto& e : extremes) {
    HostMouseMoveTo(e[0], e[1]);
    for (int i = 0; i < 3; ++i) HostMouseMotion(e[0], e[1]);
    Call(3);
    EXPECT_EQ(cx, e[0] > 0 ? 639 : 0);
    EXPECT_EQ(dx, e[1] > 0 ? 479 : 0);
    Call(11);
    EXPECT_EQ(cx > 0, e[0] > 0);
    EXPECT_EQ(dx > 0, e[1] > 0);
  }
}

TEST_F(MouseTest, RangesClampThePositionAndPressesAreCounted) {
  Call(7, 0, 100, 10);  // given the wrong way round
  Call(8, 0, 0, 50);
  HostMouseMoveTo(600, 400);
  Call(3);
  EXPECT_EQ(cx, 100);
  EXPECT_EQ(dx, 50);
  HostMouseButtons(1);
  HostMouseButtons(0);
  HostMouseButtons(1);
  Call(5, 0);
  EXPECT_EQ(ax, 1);  // held now
  EXPECT_EQ(bx, 2);  // two presses since the last call
  Call(5, 0);
  EXPECT_EQ(bx, 0);
  Call(6, 0);
  EXPECT_EQ(bx, 1);
}

TEST_F(MouseTest, AMoveIsSeenOnceTheProgramHasReadAllOfIt) {
  // A program that reads only positions sees the move at its next reading.
  EXPECT_TRUE(MouseObserved());
  HostMouseMoveTo(330, 240);
  EXPECT_FALSE(MouseObserved());
  Call(3);
  EXPECT_TRUE(MouseObserved());
  // One that follows the motion counters, once they are empty, and with its reading of them.
  Call(11);
  Call(11);
  HostMouseMoveTo(340, 240);
  Call(3);
  Call(11);
  Call(11);
  EXPECT_FALSE(MouseObserved());  // between readings: the next step waits for one
  Mouse.readingCounters = true;   // as the driver has it while the counters are read
  EXPECT_TRUE(MouseObserved());
  HostMouseMoveTo(350, 240);
  EXPECT_FALSE(MouseObserved());  // 10 mickeys to read first
}

}  // namespace
}  // namespace platform
