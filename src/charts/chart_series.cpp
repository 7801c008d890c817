// The series of a chart, one kind at a time: markers, lines, bars (flat or three-dimensional),
// stacked and 100 % bars, horizontal bars, stacked areas and the pie.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "charts/chart_drawing.h"
#include "charts/chart_plot.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/screen_drawing.h"
#include "engine/text_drawing.h"
#include "state/program_state.h"
#include "tools/side_panels.h"

namespace charts::plot {

int16_t LineStyleOf(int16_t series) { return engine::Engine.FillMode == 2 ? int16_t{1} : series; }

namespace {

using state::Config;

constexpr int16_t kSolid = 1;
constexpr float kPieShift = 5;        // pixels a sector moves out from the centre
constexpr int16_t kSmallestFace = 3;  // thinner faces are not filled: the seed could miss them

// The series of a kind, in series order.
std::vector<int16_t> SeriesOfKind(const Plot& p, int16_t kind) {
  std::vector<int16_t> series;
  for (int16_t s = 1; s <= kMostSeries; ++s) {
    if (p.kindOf[static_cast<size_t>(s)] == kind) series.push_back(s);
  }
  return series;
}

int16_t PatternOf(int16_t series) { return ChartTable.SeriesPattern[static_cast<size_t>(series)]; }

float R0(const Plot& p, int16_t row) { return static_cast<float>(row - p.firstRow); }

// A fill inside a face or band at least kSmallestFace pixels across, from (x, y) or, when a
// dot of the grid lies there, from a neighbour in its row, which is still inside.
void Fill(float x, float y, int16_t pattern) {
  const int16_t seed = Pixel(x);
  FillNear(seed, Pixel(y), seed - 1, seed + 1, pattern, Config.CurrentColour);
}

void DrawMarkers(const Plot& p) {
  const float gap = SlotGap(p), slot = SlotWidth(p);
  for (const int16_t s : SeriesOfKind(p, kMarkers)) {
    const std::string marker(1, static_cast<char>(9 + s));
    for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
      const float x = p.left + gap + slot / 2 + R0(p, r) * (slot + gap);
      const float y = p.zeroY - ValueHeight(p, Value(r, s), p.Height());
      Text(marker, x - 2, y - 2, PatternOf(s), engine::kDefaultFontText);
    }
  }
}

void DrawLines(const Plot& p) {
  if (p.rows < 2) return;
  const float step = RowStep(p);
  const int width = std::max<int>(tools::Choices.LineWidth, 1);
  for (const int16_t s : SeriesOfKind(p, kLines)) {
    auto y = [&](int16_t r) { return p.zeroY - ValueHeight(p, Value(r, s), p.Height()) - 1; };
    for (int16_t r = static_cast<int16_t>(p.firstRow + 1); r <= p.lastRow; ++r) {
      const float x1 = p.left + (R0(p, r) - 1) * step, x2 = p.left + R0(p, r) * step;
      const float y1 = y(static_cast<int16_t>(r - 1)), y2 = y(r);
      // Copy k of 1..width goes k - width / 2 down: one copy lies on the value itself.
      for (int k = 1; k <= width; ++k) {
        const float shift = static_cast<float>(k - width / 2);
        Line(x1, y1 + shift, x2, y2 + shift, LineStyleOf(s), PatternOf(s));
      }
    }
  }
}

// A bar with its top and right faces going back by (dx, dy). Bars are drawn from left to right,
// so each one covers the faces of its left neighbour that lie behind it.
void DrawDepthBar(float x1, float y1, float x2, float y2, float dx, float dy, int16_t pattern) {
  const float top = std::min(y1, y2), bottom = std::max(y1, y2);
  Erase(x1, top, x2, bottom);
  Outline(x1, top, x2, bottom);
  FillBarInterior(Pixel(x1), Pixel(top), Pixel(x2), Pixel(bottom), pattern, Config.CurrentColour);
  if (dx < 1) return;
  const int16_t colour = Config.CurrentColour;
  Line(x1, top, x1 + dx, top - dy, kSolid, colour);
  Line(x1 + dx, top - dy, x2 + dx, top - dy, kSolid, colour);
  Line(x2 + dx, top - dy, x2, top, kSolid, colour);
  Line(x2 + dx, top - dy, x2 + dx, bottom - dy, kSolid, colour);
  Line(x2 + dx, bottom - dy, x2, bottom, kSolid, colour);
  if (dy >= kSmallestFace && x2 - x1 >= kSmallestFace)
    Fill((x1 + x2 + dx) / 2, top - dy / 2, pattern);
  if (dx >= kSmallestFace && bottom - top >= kSmallestFace) {
    Fill(x2 + dx / 2, (top + bottom) / 2 - dy / 2, pattern);
  }
}

void DrawBars(const Plot& p) {
  const std::vector<int16_t> series = SeriesOfKind(p, kBars);
  const float count = static_cast<float>(series.size());
  const float gap = SlotGap(p);
  const float bar = (1 - p.gapFraction) * p.Width() / (count * static_cast<float>(p.rows));
  // A bar's own depth stays within the gap and half its width, so faces meet only neighbours.
  const float dx = std::min({p.depthX, bar / 2, gap});
  const float dy = p.depthX > 0 ? dx * p.depthY / p.depthX : 0;
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
    for (size_t j = 0; j < series.size(); ++j) {
      const int16_t s = series[j];
      const float x1 =
          p.left + (R0(p, r) + 1) * gap + (static_cast<float>(j) + count * R0(p, r)) * bar;
      const float x2 = x1 + bar;
      const float y = p.zeroY - ValueHeight(p, Value(r, s), p.Height());
      if (p.depth) {
        DrawDepthBar(x1, y, x2, p.zeroY, dx, dy, PatternOf(s));
      } else {
        DrawBar(p, kBars, x1, y, x2, p.zeroY, PatternOf(s));
      }
    }
  }
}

