// Makes a font file from its readable glyph source (the fonts of data/fonts/).
//
//   generate_font SOURCE OUTPUT
//
// The source holds "title TEXT", "width N" and "height N" lines, then one block per character:
// a line "char CODE  name" followed by its pixel rows from the top ("#" set, "." clear). Lines
// starting with ";" are comments; a blank line ends a block. Rows and columns not written are
// clear. The pointer shapes (codes 1 to 9) may use all 16 x 16 pixels; every other character
// must stay within the font's width and height, since nothing beyond them is drawn.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/font_format.h"

namespace {

struct Source {
  std::string title;
  int width = 0;
  int height = 0;
  fonts::GlyphTable glyphs{};
};

bool Fail(const std::string& where, int line, const std::string& why) {
  std::cerr << where << ":" << line << ": " << why << "\n";
  return false;
}

bool IsPointerShape(int code) { return code >= 1 && code <= 9; }

bool Parse(const std::string& where, std::istream& in, Source& source) {
  std::vector<bool> defined(256, false);
  int code = -1;  // the character whose rows follow, -1 between blocks
  int row = 0;
  int number = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == ';') continue;
    if (line.find_first_not_of(' ') == std::string::npos) {
      code = -1;
      continue;
    }
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "title") {
      std::getline(words >> std::ws, source.title);
      if (source.title.size() > fonts::kFontTitleSize) {
        return Fail(where, number, "the title is longer than 32 characters");
      }
    } else if (keyword == "width" || keyword == "height") {
      int value = 0;
      if (!(words >> value) || value < 1 || value > 16) {
        return Fail(where, number, keyword + " must be 1 to 16");
      }
      (keyword == "width" ? source.width : source.height) = value;
    } else if (keyword == "char") {
      if (source.width == 0 || source.height == 0) {
        return Fail(where, number, "width and height come before the characters");
      }
      if (!(words >> code) || code < 0 || code > 255) {
        return Fail(where, number, "a character code is 0 to 255");
      }
      if (defined[static_cast<size_t>(code)]) {
        return Fail(where, number, "character " + std::to_string(code) + " is drawn twice");
      }
      defined[static_cast<size_t>(code)] = true;
      row = 0;
    } else if (line.find_first_not_of("#.") == std::string::npos) {
      if (code < 0) return Fail(where, number, "pixel rows outside a character");
      if (row >= fonts::kGlyphRows || line.size() > 16) {
        return Fail(where, number, "a character has at most 16 rows of 16 pixels");
      }
      std::array<bool, 16> pixels{};
      for (size_t column = 0; column < line.size(); ++column) {
        pixels[column] = line[column] == '#';
        const bool outside = static_cast<int>(column) >= source.width || row >= source.height;
        if (pixels[column] && outside && !IsPointerShape(code)) {
          return Fail(where, number,
                      "a pixel of character " + std::to_string(code) +
                          " lies outside the font's width and height");
        }
      }
      source.glyphs[static_cast<size_t>(16 * code + row)] = fonts::GlyphRowWord(pixels);
      ++row;
    } else {
      return Fail(where, number, "not a line of a glyph source: " + line);
    }
  }
  if (source.width == 0 || source.height == 0) return Fail(where, number, "no width or height");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: generate_font SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  Source source;
  if (!Parse(argv[1], in, source)) return 1;
  const std::vector<uint8_t> file =
      fonts::EncodeFontFile(static_cast<int16_t>(source.width), static_cast<int16_t>(source.height),
                            source.title, source.glyphs);
  // Written beside the target and renamed, so that an interrupted build leaves no short file.
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) {
      std::cerr << temporary << ": cannot be written\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
