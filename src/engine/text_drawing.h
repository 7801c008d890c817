// Texts of the bitmap fonts drawn into the drawing area a character at a time (fonts::DrawGlyph,
// by exclusive-or) and handed to the recorder. The player and the charts draw their text here.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The modes of DrawText.
constexpr int16_t kCurrentFontText = 0;  // the current font at the current text size
constexpr int16_t kDefaultFontText = 1;  // the default font at 1 x 1: the program's small text

// The text from (x, y) on, one character after the other while x lies in the drawing area, and
// hands it to the recorder as a text item. mode kDefaultFontText draws with the default font and
// leaves DefaultFontWidth, the advance it used, in mode; kCurrentFontText leaves mode as it was.
void DrawText(const std::string& text, int16_t x, int16_t y, int16_t colour, int16_t& mode);

}  // namespace engine
