#include "output/picture_file.h"

#include <array>
#include <cstddef>

namespace output {

namespace {

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t word) {
  bytes[at] = static_cast<uint8_t>(word & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace

std::vector<uint8_t> EncodePictureFile(const platform::PlanarImage& image, int16_t areaWidth,
                                       int16_t areaHeight, int16_t videoMode) {
  std::array<uint16_t, 16> header{};
  header[0] = 0x6144;
  header[1] = 0x4D6E;
  header[2] = static_cast<uint16_t>(image.width);
  header[3] = static_cast<uint16_t>(image.height);
  header[4] = header[6] = static_cast<uint16_t>(areaWidth);
  header[5] = header[7] = static_cast<uint16_t>(areaHeight);
  header[8] = 1920;
  header[9] = 720;
  for (int w = 0; w < 12; ++w) header[12] ^= header[static_cast<size_t>(w)];
  header[13] = static_cast<uint16_t>(image.planes);
  header[14] = static_cast<uint16_t>(videoMode);
  header[15] = 320;

  const size_t rowBytes = static_cast<size_t>(image.BytesPerPlaneRow());
  const size_t data = rowBytes * static_cast<size_t>(image.planes) * static_cast<size_t>(image.height);
  const size_t used = 32 + data;
  const size_t records = (used + kPictureRecordSize - 1) / kPictureRecordSize;
  std::vector<uint8_t> bytes(records * kPictureRecordSize, 0);
  for (size_t w = 0; w < header.size(); ++w) PutWord(bytes, 2 * w, header[w]);
  size_t at = 32;
  for (int y = 0; y < image.height; ++y) {
    for (int p = 0; p < image.planes; ++p) {
      const uint8_t* row = image.PlaneRow(y, p);
      for (size_t b = 0; b < rowBytes; ++b) bytes[at++] = static_cast<uint8_t>(~row[b]);
    }
  }
  return bytes;
}

}  // namespace output
