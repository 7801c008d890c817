// The value axis, the grid, the value and category labels and the legend of a chart. Labels and
// the legend are drawn only when the chart has the whole drawing area (layout 5).
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/basic_numbers.h"
#include "charts/chart_drawing.h"
#include "charts/chart_plot.h"
#include "engine/screen_drawing.h"
#include "engine/text_drawing.h"
#include "state/program_state.h"
#include "toolkit/number_fields.h"

namespace charts::plot {

namespace {

using state::Config;

constexpr int16_t kSolid = 1;
constexpr int16_t kDotted = 2;    // the grid's line style
constexpr int16_t kFineDots = 5;  // every other pixel: a fill passes between the dots
constexpr int16_t kTickLength = 3;
constexpr int16_t kValueDigits = 7;
constexpr int kPlainDecades = 7;  // powers of ten written out in full below 10^7

struct Tick {
  float at;           // y of a vertical axis, x of a horizontal one
  bool major;         // a division or a decade (minor: a log step inside a decade)
  std::string label;  // empty: none
};

std::string ValueText(float value) { return toolkit::FormatReal(value, kValueDigits); }

std::string PowerOfTenText(float decade) {
  const float power = std::pow(10.0f, decade);
  if (decade < kPlainDecades) return toolkit::FormatReal(power, kValueDigits);
  std::string text = base::SingleText(power);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// The ticks of an axis of the given length, running from `start` (the axis's low end) by `sign`.
std::vector<Tick> AxisTicks(const Plot& p, float start, float length, float sign,
                            bool percentOnly) {
  std::vector<Tick> ticks;
  if (p.logScale) {
    for (float d = p.lo; d <= p.hi; ++d) {
      const float offset = (d - p.lo) * length / p.range;
      ticks.push_back({start + sign * offset, true, PowerOfTenText(d)});
      if (d >= p.hi) break;
      for (float m = 2; m <= 9; ++m) {
        const float minor = (d - p.lo + std::log10(m)) * length / p.range;
        ticks.push_back({start + sign * minor, false, ""});
      }
    }
    return ticks;
  }
  for (int k = 0; k <= 10; ++k) {
    const float at = start + sign * static_cast<float>(k) * length / 10;
    // Worked out in double and rounded once, so that 0.8 is not written as .8000001.
    double value = static_cast<double>(p.lo) + k * static_cast<double>(p.range) / 10;
    if (std::fabs(value) < 1e-6 * static_cast<double>(p.range)) value = 0;
    std::string label = ValueText(static_cast<float>(value));
    if (percentOnly) label = k == 0 ? "0" : k == 10 ? "100%" : "";
    ticks.push_back({at, true, label});
  }
  return ticks;
}

bool Labelled(const Plot& p) { return p.layout == 5; }

float SmallTextWidth(const std::string& text) {
  return static_cast<float>(SmallWidth()) * static_cast<float>(text.size());
}

std::string CutTo(const std::string& text, float pixels) {
  const float width = static_cast<float>(std::max<int16_t>(SmallWidth(), 1));
  const size_t room = static_cast<size_t>(std::max(1.0f, std::floor(pixels / width)));
  return text.substr(0, std::min(room, kRowLabelLength));
}

void DrawHorizontalValueAxis(const Plot& p) {
  const std::vector<Tick> ticks = AxisTicks(p, p.left, p.Width(), 1, false);
  if (ChartTable.GridLines == 1) {
    for (const Tick& t : ticks) {
      if (t.major && t.at > p.left) Line(t.at, p.top, t.at, p.bottom, kDotted, Config.ShadeColour1);
    }
  }
  Line(p.left, p.bottom, p.right, p.bottom, kSolid, Config.CurrentColour);
  Line(p.zeroX, p.top, p.zeroX, p.bottom, kSolid, Config.CurrentColour);
  for (const Tick& t : ticks) {
    const float length = t.major ? kTickLength : kTickLength - 1;
    Line(t.at, p.bottom, t.at, p.bottom + length, kSolid, Config.CurrentColour);
    if (!Labelled(p) || t.label.empty()) continue;
    const float x = t.at - 3 * static_cast<float>(t.label.size());
    Text(t.label, x, p.bottom + 6, Config.CurrentColour, engine::kDefaultFontText);
  }
  if (!Labelled(p)) return;
  // The rows' labels beside their groups of bars.
  const float count = p.count[kHorizontalBars];
  const float g = p.gapFraction, rows = p.rows;
  const float vgap = p.Height() * g / rows;
  const float bar = (1 - g) * p.Height() / (count * rows);
  const float room = p.left - 4 - static_cast<float>(Config.AreaLeft);
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
    const float r0 = static_cast<float>(r - p.firstRow);
    const float middle = p.top + r0 * (vgap + count * bar) + count * bar / 2;
    const std::string label = CutTo(ChartTable.RowLabel[static_cast<size_t>(r)], room);
    Text(label, p.left - 4 - SmallTextWidth(label), middle - static_cast<float>(SmallHeight()) / 2,
         Config.CurrentColour, engine::kDefaultFontText);
  }
}

// The back wall, the left wall and the floor of three-dimensional bars, with the grid on the
// walls. Their lines are dotted, so that the bars in front of them, whose outlines alone must
// bound their fills, can be filled across them even when they are in the border colour.
void DrawWalls(const Plot& p, const std::vector<Tick>& ticks) {
  const int16_t colour = Config.ShadeColour1;
  const int16_t edge = kFineDots;
  const float dx = p.depthX, dy = p.depthY;
  if (ChartTable.GridLines == 1) {
    for (const Tick& t : ticks) {
      if (!t.major || t.at >= p.bottom) continue;
      Line(p.left, t.at, p.left + dx, t.at - dy, kDotted, colour);
      Line(p.left + dx, t.at - dy, p.right + dx, t.at - dy, kDotted, colour);
    }
  }
  engine::DrawRectangle(Pixel(p.left + dx), Pixel(p.top - dy), Pixel(p.right + dx),
                        Pixel(p.bottom - dy), engine::kRectangleOutline, edge, colour);
  Line(p.left, p.top, p.left + dx, p.top - dy, edge, colour);
  Line(p.left, p.bottom, p.left + dx, p.bottom - dy, edge, colour);
  Line(p.right, p.bottom, p.right + dx, p.bottom - dy, edge, colour);
}

void DrawCategoryLabels(const Plot& p) {
  const auto& c = p.count;
  const bool slots = c[kMarkers] + c[kBars] + c[kStackedBars] + c[kPercentBars] > 0;
  const float spacing = slots ? p.Width() / static_cast<float>(p.rows) : RowStep(p);
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
    const float centre =
        slots ? SlotCentre(p, r) : p.left + static_cast<float>(r - p.firstRow) * RowStep(p);
    const std::string label = CutTo(ChartTable.RowLabel[static_cast<size_t>(r)], spacing);
    Text(label, centre - SmallTextWidth(label) / 2, p.bottom + 4, Config.CurrentColour,
         engine::kDefaultFontText);
  }
}

void DrawVerticalValueAxis(const Plot& p) {
  const std::vector<Tick> ticks = AxisTicks(p, p.bottom, p.Height(), -1, p.Only(kPercentBars));
  if (p.depth) {
    DrawWalls(p, ticks);
  } else if (ChartTable.GridLines == 1) {
    for (const Tick& t : ticks) {
      if (t.major && t.at < p.bottom)
        Line(p.left, t.at, p.right, t.at, kDotted, Config.ShadeColour1);
    }
  }
  Line(p.left, p.top, p.left, p.bottom, kSolid, Config.CurrentColour);
  Line(p.left, p.zeroY, p.right, p.zeroY, kSolid, Config.CurrentColour);
  for (const Tick& t : ticks) {
    const float length = t.major ? kTickLength : kTickLength - 1;
    Line(p.left - length, t.at, p.left, t.at, kSolid, Config.CurrentColour);
    if (!Labelled(p) || t.label.empty()) continue;
    Text(t.label, p.left - kTickLength - 2 - SmallTextWidth(t.label),
         t.at - static_cast<float>(SmallHeight()) / 2, Config.CurrentColour,
         engine::kDefaultFontText);
  }
  if (Labelled(p)) DrawCategoryLabels(p);
}

// One legend entry's sample: the marker, a piece of line or a filled box.
void DrawSample(const Plot& p, int16_t series, float x, float y) {
  const ChartTableState& t = ChartTable;
  const int16_t pattern = t.SeriesPattern[static_cast<size_t>(series)];
  const float right = x + 2 * p.cellWidth - 2;
  const float textTop = y + 4;
  switch (p.kindOf[static_cast<size_t>(series)]) {
    case kMarkers:
      Text(std::string(1, static_cast<char>(9 + series)), x + 1.5f * p.cellWidth, textTop, pattern,
           engine::kDefaultFontText);
      return;
    case kLines: {
      const float middle = textTop + static_cast<float>(SmallHeight()) / 2;
      Line(x, middle, right, middle, LineStyleOf(series), pattern);
      return;
    }
    default: {
      const float bottom = textTop + static_cast<float>(SmallHeight()) + 1;
      Outline(x, y + 2, right, bottom);
      FillBarInterior(Pixel(x), Pixel(y + 2), Pixel(right), Pixel(bottom), pattern,
                      Config.CurrentColour);
    }
  }
}

}  // namespace

