// Reading the text of the graphics screen back from a screenshot.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host.h"
#include "platform/video/rom_font.h"

namespace testing_support {

// The characters of n cells from (row, column) of a screenshot with 8-pixel-wide cells of
// cellHeight rows, matched against the character ROM; '?' for a cell that matches none. A cell
// lit where its character is dark (the highlight bar) is read with inverted. The top pixel row
// of each cell is not compared: the highlight of the row above reaches into it.
inline std::string ShotText(const host::Frame& shot, int cellHeight, int row, int column, int n,
                            bool inverted = false) {
  std::string text;
  for (int c = column; c < column + n; ++c) {
    char found = '?';
    for (int code = 32; code < 256 && found == '?'; ++code) {
      const uint8_t* glyph = platform::RomGlyph(cellHeight, static_cast<uint8_t>(code));
      bool same = true;
      for (int y = 1; y < cellHeight && same; ++y) {
        for (int x = 0; x < 8 && same; ++x) {
          const size_t at = static_cast<size_t>((row * cellHeight + y) * shot.width + c * 8 + x);
          const bool lit = (shot.pixels[at] & 0xFFFFFF) != 0;
          same = lit == (((glyph[y] & (0x80 >> x)) != 0) != inverted);
        }
      }
      if (same) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

// The same with the blanks at both ends taken off.
inline std::string TrimmedShotText(const host::Frame& shot, int cellHeight, int row, int column,
                                   int n, bool inverted = false) {
  const std::string text = ShotText(shot, cellHeight, row, column, n, inverted);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace testing_support
