#include "charts/chart_drawing.h"

#include <algorithm>
#include <cmath>

#include "base/basic_numbers.h"
#include "charts/chart_plot.h"
#include "charts/chart_table.h"
#include "engine/command_parser.h"
#include "engine/screen_drawing.h"
#include "engine/text_drawing.h"
#include "fonts/font_files.h"
#include "platform/video/graphics.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"

namespace charts {

namespace plot {

using state::Config;

float Value(int16_t row, int16_t series) {
  return ChartTable.ChartValue[static_cast<size_t>(row)][static_cast<size_t>(series)];
}

float ValueHeight(const Plot& p, float value, float extent) {
  const ChartTableState& t = ChartTable;
  if (p.logScale) {
    if (!p.stacked && !p.pie) value = std::min(std::max(value, t.ScaleMin), t.ScaleMax);
    const float decades = std::clamp(toolkit::Log10(value), p.lo, p.hi);
    return extent * (decades - p.lo) / p.range;
  }
  // The axis runs from lo to hi; for a chart of plain kinds those are the scale limits.
  value = std::min(std::max(value, p.lo), p.hi);
  if (p.lo > 0) {
    value -= p.lo;
  } else if (p.hi < 0) {
    value -= p.hi;
  }
  return extent * value / p.range;
}

float SlotGap(const Plot& p) { return p.Width() * p.gapFraction / static_cast<float>(p.rows); }

float SlotWidth(const Plot& p) {
  return (1 - p.gapFraction) * p.Width() / static_cast<float>(p.rows);
}

float RowStep(const Plot& p) {
  return p.rows > 1 ? p.Width() / static_cast<float>(p.rows - 1) : p.Width();
}

float SlotCentre(const Plot& p, int16_t row) {
  const float r0 = static_cast<float>(row - p.firstRow);
  const float gap = SlotGap(p);
  const float slot = SlotWidth(p);
  return p.left + (r0 + 1) * gap + r0 * slot + slot / 2;
}

int16_t Pixel(float value) { return base::Cint(value); }

void Line(float x1, float y1, float x2, float y2, int16_t style, int16_t colour) {
  engine::DrawRectangle(Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2), engine::kRectangleLine, style,
                        colour);
}

void Outline(float x1, float y1, float x2, float y2) {
  engine::DrawRectangle(Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2), engine::kRectangleOutline, 1,
                        Config.CurrentColour);
}

void Erase(float x1, float y1, float x2, float y2) {
  engine::DrawRectangle(Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2), engine::kRectangleErased, 1,
                        Config.CurrentColour);
}

void Text(const std::string& text, float x, float y, int16_t colour, int16_t mode) {
  // An empty text would only record an empty text line.
  if (text.empty()) return;
  engine::DrawText(text, Pixel(x), Pixel(y), colour, mode);
}

void DrawBar(const Plot& p, int16_t kind, float x1, float y1, float x2, float y2, int16_t pattern) {
  if (kind < p.highestKind) Erase(x1, y1, x2, y2);
  Outline(x1, y1, x2, y2);
  FillBarInterior(Pixel(x1), Pixel(y1), Pixel(x2), Pixel(y2), pattern, Config.CurrentColour);
}

void FillNear(int x, int y, int left, int right, int16_t pattern, int16_t border) {
  // A dotted grid line in the border colour may put a dot on the seed; the next free pixel of
  // the row lies in the same region, since the dots leave gaps.
  const int colours = std::max(platform::Graphics.colours, 1);
  const int borderColour = border & (colours - 1);
  int seed = x;
  for (int d = 0; d <= right - left; ++d) {
    if (x + d <= right && platform::GetPixel(x + d, y) != borderColour) {
      seed = x + d;
      break;
    }
    if (x - d >= left && platform::GetPixel(x - d, y) != borderColour) {
      seed = x - d;
      break;
    }
  }
  int16_t fill = static_cast<int16_t>(pattern + 1);
  engine::PaintArea(static_cast<int16_t>(seed), static_cast<int16_t>(y), fill, border);
}

