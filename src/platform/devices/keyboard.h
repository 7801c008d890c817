// The PC keyboard as the BIOS presents it: a buffer of keys (character and scan code) and the
// shift flags byte, read through KeyPoll and FlushKeyboard.
//
// Hosts turn their key presses into PC keys and hand them to TranslateKey, which gives the
// character and scan code the BIOS keyboard service (interrupt 16h, function 0) would return for
// that key under the shift flags in force: Shift, Ctrl and Alt combinations, Caps Lock on letters
// and Num Lock on the numeric keypad. Keys that function 0 does not report give no key at all.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace platform {

// Shift flags byte of the BIOS data area.
constexpr uint8_t kRightShiftFlag = 0x01;
constexpr uint8_t kLeftShiftFlag = 0x02;
constexpr uint8_t kCtrlFlag = 0x04;
constexpr uint8_t kAltFlag = 0x08;
constexpr uint8_t kScrollLockFlag = 0x10;
constexpr uint8_t kNumLockFlag = 0x20;
constexpr uint8_t kCapsLockFlag = 0x40;
constexpr uint8_t kInsertFlag = 0x80;

// The characters the BIOS gives with the keys the programs act on by character.
constexpr uint8_t kBackspaceCharacter = 8;
constexpr uint8_t kEnterCharacter = 13;
constexpr uint8_t kEscapeCharacter = 27;

// Scan codes that more than the keyboard itself names: Esc ends waits and playback wherever the
// programs poll; a host presses F10 when its user asks to close it, the programs' way out.
constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanF1 = 0x3B;
constexpr uint8_t kScanF10 = 0x44;
constexpr uint8_t kScanInsert = 0x52;
constexpr uint8_t kScanDelete = 0x53;

// The BIOS keeps at most 15 keys.
constexpr size_t kKeyBufferSize = 15;

struct KeyboardState {
  std::deque<std::pair<uint8_t, uint8_t>> buffer;  // character, scan code
  uint8_t shiftFlags = 0;
  int altCode = -1;  // the code being typed on the keypad with Alt held, -1 when none
};

extern KeyboardState Keyboard;
void ResetKeyboard();

// A physical key: its scan code (set 1) and whether it is one of the extended keys of the
// enhanced keyboard (the separate cursor block, keypad Enter and keypad slash).
struct PcKey {
  uint8_t scan = 0;
  bool extended = false;
};

// The key as the BIOS reports it; valid is false for a key that gives no key code.
struct KeyStroke {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool valid = false;
};

KeyStroke TranslateKey(PcKey key, uint8_t shiftFlags);

// The key of the US layout that types a character, and whether Shift is needed. False for a
// character no single key types.
bool KeyForCharacter(char character, PcKey& key, bool& shifted);

// A key named as in the event scripts and the documentation: "a", "5", "Enter", "Esc", "Tab",
// "Backspace", "Space", "Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ins",
// "Del", "F1".."F10", "Kp0".."Kp9", "KpDot", "KpPlus", "KpMinus", "KpStar", "KpSlash",
// "KpEnter", or any single printable character. Letter case is ignored in the long names.
bool KeyByName(const std::string& name, PcKey& key);

// Host side: a key went down or up. Keeps the shift flags (Shift, Ctrl, Alt, the lock keys and
// Insert) and puts the translated key into the buffer; Alt with keypad digits types the character
// of that code when Alt is let go.
void HostKeyDown(PcKey key);
void HostKeyUp(PcKey key);

// Keyboard services.
// KeyPoll: when a key waits it is taken (character and scan code), otherwise both are 0; the
// shift flags are given in both cases.
void KeyPoll(int16_t& character, int16_t& scan, int16_t& shift);
// Reads and discards waiting keys, at most 255.
void FlushKeyboard();

}  // namespace platform
