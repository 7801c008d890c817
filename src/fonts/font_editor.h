// The font editor: the glyphs, the width, the height and the title of the current font, changed
// in a window one character at a time on a grid of one box per pixel.
//
// Window layout (cells): the grid from column 12, row 6 (one cell wide and 0.4 of a cell high a
// box, a pixel apart); beside it the fields of the character code, the height, the width and the
// key that chooses a character, the buttons for the previous and the next character and the
// character at its real size; the title under the grid. The font is only changed in memory:
// saving it is the text item's own field.
#pragma once

#include <cstdint>
#include <string>

namespace fonts {

// Dialogue texts of the editor: its caption, the field labels and the two buttons.
constexpr int16_t kFontEditorCaptionText = 129;
constexpr int16_t kFontEditorCodeText = 130;
constexpr int16_t kFontEditorHeightText = 131;
constexpr int16_t kFontEditorWidthText = 132;
constexpr int16_t kFontEditorKeyText = 133;
constexpr int16_t kFontEditorTitleText = 134;
constexpr int16_t kFontEditorPreviousText = 135;
constexpr int16_t kFontEditorNextText = 136;

// Edits the current font, starting at character 65, at scale 1 x 1. OK keeps the changes and the
// title; Cancel (or Esc) puts back the glyphs, width, height and title as they were. Either way
// the scales are restored and characterWidth is TextScaleX x FontWidth.
void FontEditor(std::string& title, int16_t& characterWidth);

}  // namespace fonts