void DrawStackedBars(const Plot& p, int16_t kind) {
  const std::vector<int16_t> series = SeriesOfKind(p, kind);
  const float gap = SlotGap(p), slot = SlotWidth(p);
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
    const float x1 = p.left + (R0(p, r) + 1) * gap + R0(p, r) * slot;
    const float x2 = x1 + slot;
    float total = 0;
    for (const int16_t s : series) total += std::fabs(Value(r, s));
    float sum = 0;
    float previous = p.zeroY;
    for (const int16_t s : series) {
      const float v = std::fabs(Value(r, s));
      float top;
      if (kind == kStackedBars) {
        sum += v;
        top = p.zeroY - ValueHeight(p, sum, p.Height());
      } else {
        // Shares of the row's total; a row of zeros fills the plot.
        top = total > 0 ? previous - (p.zeroY - p.top) * v / total : p.top;
      }
      DrawBar(p, kind, x1, top, x2, previous, PatternOf(s));
      previous = top;
    }
  }
}

void DrawHorizontalBars(const Plot& p) {
  const std::vector<int16_t> series = SeriesOfKind(p, kHorizontalBars);
  const float count = static_cast<float>(series.size());
  const float rows = static_cast<float>(p.rows);
  const float vgap = p.Height() * p.gapFraction / rows;
  const float bar = (1 - p.gapFraction) * p.Height() / (count * rows);
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
    for (size_t j = 0; j < series.size(); ++j) {
      const int16_t s = series[j];
      const float y1 = p.top + R0(p, r) * vgap + (static_cast<float>(j) + count * R0(p, r)) * bar;
      const float x2 = p.zeroX + ValueHeight(p, Value(r, s), p.Width());
      DrawBar(p, kHorizontalBars, p.zeroX, y1, x2, y1 + bar, PatternOf(s));
    }
  }
}

