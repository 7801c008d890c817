// What the terminal host sends and receives: the bytes a terminal sends for a key turned into the
// key the PC's BIOS would report, and a text cell (code page 437 character and attribute) turned
// into the text and colour sequences of an ANSI terminal. Pure functions, kept apart from the
// host so that they can be checked without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/code_page.h"
#include "platform/devices/keyboard.h"

namespace host {

struct TerminalKey {
  enum class Status {
    Key,         // key holds the BIOS key; length bytes were used
    Incomplete,  // the bytes may be the start of a longer sequence: wait for more
    Ignored,     // length bytes that give no PC key (an unknown sequence, F11)
  };
  Status status = Status::Ignored;
  platform::KeyStroke key;
  size_t length = 0;
};

namespace terminal_detail {

constexpr uint8_t kEsc = 0x1B;

inline TerminalKey Stroke(uint8_t ascii, uint8_t scan, size_t length) {
  TerminalKey result;
  result.status = TerminalKey::Status::Key;
  result.key = platform::KeyStroke{ascii, scan, true};
  result.length = length;
  return result;
}

inline TerminalKey Ignore(size_t length) {
  TerminalKey result;
  result.length = length;
  return result;
}

inline TerminalKey Incomplete() {
  TerminalKey result;
  result.status = TerminalKey::Status::Incomplete;
  return result;
}

// A PC key with the modifiers of an xterm sequence (its parameter less 1: bit 0 Shift, bit 1
// Alt, bit 2 Ctrl), as the BIOS reports it.
inline TerminalKey Translated(uint8_t scan, bool extended, int modifiers, size_t length) {
  uint8_t flags = 0;
  if ((modifiers & 1) != 0) flags |= platform::kLeftShiftFlag;
  if ((modifiers & 2) != 0) flags |= platform::kAltFlag;
  if ((modifiers & 4) != 0) flags |= platform::kCtrlFlag;
  const platform::KeyStroke stroke = platform::TranslateKey({scan, extended}, flags);
  if (!stroke.valid) return Ignore(length);
  return Stroke(stroke.ascii, stroke.scan, length);
}

// Scan codes of the keys terminals send as sequences.
constexpr uint8_t kScanUp = 0x48, kScanDown = 0x50, kScanLeft = 0x4B, kScanRight = 0x4D;
constexpr uint8_t kScanHome = 0x47, kScanEnd = 0x4F, kScanPageUp = 0x49, kScanPageDown = 0x51;
using platform::kScanDelete;
using platform::kScanF1;
using platform::kScanInsert;

// The key of a final letter (arrows, Home, End; P..S are F1..F4); 0 for none.
inline uint8_t LetterScan(char letter, bool& extended) {
  extended = true;
  switch (letter) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    default: break;
  }
  extended = false;
  if (letter >= 'P' && letter <= 'S') return static_cast<uint8_t>(kScanF1 + (letter - 'P'));
  return 0;
}

// The key of a "CSI n ~" sequence; 0 for none.
inline uint8_t TildeScan(int number, bool& extended) {
  extended = true;
  switch (number) {
    case 1:
    case 7: return kScanHome;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 4:
    case 8: return kScanEnd;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    default: break;
  }
  extended = false;
  if (number >= 11 && number <= 15) return static_cast<uint8_t>(kScanF1 + (number - 11));
  if (number >= 17 && number <= 21) return static_cast<uint8_t>(kScanF1 + 5 + (number - 17));
  return 0;
}

// ESC [ ... : parameters, then a final byte from '@' to '~'.
inline TerminalKey DecodeControlSequence(std::string_view input) {
  // The Linux console sends F1..F5 as ESC [ [ A..E.
  if (input.size() >= 3 && input[2] == '[') {
    if (input.size() < 4) return Incomplete();
    const char letter = input[3];
    if (letter >= 'A' && letter <= 'E') {
      return Translated(static_cast<uint8_t>(kScanF1 + (letter - 'A')), false, 0, 4);
    }
    return Ignore(4);
  }
  int parameters[2] = {0, 0};
  int count = 0;
  for (size_t i = 2; i < input.size(); ++i) {
    const char c = input[i];
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      int& value = parameters[count - 1];
      if (value < 1000) value = value * 10 + (c - '0');
    } else if (c == ';') {
      if (count == 0) count = 1;
      if (count < 2) ++count;
    } else if (c >= 0x40 && c <= 0x7E) {
      const size_t length = i + 1;
      const int modifiers = count >= 2 && parameters[1] > 1 ? parameters[1] - 1 : 0;
      bool extended = false;
      const uint8_t scan = c == '~' ? TildeScan(parameters[0], extended) : LetterScan(c, extended);
      if (scan == 0) return Ignore(length);
      return Translated(scan, extended, modifiers, length);
    } else if (c < 0x20 || c > 0x3F) {
      return Ignore(i);  // not a sequence after all: drop what came so far
    }
  }
  return Incomplete();
}

