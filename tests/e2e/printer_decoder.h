// A small reader of what the shipped raster drivers make a printer receive: the dot-matrix
// graphics with their ribbon colours, the laser printers' raster rows with their cursor moves,
// and the page printer framing with binary counts. Each puts the dots it finds on a sheet, in
// dots of the graphics' own resolution from the top-left corner, so that a test can compare it
// with the picture it printed. It knows the printer languages, not the program.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace printer_decoder {

// Dots by (x, y); each holds one bit per ribbon colour code that inked it (bit 0 black).
using Dots = std::map<std::pair<int, int>, unsigned>;

struct Sheet {
  Dots dots;
  int copies = 0;  // as the job set them; 0 when it did not
  int formFeeds = 0;
  std::string error;  // the first thing the reader did not understand
};

// Dots as rows of characters over their bounding box, for a failure message: '.' for no dot,
// otherwise the hexadecimal digit of the colour bits.
inline std::string Describe(const Dots& dots) {
  if (dots.empty()) return "(no dots)\n";
  int left = dots.begin()->first.first, right = left, top = dots.begin()->first.second,
      bottom = top;
  for (const auto& [at, colours] : dots) {
    left = std::min(left, at.first);
    right = std::max(right, at.first);
    top = std::min(top, at.second);
    bottom = std::max(bottom, at.second);
  }
  std::ostringstream text;
  text << "from (" << left << ", " << top << "):\n";
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const auto dot = dots.find({x, y});
      text << (dot == dots.end() ? '.' : "0123456789abcdefghijklmnopqrstuv"[dot->second & 31]);
    }
    text << '\n';
  }
  return text.str();
}

namespace detail {

struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool More() const { return at < bytes.size(); }
  bool Take(unsigned& byte) {
    if (!More()) return false;
    byte = static_cast<unsigned char>(bytes[at++]);
    return true;
  }
  bool Word(unsigned& value) {  // two bytes, low first
    unsigned low = 0, high = 0;
    if (!Take(low) || !Take(high)) return false;
    value = low | high << 8;
    return true;
  }
};

inline void Fail(Sheet& sheet, const Reader& in, const std::string& what) {
  if (sheet.error.empty()) sheet.error = what + " at byte " + std::to_string(in.at);
}

}  // namespace detail

// Dot-matrix graphics. Across, the head position is kept in 1/360 inch: a space moves it by
// 1/10 inch (10 characters an inch after a reset), a graphics column by one dot of its density.
// Down, the paper moves by ESC J n in units of 1/feedUnit inch (216 for 9-pin printers, 180
// for 24-pin ones); pinsPerInch is the distance of the pins (72 or 180).
inline Sheet DecodeDotMatrix(const std::string& bytes, int feedUnit, int pinsPerInch) {
  Sheet sheet;
  detail::Reader in{bytes};
  int across = 0, down = 0;
  unsigned colour = 0;
  auto graphics = [&](int dpi, int columnBytes) {
    unsigned count = 0;
    if (!in.Word(count)) return detail::Fail(sheet, in, "graphics without a count");
    const int first = across * dpi / 360;
    for (unsigned column = 0; column < count; ++column) {
      for (int b = 0; b < columnBytes; ++b) {
        unsigned byte = 0;
        if (!in.Take(byte)) return detail::Fail(sheet, in, "graphics cut short");
        for (int bit = 0; bit < 8; ++bit) {
          if ((byte & (0x80u >> bit)) == 0) continue;
          const int row = down * pinsPerInch / feedUnit + 8 * b + bit;
          sheet.dots[{first + static_cast<int>(column), row}] |= 1u << colour;
        }
      }
    }
    across += static_cast<int>(count) * 360 / dpi;
  };
  unsigned byte = 0;
  while (sheet.error.empty() && in.Take(byte)) {
    if (byte == ' ') {
      across += 36;
    } else if (byte == '\r') {
      across = 0;
    } else if (byte != 27) {
      detail::Fail(sheet, in, "unexpected byte " + std::to_string(byte));
    } else if (unsigned command = 0, value = 0; !in.Take(command)) {
      detail::Fail(sheet, in, "ESC at the end");
    } else if (command == '@') {
      across = 0;
      colour = 0;
    } else if (command == 'U' && in.Take(value)) {
    } else if (command == 'r' && in.Take(value)) {
      if (value > 6) detail::Fail(sheet, in, "no ribbon colour " + std::to_string(value));
      colour = value;
    } else if (command == 'J' && in.Take(value)) {
      down += static_cast<int>(value);
    } else if (command == 'K') {
      graphics(60, 1);
    } else if (command == 'L') {
      graphics(120, 1);
    } else if (command == '*' && in.Take(value)) {
      const std::map<unsigned, int> eightDot = {{0, 60}, {1, 120}, {2, 120}, {3, 240},
                                                {4, 80}, {5, 72},  {6, 90},  {7, 144}};
      const std::map<unsigned, int> twentyFourDot = {
          {32, 60}, {33, 120}, {38, 90}, {39, 180}, {40, 360}};
      if (eightDot.count(value) != 0) {
        graphics(eightDot.at(value), 1);
      } else if (twentyFourDot.count(value) != 0) {
        graphics(twentyFourDot.at(value), 3);
      } else {
        detail::Fail(sheet, in, "no graphics mode " + std::to_string(value));
      }
    } else {
      detail::Fail(sheet, in, "unknown ESC " + std::to_string(command));
    }
  }
  return sheet;
}

