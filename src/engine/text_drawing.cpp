/*
 * Draws a string glyph by glyph in the current font or, for the length of one call, in the default
 * font at 1 x 1, then passes the whole string to the recorder, even when drawing stopped at the
 * right edge.
 */
#include "engine/text_drawing.h"

#include "engine/command_recorder.h"
#include "fonts/font_files.h"
#include "fonts/glyph_drawing.h"
#include "state/program_state.h"

namespace engine {

namespace {

using fonts::Fonts;
using state::Config;

}  // namespace

void DrawText(const std::string& text, int16_t x, int16_t y, int16_t colour, int16_t& mode) {
  const bool defaultFont = mode == kDefaultFontText;
  const int16_t savedWidth = Fonts.FontWidth;
  const int16_t savedHeight = Fonts.FontHeight;
  const int16_t savedScaleX = Fonts.TextScaleX;
  const int16_t savedScaleY = Fonts.TextScaleY;
  if (defaultFont) {
    Fonts.FontWidth = Fonts.DefaultFontWidth;
    Fonts.FontHeight = Fonts.DefaultFontHeight;
    Fonts.TextScaleX = 1;
    Fonts.TextScaleY = 1;
    Fonts.DefaultFontActive = 1;
  }
  // With a font 8 wide at scale 2 and x = 100, the glyphs start at 100, 116 and 132.
  int at = x;
  for (const char character : text) {
    if (at > Config.AreaRight) break;
    fonts::DrawGlyph(static_cast<unsigned char>(character), static_cast<int16_t>(at), y, colour);
    at += Fonts.TextScaleX * Fonts.FontWidth;
  }
  // A text item: the size and the default-font flag ride in the second point.
  RecordCommand(kRecordText, x, y, Fonts.TextScaleY, Fonts.DefaultFontActive, 0, colour, text);
  // The restore has to follow RecordCommand, which reads the scale and the default-font flag still
  // in force for this text.
  if (defaultFont) {
    Fonts.FontWidth = savedWidth;
    Fonts.FontHeight = savedHeight;
    Fonts.TextScaleX = savedScaleX;
    Fonts.TextScaleY = savedScaleY;
    Fonts.DefaultFontActive = 0;
    mode = Fonts.DefaultFontWidth;
  }
}

}  // namespace engine
