#include "output/picture_file.h"

#include <gtest/gtest.h>

namespace output {
namespace {

uint16_t Word(const std::vector<uint8_t>& bytes, size_t index) {
  return static_cast<uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

TEST(PictureFile, HeaderDataAndFillFollowTheLayout) {
  // 20 x 2 pixels, two planes: colour 3 at (0, 0), colour 1 at (19, 1).
  platform::PlanarImage image = platform::PlanarImage::Blank(20, 2, 2);
  image.SetPixelColour(0, 0, 3);
  image.SetPixelColour(19, 1, 1);
  const std::vector<uint8_t> file = EncodePictureFile(image, 535, 445, 16);
  ASSERT_EQ(file.size(), 512u);
  const uint16_t expected[16] = {0x6144, 0x4D6E, 20, 2, 535, 445, 535, 445,
                                 1920,   720,    0,  0, 0,   2,   16,  320};
  uint16_t check = 0;
  for (size_t w = 0; w < 16; ++w) {
    if (w != 12) {
      EXPECT_EQ(Word(file, w), expected[w]) << w;
    }
    if (w < 13) check ^= Word(file, w);
  }
  EXPECT_EQ(check, 0);  // the checksum makes words 1 to 13 cancel out
  // Row 0: plane 0 then plane 1, two words each, inverted: the first pixel drawn in both.
  const uint8_t rows[] = {0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xEF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (size_t i = 0; i < sizeof rows; ++i) EXPECT_EQ(file[32 + i], rows[i]) << i;
  for (size_t i = 32 + sizeof rows; i < file.size(); ++i) ASSERT_EQ(file[i], 0) << i;
}

TEST(PictureFile, ThePlainFormHasOnePlaneInRowsOfBytes) {
  // 20 x 2 pixels, two planes: colour 3 at (0, 0), colour 2 at (9, 0), colour 1 at (19, 1).
  platform::PlanarImage image = platform::PlanarImage::Blank(20, 2, 2);
  image.SetPixelColour(0, 0, 3);
  image.SetPixelColour(9, 0, 2);
  image.SetPixelColour(19, 1, 1);
  const std::vector<uint8_t> file = EncodePlainPictureFile(image, 535, 445);
  ASSERT_EQ(file.size(), 32u + 2 * 3);  // no fill to a whole record
  const uint16_t expected[16] = {0x6144, 0x4D6E, 20, 2, 535, 445, 535, 445,
                                 1920,   720,    0,  0, 0,   0,   0,   0};
  uint16_t check = 0;
  for (size_t w = 0; w < 16; ++w) {
    if (w != 12) {
      EXPECT_EQ(Word(file, w), expected[w]) << w;
    }
    if (w < 13) check ^= Word(file, w);
  }
  EXPECT_EQ(check, 0);
  // Three bytes a row, inverted; every colour but 0 drawn, the bits beyond the width background.
  const uint8_t rows[] = {0x7F, 0xBF, 0xFF, 0xFF, 0xFF, 0xEF};
  for (size_t i = 0; i < sizeof rows; ++i) EXPECT_EQ(file[32 + i], rows[i]) << i;
}

TEST(PictureFile, ALargePictureRunsOnOverRecords) {
  const platform::PlanarImage image = platform::PlanarImage::Blank(536, 446, 4);
  const std::vector<uint8_t> file = EncodePictureFile(image, 535, 445, 18);
  const size_t used = 32 + 34 * 2 * 4 * 446;
  ASSERT_EQ(file.size(), (used + 511) / 512 * 512);
  EXPECT_EQ(file[used - 1], 0xFF);  // blank pixels are set bits in the file
  // The picture fills its last record exactly here; what would pad a record is zeros.
  for (size_t at = used; at < file.size(); ++at) EXPECT_EQ(file[at], 0) << at;
}

}  // namespace
}  // namespace output
