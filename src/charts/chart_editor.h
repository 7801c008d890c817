// The chart table editor: a full-screen grid on the text screen in which the title, the eight
// series names and the values are typed.
//
// Screen rows: 4 the title, 5 the series names, 7..23 seventeen table rows; series s starts at
// column 9s - 2. The extent is the highest table row that may hold data: it starts at the table's
// RowCount (at least 1) and grows as the cursor goes further down. Cut and paste of a series
// (F10, F9) and of a row (Shift+Del, Shift+Ins) work within it. Row moves change only the
// values: the row labels stay with their row numbers.
#pragma once

namespace charts {

// The whole editor from the main menu: the drawing area is kept in saved-area slot 2 while the
// text screen shows the grid; at the end the user keeps the edits or throws every one away (Esc
// or the letter of dialogue text 199). The table is measured afterwards, the automatic rows and
// scale limits follow it, and the graphics screen comes back with the drawing area as it was.
void EditChartTable();

// The grid alone, on the text screen in force: the heading, the names and the first page are
// drawn, the cursor starts on table row 1 at series 1, and the keys are handled until Esc. The
// screen stays as it was left; the table is not measured.
void EditChartGrid();

}  // namespace charts
