// Characters of the bitmap fonts drawn into the drawing area. They are put by exclusive-or, so
// drawing the same text again at the same place removes it: the text tool takes typed characters
// back that way. The player, the charts and the text tool all draw their text through here.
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
