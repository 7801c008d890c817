/*
 * Turns PC key presses into the character and scan code pairs a BIOS would buffer. HostKeyDown and
 * HostKeyUp maintain the shift flags, TranslateKey works out the stroke under those flags, and
 * PushStroke queues it for KeyPoll to take from the front. These share the global Keyboard,
 * whereas TranslateKey and the lookups by character or name depend on their arguments alone.
 */
#include "platform/devices/keyboard.h"

#include <array>
#include <cctype>

#include "platform/machine.h"

namespace platform {

KeyboardState Keyboard;

// Besides emptying the buffer, this turns all the lock states off and drops a half-typed Alt code.
void ResetKeyboard() { Keyboard = KeyboardState{}; }

namespace {

constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kScanTab = 0x0F;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanCtrl = 0x1D;
constexpr uint8_t kScanLeftShift = 0x2A;
constexpr uint8_t kScanRightShift = 0x36;
constexpr uint8_t kScanKeypadStar = 0x37;
constexpr uint8_t kScanAlt = 0x38;
constexpr uint8_t kScanSpace = 0x39;
constexpr uint8_t kScanCapsLock = 0x3A;
constexpr uint8_t kScanNumLock = 0x45;
constexpr uint8_t kScanScrollLock = 0x46;
constexpr uint8_t kScanKeypadFirst = 0x47;  // Home / 7
constexpr uint8_t kScanKeypadLast = 0x53;   // Del / .
constexpr uint8_t kScanKeypadFive = 0x4C;
constexpr uint8_t kScanSlash = 0x35;

// The typing keys of the main block: unshifted and shifted character of the US layout.
struct TypingKey {
  uint8_t scan;
  char normal;
  char shifted;
};
// clang-format off
constexpr TypingKey kTypingKeys[] = {
  {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
  {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
  {0x0C, '-', '_'}, {0x0D, '=', '+'},
  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'},
  {0x1A, '[', '{'}, {0x1B, ']', '}'},
  {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'},
  {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'},
  {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'}, {0x2B, '\\', '|'},
  {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},
  {0x31, 'n', 'N'}, {0x32, 'm', 'M'},
  {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'},
  {0x39, ' ', ' '},
};

// The numeric keypad 47h..53h: the digit it types with Num Lock, and the scan code it gives with
// Ctrl (0 where function 0 reports nothing).
constexpr char kKeypadDigits[] = "789-456+1230.";
// Indexed, like the digits, by scan code minus 47h: Ctrl+Home (47h) is entry 0 and gives 77h,
// Ctrl+PgUp (49h) is entry 2 and gives 84h.
constexpr uint8_t kKeypadCtrlScans[] = {0x77, 0, 0x84, 0, 0x73, 0, 0x74, 0, 0x75, 0, 0x76, 0, 0};
// clang-format on

const TypingKey* FindTypingKey(uint8_t scan) {
  for (const TypingKey& key : kTypingKeys) {
    if (key.scan == scan) return &key;
  }
  return nullptr;
}

// Marks the stroke valid, which sets it apart from KeyStroke{}, the answer for a key that reports
// nothing.
KeyStroke Stroke(int ascii, int scan) {
  return KeyStroke{static_cast<uint8_t>(ascii), static_cast<uint8_t>(scan), true};
}

bool IsModifierOrLock(uint8_t scan) {
  return scan == kScanCtrl || scan == kScanLeftShift || scan == kScanRightShift ||
         scan == kScanAlt || scan == kScanCapsLock || scan == kScanNumLock ||
         scan == kScanScrollLock;
}

}  // namespace

// The order of the tests matters. Extended keys come first because they share scan codes with the
// keypad: 48h is the separate Up key or keypad 8. Keys with rules of their own follow, and what
// remains is looked up among the typing keys. Where several modifiers are held, Alt is generally
// tested before Ctrl, and Ctrl before Shift.
KeyStroke TranslateKey(PcKey key, uint8_t flags) {
  const bool shift = (flags & (kLeftShiftFlag | kRightShiftFlag)) != 0;
  const bool ctrl = (flags & kCtrlFlag) != 0;
  const bool alt = (flags & kAltFlag) != 0;
  const uint8_t scan = key.scan;

  if (key.extended) {
    if (scan == kScanEnter) return ctrl ? Stroke(0x0A, scan) : Stroke(0x0D, scan);
    if (scan == kScanSlash) return (ctrl || alt) ? KeyStroke{} : Stroke('/', scan);
    if (scan < kScanKeypadFirst || scan > kScanKeypadLast) return KeyStroke{};
    // The separate cursor block: always navigation, whatever Num Lock says.
    const int index = scan - kScanKeypadFirst;
    if (alt) return KeyStroke{};
    if (ctrl) return kKeypadCtrlScans[index] ? Stroke(0, kKeypadCtrlScans[index]) : KeyStroke{};
    // The separate block has no counterpart to the keypad's minus, plus and 5, so those positions
    // give no key.
    if (kKeypadDigits[index] == '-' || kKeypadDigits[index] == '+' || scan == kScanKeypadFive) {
      return KeyStroke{};
    }
    return Stroke(0, scan);
  }

  if (scan == kScanEsc) return Stroke(0x1B, scan);
  if (scan >= kScanF1 && scan <= kScanF10) {
    // F3 (3Dh) has n = 2: it gives 6Ah with Alt, 60h with Ctrl, 56h with Shift and its own 3Dh
    // alone.
    const int n = scan - kScanF1;
    if (alt) return Stroke(0, 0x68 + n);
    if (ctrl) return Stroke(0, 0x5E + n);
    if (shift) return Stroke(0, 0x54 + n);
    return Stroke(0, scan);
  }
  if (scan == kScanBackspace) return alt ? KeyStroke{} : Stroke(ctrl ? 0x7F : 0x08, scan);
  if (scan == kScanTab) {
    if (alt || ctrl) return KeyStroke{};
    // Shift+Tab keeps the scan code but has character 0, which is how a reader tells it from a
    // plain Tab.
    return shift ? Stroke(0, scan) : Stroke(0x09, scan);
  }
  if (scan == kScanEnter) {
    if (alt) return KeyStroke{};
    return Stroke(ctrl ? 0x0A : 0x0D, scan);
  }
  if (scan == kScanKeypadStar) return (ctrl || alt) ? KeyStroke{} : Stroke('*', scan);
  if (scan >= kScanKeypadFirst && scan <= kScanKeypadLast) {
    const int index = scan - kScanKeypadFirst;
    const char digit = kKeypadDigits[index];
    // Minus and plus type themselves whatever Num Lock and Shift say, so they are settled before
    // the digit test.
    if (digit == '-' || digit == '+') return (ctrl || alt) ? KeyStroke{} : Stroke(digit, scan);
    if (alt) return KeyStroke{};  // Alt with keypad digits types a code: see HostKeyDown
    if (ctrl) return kKeypadCtrlScans[index] ? Stroke(0, kKeypadCtrlScans[index]) : KeyStroke{};
    // Shift inverts Num Lock on the keypad.
    const bool digits = ((flags & kNumLockFlag) != 0) != shift;
    // With Num Lock on and no Shift, 47h types '7'; with both or neither it is Home, reported as
    // character 0 and the scan code. 53h types '.' in the same way.
    if (digits) return Stroke(digit, scan);
    if (scan == kScanKeypadFive) return KeyStroke{};
    return Stroke(0, scan);
  }

  const TypingKey* typing = FindTypingKey(scan);
  if (typing == nullptr) return KeyStroke{};
  const bool letter = std::isalpha(static_cast<unsigned char>(typing->normal)) != 0;
  if (alt) {
    if (scan == kScanSpace) return Stroke(' ', scan);
    if (letter) return Stroke(0, scan);
    if (scan >= 0x02 && scan <= 0x0D) return Stroke(0, 0x76 + scan);  // Alt+1 = 78h .. Alt+= = 83h
    return KeyStroke{};
  }
  if (ctrl) {
    // Letters give control codes 1 to 26 by their place in the alphabet: Ctrl+C is 'c' - 'a' + 1 =
    // 3.
    if (letter)
      return Stroke(std::tolower(static_cast<unsigned char>(typing->normal)) - 'a' + 1, scan);
    switch (typing->normal) {
      case '2': return Stroke(0, 0x03);
      case '6': return Stroke(0x1E, scan);
      case '-': return Stroke(0x1F, scan);
      case '[': return Stroke(0x1B, scan);
      case ']': return Stroke(0x1D, scan);
      case '\\': return Stroke(0x1C, scan);
      case ' ': return Stroke(' ', scan);
      default: return KeyStroke{};
    }
  }
  bool upper = shift;
  // Caps Lock inverts Shift for letters only. With both in force 'a' stays small, while '1' with
  // Shift is '!' either way.
  if (letter && (flags & kCapsLockFlag) != 0) upper = !upper;
  return Stroke(upper ? typing->shifted : typing->normal, scan);
}

// On false, key and shifted are left as they were. Space has the same character in both columns
// and is reported as unshifted.
bool KeyForCharacter(char character, PcKey& key, bool& shifted) {
  for (const TypingKey& typing : kTypingKeys) {
    if (typing.normal == character || typing.shifted == character) {
      key = PcKey{typing.scan, false};
      shifted = typing.normal != character;
      return true;
    }
  }
  return false;
}

bool KeyByName(const std::string& name, PcKey& key) {
  // Single characters are taken before the long names, so "f" is the letter key. The need for
  // Shift is dropped: "A" and "a" name the same key.
  if (name.size() == 1) {
    bool shifted = false;
    return KeyForCharacter(name[0], key, shifted);
  }
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Named {
    const char* name;
    PcKey key;
  };
  // clang-format off
  static const Named kNamed[] = {
    {"enter", {kScanEnter, false}}, {"esc", {kScanEsc, false}}, {"escape", {kScanEsc, false}},
    {"tab", {kScanTab, false}}, {"backspace", {kScanBackspace, false}},
    {"space", {kScanSpace, false}},
    {"up", {0x48, true}}, {"down", {0x50, true}}, {"left", {0x4B, true}},
    {"right", {0x4D, true}}, {"pgup", {0x49, true}}, {"pgdn", {0x51, true}},
    {"home", {0x47, true}}, {"end", {0x4F, true}}, {"ins", {0x52, true}},
    {"del", {0x53, true}},
    {"kp7", {0x47, false}}, {"kp8", {0x48, false}}, {"kp9", {0x49, false}},
    {"kpminus", {0x4A, false}}, {"kp4", {0x4B, false}}, {"kp5", {0x4C, false}},
    {"kp6", {0x4D, false}}, {"kpplus", {0x4E, false}}, {"kp1", {0x4F, false}},
    {"kp2", {0x50, false}}, {"kp3", {0x51, false}}, {"kp0", {0x52, false}},
    {"kpdot", {0x53, false}}, {"kpstar", {kScanKeypadStar, false}},
    {"kpslash", {kScanSlash, true}}, {"kpenter", {kScanEnter, true}},
    {"shift", {kScanLeftShift, false}}, {"rshift", {kScanRightShift, false}},
    {"ctrl", {kScanCtrl, false}}, {"alt", {kScanAlt, false}},
    {"capslock", {kScanCapsLock, false}}, {"numlock", {kScanNumLock, false}},
    {"scrolllock", {kScanScrollLock, false}},
  };
  // clang-format on
  for (const Named& named : kNamed) {
    if (lower == named.name) {
      key = named.key;
      return true;
    }
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    const std::string digits = lower.substr(1);
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
      // Only one or two decimal digits get this far, so stoi can neither throw nor overflow. The
      // range check then turns away names such as "F0" and "F11".
      const int n = std::stoi(digits);
      if (n >= 1 && n <= 10) {
        key = PcKey{static_cast<uint8_t>(kScanF1 + n - 1), false};
        return true;
      }
    }
  }
  return false;
}

namespace {

void PushStroke(const KeyStroke& stroke) {
  // Callers can pass on TranslateKey's result unchecked, because strokes without a key code end
  // here.
  if (!stroke.valid) return;
  if (Keyboard.buffer.size() >= kKeyBufferSize) return;  // the BIOS drops keys when full
  Keyboard.buffer.emplace_back(stroke.ascii, stroke.scan);
}

}  // namespace

// Modifiers and locks only change the flags and return, with nothing buffered. Locks flip on each
// call for their key, while Shift, Ctrl and Alt stay set until HostKeyUp clears them.
void HostKeyDown(PcKey key) {
  uint8_t& flags = Keyboard.shiftFlags;
  if (!key.extended) {
    switch (key.scan) {
      case kScanLeftShift: flags |= kLeftShiftFlag; return;
      case kScanRightShift: flags |= kRightShiftFlag; return;
      case kScanCtrl: flags |= kCtrlFlag; return;
      case kScanAlt:
        flags |= kAltFlag;
        // Starts a fresh code; -1 means no digit typed yet, as distinct from a typed 0.
        Keyboard.altCode = -1;
        return;
      case kScanCapsLock: flags ^= kCapsLockFlag; return;
      case kScanNumLock: flags ^= kNumLockFlag; return;
      case kScanScrollLock: flags ^= kScrollLockFlag; return;
      default: break;
    }
    // Alt with the keypad digits types a character code.
    if ((flags & kAltFlag) && key.scan >= kScanKeypadFirst && key.scan <= kScanKeypadLast) {
      const char digit = kKeypadDigits[key.scan - kScanKeypadFirst];
      if (digit >= '0' && digit <= '9') {
        // Digits build up in decimal, modulo 256, to fit a character: 6 then 5 gives 65, and 3, 2,
        // 1 goes 3, 32, 321 % 256 = 65. Nothing is buffered until Alt is let go.
        Keyboard.altCode =
            ((Keyboard.altCode < 0 ? 0 : Keyboard.altCode) * 10 + (digit - '0')) % 256;
      }
      return;
    }
  }
  // Keypad 0 shares this scan code and flips the Insert state only when it acts as Ins, not when
  // it types a digit. The separate Ins key flips it whatever Num Lock says.
  if (key.scan == kScanInsert && !(flags & (kCtrlFlag | kAltFlag))) {
    const bool digits =
        ((flags & kNumLockFlag) != 0) != ((flags & (kLeftShiftFlag | kRightShiftFlag)) != 0);
    if (key.extended || !digits) flags ^= kInsertFlag;
  }
  PushStroke(TranslateKey(key, flags));
}

void HostKeyUp(PcKey key) {
  // Ordinary keys act when pressed, so their release needs no work. Releases of the lock keys pass
  // this test but reach the default below, since their flags flip on the press.
  if (key.extended || IsModifierOrLock(key.scan) == false) return;
  uint8_t& flags = Keyboard.shiftFlags;
  switch (key.scan) {
    case kScanLeftShift: flags &= static_cast<uint8_t>(~kLeftShiftFlag); break;
    case kScanRightShift: flags &= static_cast<uint8_t>(~kRightShiftFlag); break;
    case kScanCtrl: flags &= static_cast<uint8_t>(~kCtrlFlag); break;
    case kScanAlt:
      flags &= static_cast<uint8_t>(~kAltFlag);
      // A finished Alt code is buffered with scan code 0, since no single key produced it. Without
      // a digit altCode is still -1, and letting go of Alt types nothing.
      if (Keyboard.altCode >= 0) PushStroke(Stroke(Keyboard.altCode, 0));
      Keyboard.altCode = -1;
      break;
    default: break;
  }
}

void KeyPoll(int16_t& character, int16_t& scan, int16_t& shift) {
  // The host is polled only when no key waits. The buffer is then tested again, so a key that
  // arrives during the poll is returned by this same call.
  if (Keyboard.buffer.empty()) PollHost(host::Device::Keyboard);
  if (Keyboard.buffer.empty()) {
    character = 0;
    scan = 0;
    NoteIdlePoll();
  } else {
    character = Keyboard.buffer.front().first;
    scan = Keyboard.buffer.front().second;
    Keyboard.buffer.pop_front();
    NoteActivity();
  }
  // Read last, so the flags include changes made during the poll.
  shift = Keyboard.shiftFlags;
}

// Unlike KeyPoll this does not poll the host, so it discards only what is already buffered.
void FlushKeyboard() {
  for (int i = 0; i < 255 && !Keyboard.buffer.empty(); ++i) Keyboard.buffer.pop_front();
}

}  // namespace platform
