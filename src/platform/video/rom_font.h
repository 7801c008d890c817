// The adapter's character ROM: the 256 characters of code page 437 in the three cell sizes the
// BIOS uses, 8 x 8 (CGA modes and mode 14), 8 x 14 (mode 16) and 8 x 16 (VGA modes and text).
// The bytes are generated at build time from the glyph sources in romfont/.
#pragma once

#include <cstdint>

namespace platform {

// The glyph of a character: cellHeight bytes, one per pixel row from the top, bit 7 the
// leftmost pixel. Null for a cell height other than 8, 14 or 16.
const uint8_t* RomGlyph(int cellHeight, uint8_t code);

// The ROM's bytes, glyph after glyph in code order.
extern const uint8_t kRomGlyphs8[256 * 8];
extern const uint8_t kRomGlyphs14[256 * 14];
extern const uint8_t kRomGlyphs16[256 * 16];

}  // namespace platform
