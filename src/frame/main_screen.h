// The main screen of the drawing program: the menu bar, the option row, the side panels and the
// frame of the drawing area; and the texts of row 1 that the main loop redraws.
#pragma once

#include <cstdint>

namespace frame {

// Builds the whole main screen into the page being drawn (0, or 1 for the copy on the EGA
// screen); page 0 also shows the highlight of the selected item.
void DrawMainScreen(int16_t page);

// Row 1 for an item without an option row: the version text centred on column 40.
void ShowVersionRow();

// Row 1 while recording in items 1, 2, 4, 8 and 11: the labels of the coordinate read-out.
void ShowRecordingRow();

// Row 1 of an item with files (7, 9, 12, 14, 16): its texts and the current file name.
void ShowOptionRow(int16_t item);

// Row 1 of item 6 with the chosen field highlighted.
void ShowAreaOptionRow();

// Item 12's play on the screen paints everything outside the drawing area in colour 0 first.
void ClearOutsideArea();

}  // namespace frame