// Laser-printer raster graphics. The cursor is kept in 1/1200 inch: a column is 1/10 inch, a
// row 1/6 inch (the top margin is set to 0, so row 0 is the top of the sheet). A raster starts
// at the cursor, each row one dot of the raster resolution below the last.
inline Sheet DecodePcl(const std::string& bytes) {
  Sheet sheet;
  detail::Reader in{bytes};
  int x = 0, y = 0, dpi = 75, left = 0, top = 0, row = 0;
  bool raster = false;
  auto reset = [&] {
    x = y = row = 0;
    dpi = 75;
    raster = false;
  };
  // One parameterised command: ESC, its two characters, the value and the final letter.
  auto command = [&](char family, char group, long value, char letter) {
    const std::string name = {family, group, letter};
    if (name == "&lE") {
      if (value != 0) detail::Fail(sheet, in, "a top margin of " + std::to_string(value));
    } else if (name == "&lX") {
      sheet.copies = static_cast<int>(value);
    } else if (name == "&aR") {
      y = static_cast<int>(value) * 200;
    } else if (name == "&aC") {
      x = static_cast<int>(value) * 120;
    } else if (name == "*tR") {
      if (raster) detail::Fail(sheet, in, "resolution inside a raster");
      dpi = static_cast<int>(value);
    } else if (name == "*rA") {
      if (value != 1) detail::Fail(sheet, in, "a raster from the left edge");
      raster = true;
      left = x * dpi / 1200;
      top = y * dpi / 1200;
      row = 0;
    } else if (name == "*rB") {
      raster = false;
    } else if (name == "*bW") {
      if (!raster) detail::Fail(sheet, in, "a row outside a raster");
      for (int b = 0; b < value; ++b) {
        unsigned byte = 0;
        if (!in.Take(byte)) return detail::Fail(sheet, in, "a row cut short");
        for (int bit = 0; bit < 8; ++bit) {
          if ((byte & (0x80u >> bit)) != 0) sheet.dots[{left + 8 * b + bit, top + row}] |= 1;
        }
      }
      ++row;
    } else {
      detail::Fail(sheet, in, "unknown command ESC " + name);
    }
  };
  unsigned byte = 0;
  while (sheet.error.empty() && in.Take(byte)) {
    if (byte == 12) {
      ++sheet.formFeeds;
      continue;
    }
    unsigned family = 0, group = 0;
    if (byte != 27 || !in.Take(family)) {
      detail::Fail(sheet, in, "unexpected byte " + std::to_string(byte));
    } else if (family == 'E') {
      reset();
    } else if (family < '!' || family > '/' || !in.Take(group) || group < '`' || group > '~') {
      detail::Fail(sheet, in, "unknown escape sequence");
    } else {
      for (bool last = false; !last && sheet.error.empty();) {
        long value = 0;
        unsigned c = 0;
        while (in.Take(c) && c >= '0' && c <= '9') value = 10 * value + (c - '0');
        if (c >= '`' && c <= '~') {
          c -= 32;  // a lower-case letter: more commands of the same family follow
        } else if (c >= '@' && c <= '^') {
          last = true;
        } else {
          detail::Fail(sheet, in, "a command without its letter");
          break;
        }
        command(static_cast<char>(family), static_cast<char>(group), value, static_cast<char>(c));
      }
    }
  }
  if (raster) detail::Fail(sheet, in, "a raster not ended");
  return sheet;
}

// The page printer framing with binary counts (all numbers two bytes, low byte first):
// ESC @ resets; ESC C n asks for n copies; ESC P width height starts a picture of that many dots;
// then come height rows of width / 8 bytes, the leftmost dot in the top bit, each row followed
// by the byte 30; ESC Q left top ends the picture and places it that many dots from the sheet's
// left and top edges; a form feed (12) puts out the sheet.
inline Sheet DecodeBinaryFraming(const std::string& bytes) {
  Sheet sheet;
  detail::Reader in{bytes};
  Dots picture;
  unsigned byte = 0, command = 0;
  while (sheet.error.empty() && in.Take(byte)) {
    if (byte == 12) {
      ++sheet.formFeeds;
    } else if (byte != 27 || !in.Take(command)) {
      detail::Fail(sheet, in, "unexpected byte " + std::to_string(byte));
    } else if (command == '@') {
    } else if (unsigned n = 0; command == 'C' && in.Take(n)) {
      sheet.copies = static_cast<int>(n);
    } else if (unsigned width = 0, height = 0;
               command == 'P' && in.Word(width) && in.Word(height)) {
      if (width % 8 != 0) detail::Fail(sheet, in, "a width of " + std::to_string(width));
      for (int y = 0; y < static_cast<int>(height) && sheet.error.empty(); ++y) {
        for (int b = 0; b < static_cast<int>(width / 8) && sheet.error.empty(); ++b) {
          unsigned dots = 0;
          if (!in.Take(dots)) detail::Fail(sheet, in, "a row cut short");
          for (int bit = 0; bit < 8; ++bit) {
            if ((dots & (0x80u >> bit)) != 0) picture[{8 * b + bit, y}] = 1;
          }
        }
        unsigned end = 0;
        if (!in.Take(end) || end != 30) detail::Fail(sheet, in, "a row without its end");
      }
    } else if (unsigned left = 0, top = 0; command == 'Q' && in.Word(left) && in.Word(top)) {
      for (const auto& [at, colours] : picture) {
        sheet.dots[{at.first + static_cast<int>(left), at.second + static_cast<int>(top)}] =
            colours;
      }
      picture.clear();
    } else {
      detail::Fail(sheet, in, "unknown ESC " + std::to_string(command));
    }
  }
  if (!picture.empty()) detail::Fail(sheet, in, "a picture that was never placed");
  return sheet;
}

}  // namespace printer_decoder