inline size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace terminal_detail

// The first key in the bytes a terminal sent. final: no more bytes are coming soon, so a lone
// Escape (or the start of a sequence that never finished) is the Escape key. Characters outside
// ASCII arrive as their code page 437 code with scan code 0, as characters typed with Alt and the
// keypad do.
inline TerminalKey DecodeTerminalKey(std::string_view input, bool final) {
  using namespace terminal_detail;
  if (input.empty()) return Incomplete();
  const auto byte = static_cast<uint8_t>(input[0]);
  if (byte == kEsc) {
    if (input.size() == 1) return final ? Stroke(kEsc, 0x01, 1) : Incomplete();
    const char second = input[1];
    if (second == '[') {
      const TerminalKey key = DecodeControlSequence(input);
      if (key.status == TerminalKey::Status::Incomplete && final) return Stroke(kEsc, 0x01, 1);
      return key;
    }
    if (second == 'O') {
      if (input.size() < 3) return final ? Stroke(kEsc, 0x01, 1) : Incomplete();
      bool extended = false;
      const uint8_t scan = LetterScan(input[2], extended);
      if (scan == 0) return Ignore(3);
      return Translated(scan, extended, 0, 3);
    }
    if (second == kEsc) return Stroke(kEsc, 0x01, 1);
    // Escape before a character: the character with Alt.
    platform::PcKey key;
    bool shifted = false;
    if (platform::KeyForCharacter(second, key, shifted)) {
      return Translated(key.scan, false, shifted ? 3 : 2, 2);
    }
    return Ignore(2);
  }
  if (byte == '\r' || byte == '\n') return Stroke(0x0D, 0x1C, 1);
  if (byte == 0x7F || byte == 0x08) return Stroke(0x08, 0x0E, 1);
  if (byte == '\t') return Stroke(0x09, 0x0F, 1);
  if (byte >= 1 && byte <= 26) {
    // Ctrl with a letter: the letter's key.
    platform::PcKey key;
    bool shifted = false;
    platform::KeyForCharacter(static_cast<char>('a' + byte - 1), key, shifted);
    return Stroke(byte, key.scan, 1);
  }
  if (byte < 0x80) {
    platform::PcKey key;
    bool shifted = false;
    if (!platform::KeyForCharacter(static_cast<char>(byte), key, shifted)) return Ignore(1);
    return Stroke(byte, key.scan, 1);
  }
  const size_t length = Utf8Length(byte);
  if (length == 1) return Ignore(1);
  if (input.size() < length) return final ? Ignore(input.size()) : Incomplete();
  char32_t value = byte & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(input[i]);
    if ((next & 0xC0) != 0x80) return Ignore(i);
    value = (value << 6) | (next & 0x3F);
  }
  const int code = base::CodePage437Code(value);
  if (code < 0x80) return Ignore(length);
  return Stroke(static_cast<uint8_t>(code), 0, length);
}

// The ANSI colour number (0..7) of a PC colour's low three bits: the PC counts blue, green, red
// as bits 0, 1, 2; ANSI counts red, green, blue.
constexpr int AnsiColour(int pcColour) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pcColour & 7];
}

// The sequence that sets a text attribute: foreground in bits 0-3, background in bits 4-6, and
// bit 7 either blinking or (with blinking off) a bright background.
inline std::string AttributeSequence(uint8_t attribute, bool blinkEnabled) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & (blinkEnabled ? 0x07 : 0x0F);
  std::string text = "\x1b[0;";
  text += std::to_string((foreground >= 8 ? 90 : 30) + AnsiColour(foreground));
  text += ';';
  text += std::to_string((background >= 8 ? 100 : 40) + AnsiColour(background));
  if (blinkEnabled && (attribute & 0x80) != 0) text += ";5";
  text += 'm';
  return text;
}

// The UTF-8 text of a code page 437 character as the screen shows it (code 0 as a blank).
inline std::string CellCharacterText(uint8_t code) {
  return code == 0 ? std::string(" ") : base::CodePage437Text(code);
}

}  // namespace host
