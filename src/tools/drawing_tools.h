// The interactive tools of the main menu that draw with the side panels' choices: the rectangle,
// the freehand brush, the ellipse by three points, the eraser and the straight line. Each tool
// is called with the event that started it, draws, and returns when its action is finished;
// coordinates are screen pixels, and a tool may move the pointer by changing them. Shapes drawn
// through the screen drawing operations record themselves; brush strokes (but brush 20) and the
// eraser change only the screen.
#pragma once

#include <cstdint>

namespace tools {

// The pen of a brush: a row of Size strokes offset by (StepX, StepY) each, a filled square of
// Size + 1 pixels at every new position, or a thin recorded line from point to point.
struct BrushPen {
  enum Kind : int16_t { Strokes, Square, Line };
  Kind kind = Strokes;
  int16_t Size = 0;
  int16_t StepX = 0;
  int16_t StepY = 0;
};

// Brushes 1..20; another number is taken as brush 1.
BrushPen PenOfBrush(int16_t brush);

// Drags a rubber band from (x, y) and draws the rectangle: filled with BoxFillChoice 2, else
// LineWidth nested outlines growing inwards. The pointer ends on the corner where the drag ended.
void RectangleTool(int16_t& x, int16_t& y);

// Strokes with the current brush while the button stays down (or until Enter).
void BrushTool(int16_t& x, int16_t& y);

// The ellipse centred at (x1, y1) through the other two points, or the circle through (x3, y3)
// when a point is given twice; LineWidth concentric ellipses shrinking inwards.
void EllipseTool(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, int16_t& x3, int16_t& y3);

// Erases under a box of 4 x 1 cells while the button stays down; the box's last place is kept.
// A click on item 5's own menu label clears the whole drawing area.
void EraserTool(int16_t& x, int16_t& y);

// Drags a rubber band from (x, y) and draws the line from there to where the drag ended,
// thickened to LineWidth by parallel lines. The pointer ends on the end point.
void LineTool(int16_t& x, int16_t& y);

}  // namespace tools
