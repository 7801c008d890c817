#include "platform/host/headless/headless_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/command_interpreter.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/serial.h"
#include "platform/dos/dos_drives.h"
#include "platform/machine.h"
#include "platform/video/video_state.h"

namespace host {
namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    platform::Config = platform::MachineConfig{};
    platform::ResetMachine();
    platform::EnterMode(18);
    std::string error;
    ASSERT_TRUE(host_.Open(HeadlessOptions{script, "", "", 1}, error)) << error;
    platform::AttachHost(&host_);
  }
  void TearDown() override { platform::AttachHost(nullptr); }
  void Poll() { platform::KeyPoll(character_, scan_, shift_); }
  int16_t Mouse(int16_t function) {
    int16_t ax = function, bx = 0, cx = 0, dx = 0;
    platform::MouseCall(ax, bx, cx, dx);
    x_ = cx;
    y_ = dx;
    return bx;
  }
  HeadlessHost host_;
  int16_t character_ = 0, scan_ = 0, shift_ = 0, x_ = 0, y_ = 0;
};

TEST_F(HeadlessTest, AKeyComesWithItsModifierWhichIsLetGoOnceItIsRead) {
  Start("key Shift+F1\nkey b\n");
  Poll();
  EXPECT_EQ(scan_, 84);
  EXPECT_EQ(shift_, platform::kLeftShiftFlag);
  Poll();  // Shift goes up; the next key waits for the following poll
  EXPECT_EQ(scan_, 0);
  EXPECT_EQ(shift_, 0);
  Poll();
  EXPECT_EQ(character_, 'b');
}

TEST_F(HeadlessTest, KeysWaitWhileTheProgramOnlyReadsTheMouse) {
  Start("key a\n");
  Mouse(3);
  Mouse(3);
  EXPECT_EQ(host_.PendingSteps(), 1u);
  Poll();
  EXPECT_EQ(character_, 'a');
}

TEST_F(HeadlessTest, APressIsSeenBeforeItsReleaseAndAtTheTarget) {
  Start("click 100 50\nkey z\n");
  EXPECT_EQ(Mouse(3), 0);  // the move
  EXPECT_EQ(x_, 100);
  EXPECT_EQ(y_, 50);
  while (!platform::MouseObserved()) Mouse(11);
  EXPECT_EQ(Mouse(3), 1);  // the press
  EXPECT_EQ(Mouse(3), 0);  // the release
  Poll();
  EXPECT_EQ(character_, 'z');
}

TEST_F(HeadlessTest, AWaitHoldsTheScriptForItsTicksOfVirtualTime) {
  Start("wait 10\nkey a\n");
  int16_t h = 0, m = 0, s = 0, hs = 0;
  platform::TimeOfDay(h, m, s, hs);
  EXPECT_EQ(h, 8);
  const uint32_t start = host_.TicksSinceMidnight();
  int polls = 0;
  do {
    Poll();
    ++polls;
  } while (character_ == 0 && polls < 100);
  EXPECT_EQ(character_, 'a');
  EXPECT_GE(host_.TicksSinceMidnight() - start, 10u);
  EXPECT_LE(polls, 12);
}

TEST_F(HeadlessTest, AnExhaustedScriptEndsTheRunWhenTheProgramWaits) {
  Start("key a\n");
  EXPECT_EXIT(
      {
        for (;;) Poll();
      },
      ::testing::ExitedWithCode(kScriptExhaustedStatus), "");
}

TEST_F(HeadlessTest, ATimedPauseIsNotAWaitForInput) {
  Start("");
  // A pause reads the clock between its keyboard polls: the run goes on.
  int16_t h = 0, m = 0, s = 0, hs = 0;
  const auto hundredths = [&] { return ((h * 60 + m) * 60 + s) * 100 + hs; };
  platform::TimeOfDay(h, m, s, hs);
  const int before = hundredths();
  for (int i = 0; i < 50; ++i) {
    Poll();
    platform::TimeOfDay(h, m, s, hs);
  }
  // Still running (a wait for input would have ended the process), and the clock went on: at
  // least one tick (about 5.5 hundredths) for every reading.
  EXPECT_GE(hundredths() - before, 50 * 5);
}

TEST_F(HeadlessTest, TabletPacketsArriveOnTheSerialPortWhenItIsEmpty) {
  Start("tablet 300 129 5\ntablet 1 2 0\n");
  platform::Config.serialPorts[0] = "tablet";
  int16_t status = 0, error = 0, byte = 0;
  platform::SerialInit(0, 0xE3, status, error);
  std::vector<int> received;
  for (int i = 0; i < 10; ++i) {
    platform::SerialReceive(byte, status, error);
    if (error == 0) received.push_back(byte);
  }
  EXPECT_EQ(received, (std::vector<int>{0x85, 44, 2, 1, 1, 0x80, 1, 0, 2, 0}));
}

TEST_F(HeadlessTest, TheShellRunsTheConfiguredCommandInTheCurrentDirectory) {
  const auto dir =
      std::filesystem::path(::testing::TempDir()) / ("shell_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "WORK");
  Start("");
  platform::Config.drives[2].hostDirectory = dir.string();
  platform::Config.startDirectory = "WORK";
  platform::ResetDrives();
  int16_t status = 0;
  platform::RunCommandInterpreter(status);
  EXPECT_EQ(status, -1);  // none configured: no one to talk to
  platform::Config.shellCommand = "pwd > here.txt";
  platform::RunCommandInterpreter(status);
  EXPECT_EQ(status, 0);
  std::ifstream here(dir / "WORK" / "here.txt");
  std::string line;
  std::getline(here, line);
  EXPECT_EQ(std::filesystem::path(line).filename(), "WORK");
}

}  // namespace
}  // namespace host