// Each band lies between the line through its running totals and the one below (the zero line
// for the first), closed at the right end down to the zero line and filled near that end.
void DrawStackedAreas(const Plot& p) {
  const float step = RowStep(p);
  std::array<float, kMostRows + 1> totals{};
  float belowAtEnd = p.zeroY;
  for (const int16_t s : SeriesOfKind(p, kStackedAreas)) {
    float previousX = 0, previousY = 0;
    for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
      float& total = totals[static_cast<size_t>(r)];
      total += std::fabs(Value(r, s));
      const float x = p.left + R0(p, r) * step;
      const float y = p.zeroY - ValueHeight(p, total, p.Height());
      if (r > p.firstRow) Line(previousX, previousY, x, y, kSolid, Config.CurrentColour);
      previousX = x;
      previousY = y;
    }
    Line(previousX, previousY, p.right, p.zeroY, kSolid, Config.CurrentColour);
    if (std::fabs(belowAtEnd - previousY) >= kSmallestFace) {
      Fill(p.right - 1.5f, (previousY + belowAtEnd) / 2, PatternOf(s));
    }
    belowAtEnd = previousY;
  }
}

}  // namespace

float Percentage(float value, float total) {
  float share = value * 100 / total;
  // A value near the top of single precision overflows when multiplied first.
  if (!std::isfinite(share)) share = value / total * 100;
  return std::isfinite(share) ? std::clamp(share, 0.0f, 100.0f) : 0.0f;
}

std::string ShareText(float share) {
  const int tenths = static_cast<int>(std::floor(share * 10));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

void DrawKind(const Plot& p, int16_t kind) {
  switch (kind) {
    case kMarkers: return DrawMarkers(p);
    case kLines: return DrawLines(p);
    case kBars: return DrawBars(p);
    case kStackedBars:
    case kPercentBars: return DrawStackedBars(p, kind);
    case kHorizontalBars: return DrawHorizontalBars(p);
    case kStackedAreas: return DrawStackedAreas(p);
    default: return;
  }
}

void DrawPieChart(const Plot& p, int16_t series) {
  float total = 0;
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) total += std::fabs(Value(r, series));
  if (total == 0) return;
  const bool whole = p.layout == 5;
  const float cw = p.cellWidth, ru = p.rowUnit;
  const float cx = whole ? 40 * cw : (p.left + p.right) / 2;
  const float cy = whole ? std::floor(13.4f * ru) : (p.top + p.bottom) / 2;
  const float radius = whole ? 16 * cw : p.Width() / 2 - 4 * cw;
  const float aspect = Config.AspectRatio;
  const int16_t colours = std::max<int16_t>(Config.MaxColour, 1);
  int16_t start = 0;
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
    const float v = std::fabs(Value(r, series));
    float degrees = v * 360 / total;
    if (!std::isfinite(degrees)) degrees = Percentage(v, total) * 3.6f;
    const int16_t sweep = Pixel(degrees);
    if (sweep == 0) continue;  // no slice: its radius would cut through its neighbour
    const float middle =
        (static_cast<float>(start) + static_cast<float>(sweep) / 2) * engine::kPi / 180;
    const float ox = cx + kPieShift * std::cos(middle);
    const float oy = cy - kPieShift * std::sin(middle) * aspect;
    int colour = Config.CurrentColour - r;
    while (colour < 0) colour += colours;
    engine::DrawPie(Pixel(ox), Pixel(oy), Pixel(radius), start, sweep,
                    static_cast<int16_t>(colour + 1), Config.CurrentColour);
    if (whole) {
      const std::string label = ShareText(Percentage(v, total));
      float lx = cx + 20 * cw * std::cos(middle);
      const float ly = cy - 20 * cw * std::sin(middle) * aspect;
      if (lx < 40 * cw) lx -= 6 * static_cast<float>(label.size());
      Text(label, lx, ly - static_cast<float>(SmallHeight()) / 2, Config.CurrentColour,
           engine::kDefaultFontText);
    }
    start = static_cast<int16_t>(start + sweep);
  }
  if (whole) {
    const std::string& name = ChartTable.SeriesName[static_cast<size_t>(series)];
    const float width = static_cast<float>(SmallWidth()) * static_cast<float>(name.size());
    Text(name, 40 * cw - width / 2, 23 * ru, Config.CurrentColour, engine::kDefaultFontText);
  }
}

}  // namespace charts::plot
