// The picture file layout ("MSP"): 512-byte records, a header of 16 little-endian words (the
// bitmap key, the size, the checksum, the planes, the screen mode and the program version), then
// for each row from the top and each plane the row's words, every bit inverted (a 0 bit is a
// drawn pixel), the last record filled up with zero bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/graphics.h"

namespace output {

constexpr int kPictureRecordSize = 512;

// The file for a whole image with all its planes. areaWidth and areaHeight are the drawing
// area's extents (AreaRight - AreaLeft, AreaBottom - AreaTop), videoMode the screen's BIOS mode.
std::vector<uint8_t> EncodePictureFile(const platform::PlanarImage& image, int16_t areaWidth,
                                       int16_t areaHeight, int16_t videoMode);

}  // namespace output
