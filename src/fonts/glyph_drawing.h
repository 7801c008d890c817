// One character of the bitmap fonts drawn into the drawing area. It is put by exclusive-or, so
// drawing it again at the same place removes it: the text tool takes typed characters back that
// way.
#pragma once

#include <cstdint>

namespace fonts {

// Character code (0..255) with its top-left pixel at (x, y), in the font of the moment (the
// default font while DefaultFontActive is 1) magnified by the text scales. The character is cut
// at the drawing area's right edge a whole font column at a time and at its bottom edge a pixel
// row at a time; nothing is drawn for a code outside 0..255, a corner outside the drawing area or
// a font size outside 1..16.
void DrawGlyph(int16_t code, int16_t x, int16_t y, int16_t colour);

}  // namespace fonts