int16_t SmallWidth() { return fonts::Fonts.DefaultFontWidth; }
int16_t SmallHeight() { return fonts::Fonts.DefaultFontHeight; }

}  // namespace plot

namespace {

using plot::Plot;
using state::Config;

constexpr float kNearWhole = 1e-4f;  // a logarithm this close to a whole number is taken as it

// The kind of a series from its text; anything but 1..8 is none.
int16_t KindOf(const std::string& text) {
  const int16_t kind = base::Cint(engine::ReadNumber(text));
  return kind >= 1 && kind <= 8 ? kind : int16_t{0};
}

int16_t SeriesInUse() { return std::clamp<int16_t>(ChartTable.SeriesCount, 0, kMostSeries); }

// The rows and scale limits that follow the table while they are automatic.
void TakeAutomaticRanges() {
  ChartTableState& t = ChartTable;
  if (t.AutoRows == 1) {
    t.FirstRow = 1;
    t.LastRow = t.RowCount;
  }
  t.FirstRow = std::clamp<int16_t>(t.FirstRow, 1, kMostRows);
  t.LastRow = std::clamp<int16_t>(t.LastRow, t.FirstRow, kMostRows);
  if (t.AutoScale == 1) {
    t.ScaleMin = t.ValueMin;
    t.ScaleMax = t.ValueMax;
  }
}

void CountKinds(Plot& p) {
  p.count.fill(0);
  p.kindOf.fill(0);
  p.drawnSeries = 0;
  p.highestKind = 0;
  for (int16_t s = 1; s <= SeriesInUse(); ++s) {
    const int16_t kind = KindOf(ChartTable.SeriesKind[static_cast<size_t>(s)]);
    p.kindOf[static_cast<size_t>(s)] = kind;
    if (kind == 0) continue;
    ++p.count[static_cast<size_t>(kind)];
    ++p.drawnSeries;
    p.highestKind = std::max(p.highestKind, kind);
  }
  const auto& c = p.count;
  p.plain = c[kMarkers] + c[kLines] + c[kBars] + c[kHorizontalBars] > 0;
  p.stacked = c[kStackedBars] + c[kPercentBars] + c[kStackedAreas] > 0;
  p.pie = c[kPie] > 0;
}

// Patterns 15, 14, ... 8 when none is set, and lines for every series when none has a kind.
void DefaultKinds(Plot& p) {
  ChartTableState& t = ChartTable;
  if (std::all_of(t.SeriesPattern.begin() + 1, t.SeriesPattern.end(),
                  [](int16_t pattern) { return pattern == 0; })) {
    for (int16_t s = 1; s <= kMostSeries; ++s) {
      t.SeriesPattern[static_cast<size_t>(s)] = static_cast<int16_t>(16 - s);
    }
  }
  CountKinds(p);
  if (p.drawnSeries > 0) return;
  for (int16_t s = 1; s <= SeriesInUse(); ++s) t.SeriesKind[static_cast<size_t>(s)] = "2";
  CountKinds(p);
}

float WholeLogarithm(float value, bool up) {
  float decades = toolkit::Log10(value);
  const float nearest = std::round(decades);
  if (std::fabs(decades - nearest) < kNearWhole) decades = nearest;
  return up ? std::ceil(decades) : std::floor(decades);
}

// The value axis from the values of the rows drawn; false when it has no range.
bool FindValueRange(Plot& p) {
  const ChartTableState& t = ChartTable;
  float lo = 0, hi = 0;
  for (int16_t r = p.firstRow; r <= p.lastRow; ++r) {
    float stackedSum = 0;
    for (int16_t s = 1; s <= SeriesInUse(); ++s) {
      if (t.SeriesKind[static_cast<size_t>(s)].empty()) continue;
      const float v = plot::Value(r, s);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      const int16_t kind = p.kindOf[static_cast<size_t>(s)];
      if (kind == kStackedBars || kind == kPercentBars || kind == kStackedAreas) {
        stackedSum += std::fabs(v);
      }
    }
    if (p.stacked) hi = std::max(hi, stackedSum);
  }
  if (!p.stacked && !p.pie) {
    lo = t.ScaleMin;
    hi = t.ScaleMax;
  } else {
    hi = std::max(hi, t.ScaleMax);
  }
  if (!p.plain) lo = 0;

  p.logScale = t.LogScale == 1;
  if (p.logScale) {
    p.lo = WholeLogarithm(std::max(lo, 1.0f), false);
    p.hi = WholeLogarithm(std::max(hi, 10.0f), true);
    p.range = p.hi - p.lo;
  } else {
    p.lo = lo;
    p.hi = hi;
    p.range = !p.stacked && !p.pie ? hi - lo : std::fabs(hi) + std::fabs(lo);
  }
  return p.range != 0;
}

struct CellBox {
  float left, top, right, bottom;  // in cells and row units
};

void PlaceLayout(Plot& p, CellBox& frameBox) {
  ChartTableState& t = ChartTable;
  if (t.ChartLayout < 1 || t.ChartLayout > 5) t.ChartLayout = 5;
  p.layout = t.ChartLayout;
  const CellBox plots[4] = {{10, 4, 38, 12}, {42, 4, 70, 12}, {10, 15, 38, 23}, {42, 15, 70, 23}};
  const CellBox frames[4] = {{9, 3, 39, 13}, {41, 3, 71, 13}, {9, 14, 39, 24}, {41, 14, 71, 24}};
  CellBox box{16, 7, t.LegendPlace == "R" ? 58.0f : 68.0f, 21};
  if (p.layout < 5) {
    box = plots[p.layout - 1];
    frameBox = frames[p.layout - 1];
  }
  p.left = box.left * p.cellWidth;
  p.right = box.right * p.cellWidth;
  p.top = box.top * p.rowUnit;
  p.bottom = box.bottom * p.rowUnit;
  if (p.layout == 5) p.top += state::Run.CurrentMode < 16 ? 2.0f : -4.0f;
}

// Three-dimensional bars: the plot gives room for the depth, which the back wall takes up to
// that room.
void MakeRoomForDepth(Plot& p) {
  const ChartTableState& t = ChartTable;
  p.depth = t.DepthEffect == 1 && p.count[kBars] > 0 && p.count[kBars] == p.drawnSeries;
  p.gapFraction = p.depth ? 0.4f : 0.2f;
  if (!p.depth) return;
  const int16_t mode = state::Run.CurrentMode;
  const float cw = p.cellWidth, ru = p.rowUnit;
  const float roomTop = p.top;
  const float roomRight = p.layout == 5 ? 68 * cw : p.right;
  float depth = 0;
  if (p.layout == 5) {
    // Plot right and top in cells and row units (plus pixels), and the depth in cells.
    const float right = mode < 16 ? 58 : mode == 16 ? 54 : 51;
    const float top = mode < 16 ? 11 * ru : mode == 16 ? 12 * ru - 4 : 13 * ru + 2;
    const float deep = mode < 16 ? 6 : mode == 16 ? 11 : 15;
    p.right = right * cw;
    p.top = top;
    depth = deep * cw;
  } else {
    const float width = p.Width(), height = p.Height();
    const float across = mode < 16 ? 0.85f : mode == 16 ? 0.75f : 0.65f;
    const float up = mode < 16 ? 0.5f : mode == 16 ? 0.55f : 0.6f;
    const float deep = mode < 16 ? 0.2f : mode == 16 ? 0.3f : 0.45f;
    p.right = p.left + across * width;
    p.top = p.bottom - up * height;
    depth = deep * width;
  }
  p.depthX = std::max(0.0f, std::min(depth, roomRight - p.right));
  p.depthY = std::max(0.0f, std::min(depth * Config.AspectRatio, p.top - roomTop));
}

void PlaceZeroLine(Plot& p) {
  if (p.lo > 0) {
    p.zeroY = p.bottom;
    p.zeroX = p.left;
  } else if (p.hi < 0) {
    p.zeroY = p.top;
    p.zeroX = p.right;
  } else {
    p.zeroY = p.bottom - p.Height() * std::fabs(p.lo) / p.range;
    p.zeroX = p.left + p.Width() * std::fabs(p.lo) / p.range;
  }
}

void ClearPlace(const Plot& p, const CellBox& frameBox) {
  if (p.layout == 5) {
    platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
    return;
  }
  const float x1 = frameBox.left * p.cellWidth, y1 = frameBox.top * p.rowUnit;
  const float x2 = frameBox.right * p.cellWidth - 1, y2 = frameBox.bottom * p.rowUnit - 1;
  plot::Erase(x1, y1, x2, y2);
  plot::Outline(x1, y1, x2, y2);
}

void DrawTitle(const Plot& p) {
  const std::string& title = ChartTable.ChartTitle;
  float x = 40 * p.cellWidth -
            static_cast<float>(p.characterWidth) * static_cast<float>(title.size()) / 2;
  if (x < Config.AreaLeft) x = 9 * p.cellWidth;
  plot::Text(title, x, 3 * p.rowUnit, Config.CurrentColour, engine::kCurrentFontText);
}

// Kinds from 8 down, so that lower kinds lie over higher ones; a pie is drawn alone.
void DrawSeries(const Plot& p) {
  for (int16_t kind = kPie; kind >= kMarkers; --kind) {
    if (p.count[static_cast<size_t>(kind)] == 0) continue;
    if (kind == kPie) {
      for (int16_t s = 1; s <= SeriesInUse(); ++s) {
        if (p.kindOf[static_cast<size_t>(s)] == kPie) return plot::DrawPieChart(p, s);
      }
    }
    plot::DrawKind(p, kind);
  }
}

}  // namespace

