// The layout of a font file (".FON"): 258 records of 32 bytes, 8256 bytes in all, every number a
// 16-bit little-endian word.
//
//   record 1       header: 16, 16, width, height, ten zeros, the exclusive-or of words 1..14,
//                  the version of the program that wrote it (320)
//   record 2       the title, 32 characters padded with blanks
//   records 3..258 character codes 0..255: 16 rows each, one word a row; the word's low byte holds
//                  pixels 1..8 and its high byte pixels 9..16, leftmost pixel in the top bit
//
// This file holds only the layout, so that the host tool that makes the default font writes
// exactly what the program reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fonts {

constexpr size_t kFontRecordSize = 32;
constexpr size_t kFontFileSize = 258 * kFontRecordSize;
constexpr size_t kFontTitleSize = 32;
constexpr int kGlyphRows = 16;
constexpr int16_t kFontFileVersion = 320;

// Row r (0..15) of character code n (0..255) is word 16 n + r. Glyph rows are bit patterns,
// hence unsigned.
using GlyphTable = std::array<uint16_t, 256 * kGlyphRows>;

// The glyph row word of the pixels as a person reads them: column 0 (the leftmost pixel) is bit 7
// of the low byte, column 8 bit 7 of the high byte.
uint16_t GlyphRowWord(const std::array<bool, 16>& pixels);
bool GlyphPixel(uint16_t rowWord, int column);

// The whole file. The title is padded with blanks or cut to 32 characters.
std::vector<uint8_t> EncodeFontFile(int16_t width, int16_t height, const std::string& title,
                                    const GlyphTable& glyphs);

// Word 1..16 of the header of a file of at least one record.
uint16_t FontHeaderWord(const std::vector<uint8_t>& file, int word);

// Whether the exclusive-or of header words 1..15 is 0.
bool FontHeaderChecks(const std::vector<uint8_t>& file);

// The title of a whole file without its trailing blanks, and its glyphs.
std::string FontFileTitle(const std::vector<uint8_t>& file);
void FontFileGlyphs(const std::vector<uint8_t>& file, GlyphTable& glyphs);

}  // namespace fonts
