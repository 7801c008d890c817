#include "fonts/font_format.h"

namespace fonts {

namespace {

void PutWord(std::vector<uint8_t>& bytes, uint16_t word) {
  bytes.push_back(static_cast<uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<uint8_t>(word >> 8));
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

uint16_t GlyphRowWord(const std::array<bool, 16>& pixels) {
  uint16_t word = 0;
  for (int column = 0; column < 16; ++column) {
    if (!pixels[static_cast<size_t>(column)]) continue;
    // The left eight pixels sit in the low byte, the first of the two on the disk.
    const int bit = column < 8 ? 7 - column : 15 - (column - 8);
    word = static_cast<uint16_t>(word | 1u << bit);
  }
  return word;
}

bool GlyphPixel(uint16_t rowWord, int column) {
  if (column < 0 || column > 15) return false;
  const int bit = column < 8 ? 7 - column : 15 - (column - 8);
  return (rowWord >> bit & 1u) != 0;
}

std::vector<uint8_t> EncodeFontFile(int16_t width, int16_t height, const std::string& title,
                                    const GlyphTable& glyphs) {
  std::array<uint16_t, 16> header{};
  header[0] = 16;
  header[1] = 16;
  header[2] = static_cast<uint16_t>(width);
  header[3] = static_cast<uint16_t>(height);
  for (size_t k = 0; k < 14; ++k) header[14] = static_cast<uint16_t>(header[14] ^ header[k]);
  header[15] = static_cast<uint16_t>(kFontFileVersion);

  std::vector<uint8_t> bytes;
  bytes.reserve(kFontFileSize);
  for (uint16_t word : header) PutWord(bytes, word);
  for (size_t i = 0; i < kFontTitleSize; ++i) {
    bytes.push_back(i < title.size() ? static_cast<uint8_t>(title[i]) : uint8_t{' '});
  }
  for (uint16_t word : glyphs) PutWord(bytes, word);
  return bytes;
}

uint16_t FontHeaderWord(const std::vector<uint8_t>& file, int word) {
  return WordAt(file, 2 * static_cast<size_t>(word - 1));
}

bool FontHeaderChecks(const std::vector<uint8_t>& file) {
  uint16_t sum = 0;
  for (int word = 1; word <= 15; ++word)
    sum = static_cast<uint16_t>(sum ^ FontHeaderWord(file, word));
  return sum == 0;
}

std::string FontFileTitle(const std::vector<uint8_t>& file) {
  std::string title(file.begin() + kFontRecordSize, file.begin() + 2 * kFontRecordSize);
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

void FontFileGlyphs(const std::vector<uint8_t>& file, GlyphTable& glyphs) {
  for (size_t k = 0; k < glyphs.size(); ++k) glyphs[k] = WordAt(file, 2 * kFontRecordSize + 2 * k);
}

}  // namespace fonts