void FillBarInterior(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t pattern,
                     int16_t border) {
  if (x1 == x2 || y1 == y2) return;
  plot::FillNear(base::Cint((x1 + x2) / 2.0), base::Cint((y1 + y2) / 2.0), std::min(x1, x2) + 1,
                 std::max(x1, x2) - 1, pattern, border);
}

void DrawChart(int16_t kind, int16_t layout, int16_t characterWidth, int16_t& result) {
  result = 0;
  toolkit::HidePointer();
  ChartTableState& t = ChartTable;
  if (t.SeriesCount <= 0 || t.RowCount <= 0) {
    result = state::kNoChartData;
    toolkit::MessageBox("", result);
    return;
  }
  if (kind != -1 || layout != -1) {
    t.ChartLayout = layout;
    for (int16_t s = 1; s <= SeriesInUse(); ++s) {
      t.SeriesKind[static_cast<size_t>(s)] = base::NumberText(kind);
    }
    t.DepthEffect = 1;
    t.LegendPlace = "R";
  }
  TakeAutomaticRanges();

  Plot p;
  p.cellWidth = Config.CellWidth;
  p.rowUnit = static_cast<float>(base::Cint(platform::Graphics.height / 25.0));
  p.characterWidth = characterWidth;
  p.firstRow = t.FirstRow;
  p.lastRow = t.LastRow;
  p.rows = static_cast<int16_t>(p.lastRow - p.firstRow + 1);
  DefaultKinds(p);
  // The range is known before anything is drawn, so that a chart that cannot be drawn leaves
  // the drawing as it was.
  if (!FindValueRange(p)) {
    result = state::kChartValuesWithoutRange;
    toolkit::MessageBox("", result);
    return;
  }
  CellBox frameBox{};
  PlaceLayout(p, frameBox);
  MakeRoomForDepth(p);
  PlaceZeroLine(p);

  const platform::GraphicsState& g = platform::Graphics;
  const int left = g.viewLeft, top = g.viewTop, right = g.viewRight, bottom = g.viewBottom;
  platform::SetViewport(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom);
  ClearPlace(p, frameBox);
  if (p.layout == 5) DrawTitle(p);
  if (!p.pie) {
    plot::DrawAxes(p);
    plot::DrawLegend(p);
  }
  DrawSeries(p);
  if (left <= right && top <= bottom) {
    platform::SetViewport(left, top, right, bottom);
  } else {
    platform::SetViewport(-1, -1, -1, -1);
  }
}

}  // namespace charts
