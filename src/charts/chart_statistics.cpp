/*
 * Fills the drawing area with a table of six figures for each series: minimum, maximum, sum, mean,
 * variance and standard deviation. ShowChartStatistics refuses an empty table, sets the viewport
 * to the area and clears it, then has the texts drawn before the rules and puts a viewport back.
 * The figures are computed afresh from the shared ChartTable at each call, one series at a time,
 * and nothing is stored there. Texts and rules are placed separately from the same cell rows, so a
 * change to the row positions must be made in both.
 */
#include "charts/chart_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/basic_numbers.h"
#include "charts/chart_table.h"
#include "engine/screen_drawing.h"
#include "engine/text_drawing.h"
#include "platform/video/graphics.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"

namespace charts {

namespace {

using state::Config;

constexpr int kHeadingText = 72;
constexpr int kFirstColumnHead = 73;  // 73..78, one per figure
constexpr int kSeriesCountText = 79;
constexpr int kRowCountText = 80;
constexpr int kFigures = 6;

void Write(const std::string& text, double x, double y, int16_t colour, int16_t mode) {
  engine::DrawText(text, base::Cint(x), base::Cint(y), colour, mode);
}

// Centred on column 40 in the current font; a text too wide for that starts at column 9.
void WriteCentredLine(const std::string& text, double y, int16_t colour, int16_t characterWidth) {
  // Half the text width is taken off the middle: with cells and characters 8 pixels wide, 20
  // characters start at 320 - 80 = 240. The test below catches a start left of the area.
  double x = 40.0 * Config.CellWidth - static_cast<double>(text.size()) * characterWidth / 2;
  if (x < Config.AreaLeft) x = 9.0 * Config.CellWidth;
  Write(text, x, y, colour, engine::kCurrentFontText);
}

// The order fixes the columns: the figure at index k stands under heading text kFirstColumnHead +
// k.
std::array<double, kFigures> Figures(const SeriesStatistics& s) {
  return {s.minimum, s.maximum, s.sum, s.mean, s.variance, s.deviation};
}

void DrawFigures(int16_t seriesCount, int16_t characterWidth) {
  const ChartTableState& t = ChartTable;
  const double cw = Config.CellWidth, ch = Config.CellHeight;
  // Small text sits in the middle of a cell row.
  const int lift = (Config.CellHeight - 6) / 2;
  WriteCentredLine(t.ChartTitle, 2.5 * ch, Config.MessageColour, characterWidth);
  WriteCentredLine(state::DialogueText(kHeadingText), 7 * ch, Config.CurrentColour, characterWidth);
  for (int k = 0; k < kFigures; ++k) {
    // Here k starts at 0 and in the figures below at 1, so 18 + 9k and 9k + 9 name the same
    // columns: 18, 27 and on to 63.
    Write(state::DialogueText(kFirstColumnHead + k), (18 + 9 * k) * cw, 11 * ch + lift,
          Config.MessageColour, engine::kDefaultFontText);
  }
  // Two rows below the lower edge of the table, so the count lines move down as series are added.
  Write(state::DialogueText(kSeriesCountText) + base::NumberText(t.SeriesCount), 29 * cw,
        (seriesCount + 14) * ch, Config.MessageColour, engine::kDefaultFontText);
  Write(state::DialogueText(kRowCountText) + base::NumberText(t.RowCount), 29 * cw,
        (seriesCount + 15) * ch, Config.MessageColour, engine::kDefaultFontText);
  for (int16_t s = 1; s <= seriesCount; ++s) {
    const double y = (11 + s) * ch + lift;
    Write(t.SeriesName[static_cast<size_t>(s)], 10 * cw, y, Config.CurrentColour,
          engine::kDefaultFontText);
    const std::array<double, kFigures> figures = Figures(MeasureSeries(s));
    for (int k = 1; k <= kFigures; ++k) {
      Write(toolkit::FormatReal(static_cast<float>(figures[static_cast<size_t>(k - 1)]), 10),
            (9 * k + 9) * cw, y, Config.CurrentColour, engine::kDefaultFontText);
    }
  }
}

// The heading takes row 11 and series s row 11 + s. Three series give an outline from row 11 to 15
// with rules at 12, 13 and 14, the first of them under the heading.
void RuleTable(int16_t seriesCount) {
  const double cw = Config.CellWidth, ch = Config.CellHeight;
  const double left = Config.AreaLeft + cw / 2, right = Config.AreaRight - cw / 2;
  const double top = 11 * ch, bottom = (seriesCount + 12) * ch;
  const int16_t colour = Config.ShadeColour1;
  engine::DrawRectangle(base::Cint(left), base::Cint(top), base::Cint(right), base::Cint(bottom),
                        engine::kRectangleOutline, 1, colour);
  for (int16_t s = 1; s <= seriesCount; ++s) {
    const int16_t y = base::Cint((11 + s) * ch);
    engine::DrawRectangle(base::Cint(left), y, base::Cint(right), y, engine::kRectangleLine, 5,
                          colour);
  }
  for (int k = 1; k <= kFigures; ++k) {
    const int16_t x = base::Cint(left + 9 * k * cw);
    engine::DrawRectangle(x, base::Cint(top), x, base::Cint(bottom), engine::kRectangleLine, 5,
                          colour);
  }
}

}  // namespace

// Measures all rows of the table, regardless of the first and last row chosen for drawing. With no
// rows or a series number out of range it returns the structure as initialised.
SeriesStatistics MeasureSeries(int16_t series) {
  const ChartTableState& t = ChartTable;
  SeriesStatistics s;
  const int16_t rows = t.RowCount;
  if (rows < 1 || series < 1 || series > kMostSeries) return s;
  const auto value = [&](int16_t row) {
    return static_cast<double>(t.ChartValue[static_cast<size_t>(row)][static_cast<size_t>(series)]);
  };
  // Starting from the first value instead of 0 keeps a series of only positive or only negative
  // values from getting a false extreme.
  s.minimum = s.maximum = value(1);
  double squares = 0;
  for (int16_t r = 1; r <= rows && r <= kMostRows; ++r) {
    const double v = value(r);
    s.minimum = std::min(s.minimum, v);
    s.maximum = std::max(s.maximum, v);
    s.sum += v;
    squares += v * v;
  }
  const double n = rows;
  s.mean = s.sum / n;
  // The variance over n, not n - 1, from the two sums in a single pass: 1, 2, 3 give (3 * 14 - 36)
  // / 9 = 0.667.
  s.variance = (n * squares - s.sum * s.sum) / (n * n);
  // Rounding can bring the variance of nearly equal values just below zero, where the root would
  // not be a number.
  s.deviation = s.variance < 0 ? 0 : std::sqrt(s.variance);
  return s;
}

void ShowChartStatistics(int16_t characterWidth) {
  const ChartTableState& t = ChartTable;
  if (t.SeriesCount == 0 || t.RowCount == 0) {
    toolkit::MessageBox("", state::kNoStatisticsData);
    return;
  }
  // Names of series past the last one in use would stand on the count lines under the table.
  const int16_t seriesCount = std::min<int16_t>(t.SeriesCount, kMostSeries);
  toolkit::HidePointer();
  const platform::GraphicsState& g = platform::Graphics;
  // Copied as numbers because g refers to the live graphics state, which is expected to change
  // with the viewport set next.
  const int left = g.viewLeft, top = g.viewTop, right = g.viewRight, bottom = g.viewBottom;
  platform::SetViewport(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom);
  platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
  DrawFigures(seriesCount, characterWidth);
  RuleTable(seriesCount);
  // Only a rectangle with its edges in order is handed back; otherwise four times -1 is passed.
  if (left <= right && top <= bottom) {
    platform::SetViewport(left, top, right, bottom);
  } else {
    platform::SetViewport(-1, -1, -1, -1);
  }
}

}  // namespace charts
