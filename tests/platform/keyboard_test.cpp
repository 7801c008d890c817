#include "platform/devices/keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_names.h"

namespace platform {
namespace {

constexpr uint8_t kShift = kLeftShiftFlag;

struct KeyCase {
  const char* name;
  uint8_t flags;
  int ascii;
  int scan;  // -1: no key at all
};

// "a_Caps_Shift": the key and the shift states held with it.
std::string ShiftNames(uint8_t flags) {
  std::string names;
  if (flags & kCapsLockFlag) names += "_Caps";
  if (flags & kNumLockFlag) names += "_Num";
  if (flags & kShift) names += "_Shift";
  if (flags & kCtrlFlag) names += "_Ctrl";
  if (flags & kAltFlag) names += "_Alt";
  return names;
}

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name << ShiftNames(c.flags) << " ascii " << c.ascii << " scan " << c.scan;
}

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesWhatTheBiosReports) {
  const KeyCase& c = GetParam();
  PcKey key;
  ASSERT_TRUE(KeyByName(c.name, key)) << c.name;
  const KeyStroke stroke = TranslateKey(key, c.flags);
  if (c.scan < 0) {
    EXPECT_FALSE(stroke.valid) << c.name;
    return;
  }
  ASSERT_TRUE(stroke.valid) << c.name;
  EXPECT_EQ(stroke.ascii, c.ascii) << c.name;
  EXPECT_EQ(stroke.scan, c.scan) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslation, ::testing::Values(
    KeyCase{"a", 0, 'a', 0x1E}, KeyCase{"a", kShift, 'A', 0x1E},
    KeyCase{"a", kCapsLockFlag, 'A', 0x1E}, KeyCase{"a", kCapsLockFlag | kShift, 'a', 0x1E},
    KeyCase{"5", kCapsLockFlag, '5', 0x06}, KeyCase{"a", kCtrlFlag, 1, 0x1E},
    KeyCase{"a", kAltFlag, 0, 0x1E}, KeyCase{"1", kAltFlag, 0, 0x78},
    KeyCase{"Enter", 0, 13, 0x1C}, KeyCase{"Esc", 0, 27, 0x01},
    KeyCase{"Backspace", 0, 8, 0x0E}, KeyCase{"Tab", kShift, 0, 0x0F},
    KeyCase{"F1", 0, 0, 59}, KeyCase{"F10", 0, 0, 68}, KeyCase{"F1", kShift, 0, 84},
    KeyCase{"F10", kShift, 0, 93}, KeyCase{"F1", kCtrlFlag, 0, 94},
    KeyCase{"F1", kAltFlag, 0, 104}, KeyCase{"F10", kAltFlag, 0, 113},
    // The cursor block ignores Num Lock; Ctrl gives the control navigation codes.
    KeyCase{"Up", kNumLockFlag, 0, 72}, KeyCase{"Up", kShift, 0, 72},
    KeyCase{"Right", kCtrlFlag, 0, 116}, KeyCase{"Left", kCtrlFlag, 0, 115},
    KeyCase{"PgUp", kCtrlFlag, 0, 132}, KeyCase{"PgDn", kCtrlFlag, 0, 118},
    KeyCase{"Home", kCtrlFlag, 0, 119}, KeyCase{"End", kCtrlFlag, 0, 117},
    KeyCase{"Up", kCtrlFlag, 0, -1}, KeyCase{"Del", kShift, 0, 83},
    // The keypad: navigation without Num Lock, digits with it, Shift turning it round.
    KeyCase{"Kp8", 0, 0, 72}, KeyCase{"Kp8", kNumLockFlag, '8', 72},
    KeyCase{"Kp8", kShift, '8', 72}, KeyCase{"Kp8", kNumLockFlag | kShift, 0, 72},
    KeyCase{"Kp5", 0, 0, -1}, KeyCase{"Kp5", kNumLockFlag, '5', 76},
    KeyCase{"KpDot", kNumLockFlag, '.', 83}, KeyCase{"KpMinus", 0, '-', 74},
    KeyCase{"KpEnter", 0, 13, 28}, KeyCase{"KpSlash", 0, '/', 53}),
    [](const auto& test) {
      return testing_support::NameOf(test.param.name + ShiftNames(test.param.flags));
    });
// clang-format on

TEST(Keyboard, PollReadsOnceAndGivesTheShiftFlagsWhenEmpty) {
  ResetKeyboard();
  HostKeyDown(PcKey{0x2A, false});  // Shift down
  HostKeyDown(PcKey{0x1E, false});
  HostKeyUp(PcKey{0x1E, false});
  int16_t character = 0, scan = 0, shift = 0;
  KeyPoll(character, scan, shift);
  EXPECT_EQ(character, 'A');
  EXPECT_EQ(scan, 0x1E);
  EXPECT_EQ(shift, kShift);
  KeyPoll(character, scan, shift);
  EXPECT_EQ(character, 0);
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(shift, kShift);
  HostKeyUp(PcKey{0x2A, false});
  KeyPoll(character, scan, shift);
  EXPECT_EQ(shift, 0);
}

TEST(Keyboard, TheBufferHoldsFifteenKeysAndFlushEmptiesIt) {
  ResetKeyboard();
  for (int i = 0; i < 20; ++i) HostKeyDown(PcKey{0x1E, false});
  EXPECT_EQ(Keyboard.buffer.size(), kKeyBufferSize);
  FlushKeyboard();
  EXPECT_TRUE(Keyboard.buffer.empty());
}

TEST(Keyboard, AltWithKeypadDigitsTypesTheCode) {
  ResetKeyboard();
  HostKeyDown(PcKey{0x38, false});
  for (const char* name : {"Kp1", "Kp3", "Kp0"}) {
    PcKey key;
    ASSERT_TRUE(KeyByName(name, key));
    HostKeyDown(key);
    HostKeyUp(key);
  }
  EXPECT_TRUE(Keyboard.buffer.empty());
  HostKeyUp(PcKey{0x38, false});
  ASSERT_EQ(Keyboard.buffer.size(), 1u);
  EXPECT_EQ(Keyboard.buffer.front().first, 130);
}

TEST(Keyboard, LockKeysToggleTheirFlags) {
  ResetKeyboard();
  HostKeyDown(PcKey{0x45, false});
  HostKeyUp(PcKey{0x45, false});
  EXPECT_EQ(Keyboard.shiftFlags & kNumLockFlag, kNumLockFlag);
  HostKeyDown(PcKey{0x45, false});
  EXPECT_EQ(Keyboard.shiftFlags & kNumLockFlag, 0);
  HostKeyDown(PcKey{0x52, true});  // the Insert key of the cursor block
  EXPECT_EQ(Keyboard.shiftFlags & kInsertFlag, kInsertFlag);
}

}  // namespace
}  // namespace platform
