// The graphics pointer as the event service draws it: by exclusive-or, so that drawing the same
// image again at the same place removes it and nothing under it needs saving.
//
// The images come from glyphs 1 to 9 of the default font, each row a 16-bit mask, with every
// plane of a row set so that the image inverts all the colour bits it covers. Shapes 1 to 8 and
// the corner of their image that sits on the pointer:
//   1 glyph 1 at (x, y)        2 glyph 2 at (x-15, y)     3 glyph 3 at (x, y-15)
//   4 glyph 4 at (x-15, y-15)  5 glyph 5 at (x-7, y-7)    6 glyph 6 at (x, y), CellHeight rows
//   7 glyph 8 at (x-7, y-7)    8 glyph 9 at (x-8, y-15)
// Glyph 7 becomes the 16 x 12 marker image of the side panels.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video/graphics.h"

namespace toolkit {

// The shape of the text cursor: the bar of one cell, CellHeight rows high.
constexpr int16_t kTextCursorShape = 6;

struct PointerState {
  int16_t ShapeDrawn = 0;  // 0: no pointer on the screen
  int16_t DrawnX = 0;      // where the image of the drawn shape was put
  int16_t DrawnY = 0;
  std::array<platform::PlanarImage, 10> Images;  // images 1..9, from glyphs 1..9 (0 unused)
};

extern PointerState Pointer;
void ResetPointer();

// Builds the nine images from the default font for the screen's PlaneCount and CellHeight.
// Whether a pixel of a glyph of the default font is set: the pointer shapes are glyphs 1 to 9
// of it. The fonts sit above and set this at start-up.
extern bool (*DefaultGlyphPixelHook)(int glyph, int row, int column);

void BuildPointerImages();

// The image of a shape (1..8), and where it goes for a pointer at (x, y).
const platform::PlanarImage& ShapeImage(int16_t shape);
void ShapeCorner(int16_t shape, int16_t x, int16_t y, int16_t& left, int16_t& top);

// Draws the pointer at (x, y) in the shape the place calls for: AreaCursorShape inside the
// drawing area (above its last 16 rows), otherwise an arrow that keeps its image on the screen
// near the right and bottom edges. A pointer still drawn is removed first.
void ShowPointer(int16_t x, int16_t y);

// Removes the pointer from the screen; does nothing when none is drawn.
void HidePointer();

// The busy sign (shape 7) in the middle of the screen, for the time of a file operation; the
// pointer's shape for the drawing area is kept as it was.
void ShowBusyPointer();

}  // namespace toolkit
