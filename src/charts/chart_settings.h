// The chart settings window: the chart kind and fill pattern of each series, the layout, the
// legend place, the grid and the three-dimensional bars, the row labels, and a second window for
// the rows drawn and the value scale. The values change in place and are used at the next chart
// drawing; nothing is redrawn.
#pragma once

namespace charts {

// Message 9 for an empty table. OK keeps every change; Cancel puts back only the series kinds
// and the layout (the other changes stay). A table whose series in use have no kind starts with
// lines for all of them.
void ChartSettingsDialog();

}  // namespace charts
