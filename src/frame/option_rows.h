// The option rows of the main menu's items with files: where a click on row 1 chooses a field
// and which cells show the chosen field.
#pragma once

#include <cstdint>

namespace frame {

// Whether the item draws an option row of its own (items 6, 7, 9, 12, 14 and 16).
bool HasOptionRow(int16_t item);

// Whether the item draws into the picture (items 1..5, 8, 11 and 14): while one is active the undo
// snapshot of the drawing area is held.
bool IsDrawingItem(int16_t item);

// The field a click at pixel column x on row 1 chooses in item 7, 9, 12, 14 or 16, by the
// item's bounds in units of cellWidth; 0 where a click chooses nothing.
int16_t OptionFieldAt(int16_t item, int16_t x, int16_t cellWidth);

// The number of fields of the item's option row.
int16_t OptionFieldCount(int16_t item);

// The cell columns highlighted for a chosen field; false for a field that shows no highlight.
bool OptionFieldCells(int16_t item, int16_t field, int16_t& left, int16_t& right);

}  // namespace frame
