// The block operations of main-menu item 6 on the picture on the screen: copy or move a dragged
// rectangle, edit a 32 x 32 block pixel by pixel in a magnified view, turn a rectangle upside
// down. They change only the screen; nothing is recorded in the drawing script. Copy, move and
// flip hold the rectangle in the picture buffers (saved-area slot 2) and release them before
// they return, so no undo snapshot survives them.
#pragma once

#include <cstdint>

namespace tools {

// The area click (x, y) with OptionField choosing the operation: 1 copy, 2 move, 3 the
// magnifier, 4 turn upside down; another field does nothing. The pointer may move: on return
// (x, y) is where it was left.
void AreaTool(int16_t& x, int16_t& y);

// The 32 x 32 block around (x, y) shown magnified in a window; a stroke over the grid paints its
// pixels in CurrentColour, or in BackColour when it starts on a coloured pixel. OK writes the
// block back to the screen, Cancel leaves the screen as it was.
void MagnifierEditor(int16_t& x, int16_t& y);

// Turns the picture buffers' rectangle of height rows and width pixels upside down, the upper
// buffer's 240 rows and the lower buffer's counted as one sequence. Whole pixel rows change
// places with their planes kept in order, so every pixel keeps its colour.
void FlipArea(int16_t height, int16_t width);

}  // namespace tools
