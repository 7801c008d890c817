// The drawing operations of the tools and the player on the screen: quarter arcs, ellipses, pie
// sectors, the rectangle variants and the area fill. Points are absolute screen pixels; the
// caller sets the viewport. Each operation reports itself to the recorder with its action code,
// which writes a script line while recording is on.
#pragma once

#include <cstdint>

namespace engine {

// The variants of DrawRectangle.
enum RectangleVariant : int16_t {
  kRectangleLine = 0,     // a line between the corners, styled
  kRectangleOutline = 1,  // styled
  kRectangleFilled = 2,
  kRectangleErased = 3,  // filled in colour 0
};

// A quarter of the axis-parallel ellipse centred at (x1, y2), from (x2, y2) to (x1, y1), in 30
// solid pieces.
void DrawQuarterArc(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

// An ellipse of 4 x 30 solid pieces. ry 0 draws a circle corrected by AspectRatio; rx 0 a
// vertical line of 2 x ry.
void DrawEllipse(int16_t cx, int16_t cy, int16_t rx, int16_t ry, int16_t colour);

// A pie sector from start over sweep whole degrees (counter-clockwise, vertical radius corrected
// by AspectRatio), filled with the pattern in FillMode when the sweep is positive and the
// pattern not 0. The rim points are worked out in ArgX1..ArgY2.
void DrawPie(int16_t cx, int16_t cy, int16_t r, int16_t start, int16_t sweep, int16_t pattern,
             int16_t colour);

// A line, an outline, a filled or an erased rectangle, by variant; style indexes LineStyles.
void DrawRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t variant, int16_t style,
                   int16_t colour);

// Fills from the seed up to the border colour: FillMode 2 with colour pattern - 1, the pattern
// first brought into the screen's colours; otherwise with tile pattern (0 counts as 16) of the
// grey (FillMode 3) or hatch tiles. pattern comes back as it was used.
void PaintArea(int16_t x, int16_t y, int16_t& pattern, int16_t border);

}  // namespace engine
