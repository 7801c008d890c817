#include "fonts/glyph_drawing.h"

#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "platform/video/graphics.h"
#include "state/program_state.h"
#include "toolkit/pointer.h"

namespace fonts {

namespace {

using state::Config;

bool InFontRange(int16_t size) { return size >= 1 && size <= kGlyphRows; }

}  // namespace

void DrawGlyph(int16_t code, int16_t x, int16_t y, int16_t colour) {
  if (code < 0 || code > 255) return;
  if (x < Config.AreaLeft || x > Config.AreaRight || y < Config.AreaTop || y > Config.AreaBottom) {
    return;
  }
  if (!InFontRange(Fonts.FontWidth) || !InFontRange(Fonts.FontHeight)) return;
  const int scaleX = Fonts.TextScaleX;
  const int scaleY = Fonts.TextScaleY;
  if (scaleX < 1 || scaleY < 1) return;  // no size that SetTextSize gives

  int rows = scaleY * Fonts.FontHeight;
  if (y + rows - 1 > Config.AreaBottom) rows = Config.AreaBottom - y + 1;
  int columns = Fonts.FontWidth;
  while (columns > 0 && x + scaleX * columns - 1 > Config.AreaRight) --columns;
  if (columns == 0) return;

  // Each font column becomes scaleX pixel columns and each font row scaleY pixel rows; the
  // colour's bits choose the planes that get the pixels.
  const GlyphTable& glyphs = Fonts.DefaultFontActive == 1 ? Fonts.DefaultGlyphs : Fonts.FontGlyphs;
  toolkit::HidePointer();
  platform::PutGlyph(x, y, &glyphs[static_cast<size_t>(kGlyphRows * code)], rows, scaleY, columns,
                     scaleX, colour, Config.PlaneCount);
}

}  // namespace fonts
