// Charts of the chart table drawn into the drawing area: one chart kind per series, several
// kinds overlaid in one plot with a value axis, grid, title and legend, or a pie. Everything is
// drawn with the drawing engine's operations (lines, boxes, fills, pie sectors, text), so a
// chart is recorded into the drawing while recording is on.
#pragma once

#include <cstdint>

namespace charts {

// The chart kinds a series can have (its SeriesKind as text); 0 or empty is not drawn.
enum ChartKind : int16_t {
  kMarkers = 1,         // one symbol per row
  kLines = 2,           // lines joining the rows
  kBars = 3,            // vertical bars side by side
  kStackedBars = 4,     // vertical bars stacked per row
  kPercentBars = 5,     // stacked per row and scaled to 100 %
  kHorizontalBars = 6,  // side by side
  kStackedAreas = 7,
  kPie = 8,  // of one series over the rows
};

// Draws the chart. kind and layout -1 both use the settings; otherwise they replace them and
// stay: every series in use gets the kind, the layout is set, with three-dimensional bars and
// the legend at the right. result 0, or the message shown: 10 for an empty table, 42 for a value
// range of 0 (the screen is then left as it was). characterWidth is the advance of the current
// text size, for the title.
void DrawChart(int16_t kind, int16_t layout, int16_t characterWidth, int16_t& result);

// Fills the inside of a box outlined in the border colour with pattern + 1 from its centre;
// nothing for a box of no width or height.
void FillBarInterior(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t pattern,
                     int16_t border);

}  // namespace charts
