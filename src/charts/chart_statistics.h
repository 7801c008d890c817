// The statistics of the chart table drawn into the drawing area: minimum, maximum, sum, mean,
// variance and standard deviation of each series in use, in a ruled table. Everything is drawn
// with the drawing engine's text and rectangle operations, so it is recorded while recording is
// on; it stays on the screen until the drawing area is redrawn.
#pragma once

#include <cstdint>

namespace charts {

// The six figures of one series over rows 1..RowCount, empty cells counting as 0; worked out
// in double precision. The variance is (N Q - S^2) / N^2; a negative one (rounding) gives a
// standard deviation of 0.
struct SeriesStatistics {
  double minimum = 0, maximum = 0, sum = 0, mean = 0, variance = 0, deviation = 0;
};
SeriesStatistics MeasureSeries(int16_t series);

// Message 30 for an empty table. characterWidth is the advance of the current text size, for
// centring the title and the heading.
void ShowChartStatistics(int16_t characterWidth);

}  // namespace charts