void DrawAxes(const Plot& p) {
  if (p.Only(kHorizontalBars)) {
    DrawHorizontalValueAxis(p);
  } else {
    DrawVerticalValueAxis(p);
  }
}

void DrawLegend(const Plot& p) {
  const ChartTableState& t = ChartTable;
  if (p.layout != 5) return;
  const bool atRight = t.LegendPlace == "R";
  if (p.depth && atRight) return;
  std::vector<int16_t> entries;
  for (int16_t s = 1; s <= kMostSeries; ++s) {
    if (p.kindOf[static_cast<size_t>(s)] > 0) entries.push_back(s);
  }
  const int n = static_cast<int>(entries.size());
  if (n == 0) return;
  const float cw = p.cellWidth, ru = p.rowUnit;
  const int w = 64 / n;  // cells per entry below the plot
  const float firstBelow =
      static_cast<float>(base::Cint((64.0 - 11.0 - w * (n - 1)) / 2.0 + 9.0)) * cw;
  for (int i = 0; i < n; ++i) {
    const int16_t s = entries[static_cast<size_t>(i)];
    const std::string& name = t.SeriesName[static_cast<size_t>(s)];
    float x, y;
    std::string shown = name;
    if (atRight) {
      x = 61 * cw;
      y = static_cast<float>(14 - n + 2 * i) * ru;
    } else {
      x = firstBelow + static_cast<float>(i * w) * cw;
      y = 23 * ru;
      shown = name.substr(0, static_cast<size_t>(std::clamp(w - 2, 0, 8)));
    }
    DrawSample(p, s, x, y);
    Text(shown, x + 3 * cw, y + 4, Config.CurrentColour, engine::kDefaultFontText);
  }
}

}  // namespace charts::plot
