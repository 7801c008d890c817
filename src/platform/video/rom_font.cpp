#include "platform/video/rom_font.h"

namespace platform {

const uint8_t* RomGlyph(int cellHeight, uint8_t code) {
  switch (cellHeight) {
    case 8: return kRomGlyphs8 + code * 8;
    case 14: return kRomGlyphs14 + code * 14;
    case 16: return kRomGlyphs16 + code * 16;
    default: return nullptr;
  }
}

}  // namespace platform
