// The plot of one chart drawing, shared by the parts of the chart drawing: where the plot lies,
// which kinds it shows, its value axis and how values map onto it. Pixel positions are singles
// until a primitive rounds them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "charts/chart_table.h"

namespace charts::plot {

struct Plot {
  float left = 0, right = 0, top = 0, bottom = 0;
  float zeroX = 0, zeroY = 0;       // the value 0 (or the nearest end of the axis)
  float lo = 0, hi = 0, range = 0;  // the value axis; decades when logScale
  bool logScale = false;
  int16_t layout = 5;
  // Three-dimensional bars: the back wall lies depthX to the right and depthY up.
  bool depth = false;
  float depthX = 0, depthY = 0;
  float gapFraction = 0.2f;
  std::array<int16_t, kMostSeries + 1> kindOf{};  // of each series in use; 0 none
  std::array<int16_t, 9> count{};                 // series of each kind 1..8
  int16_t drawnSeries = 0;                        // series of a kind above 0
  int16_t highestKind = 0;
  int16_t firstRow = 1, lastRow = 1, rows = 1;
  bool plain = false, stacked = false, pie = false;  // kind groups in use
  float cellWidth = 8, rowUnit = 8;
  int16_t characterWidth = 8;

  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  bool Only(int16_t kind) const { return count[static_cast<size_t>(kind)] == drawnSeries; }
};

// How far a value reaches from the zero line along extent (the plot's height or width): the
// value is kept to the axis, measured from its near end when the axis does not hold 0, and
// taken as its logarithm on a logarithmic axis.
float ValueHeight(const Plot& p, float value, float extent);

// The value of series s in row r.
float Value(int16_t row, int16_t series);

// The slots of kinds 1, 4 and 5 (and the groups of kind 3): gap before each and width.
float SlotGap(const Plot& p);
float SlotWidth(const Plot& p);
// The distance between rows for kinds 2 and 7.
float RowStep(const Plot& p);
// The middle of row r's slot, where its marker and its label go.
float SlotCentre(const Plot& p, int16_t row);

// The engine's primitives with rounded pixels.
int16_t Pixel(float value);
void Line(float x1, float y1, float x2, float y2, int16_t style, int16_t colour);
void Outline(float x1, float y1, float x2, float y2);  // solid, in the current colour
void Erase(float x1, float y1, float x2, float y2);
void Text(const std::string& text, float x, float y, int16_t colour, int16_t mode);
// A box of kind k: cleared when a higher kind lies under it, outlined and filled.
void DrawBar(const Plot& p, int16_t kind, float x1, float y1, float x2, float y2, int16_t pattern);

// The line style of a series' lines: its number, or solid in the plain-colour fill mode.
int16_t LineStyleOf(int16_t series);

// Fills with pattern + 1 up to the border colour from (x, y), or from the pixel of that row
// nearest to it within left..right that is not of the border colour.
void FillNear(int x, int y, int left, int right, int16_t pattern, int16_t border);

// The mode-1 font's advance and height.
int16_t SmallWidth();
int16_t SmallHeight();

// The parts of the chart.
void DrawAxes(const Plot& p);
void DrawLegend(const Plot& p);
void DrawKind(const Plot& p, int16_t kind);
void DrawPieChart(const Plot& p, int16_t series);

// A pie slice's share of the total in per cent, 0 to 100 (0 for a total that is no number), and
// the label of such a share: cut to tenths, as "12.5%".
float Percentage(float value, float total);
std::string ShareText(float share);

}  // namespace charts::plot
