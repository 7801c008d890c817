// What the drawing commands share whatever they are drawn on (screen, page device, plotter): how
// their colour and style fields read, how the copies of a repeated command step, and how an
// ellipse or arc that turns with the picture breaks into world points. All of it works on the
// parse result of Engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// A colour field holds the colour + 1; 0 or nothing is the current colour.
int16_t ColourOfField(int n);

// A style field; 0 or nothing is solid. The parser has kept it to the table.
int16_t StyleOfField(int n);

// A pattern field of a paint; 0 or nothing is the current colour's pattern.
int16_t PaintPatternOfField(int n);

// A pattern field of a filled box of the colour; without one the box is filled with its own
// colour.
int16_t BoxPatternOfField(int n, int16_t colour);

// The next copy of a repeated command: its coordinates moved on by their steps, the second
// point's too with bothPoints.
void StepArguments(bool bothPoints);

struct WorldPoint {
  float x = 0, y = 0;
};

// A quarter of the axis-parallel ellipse centred at (p.x, q.y), from world point q to world
// point p.
struct QuarterArc {
  WorldPoint q, p;
};

// The pieces a quarter arc is drawn in.
constexpr size_t kQuarterArcSteps = 30;

// Point i (1..kQuarterArcSteps) of the arc; the last is p, point 0 would be q.
WorldPoint QuarterArcPoint(const QuarterArc& arc, size_t i);

// The four quarters of the parsed ellipse (centre ArgX1, ArgY1, radii ArgX2, ArgY2), in the
// order they are drawn. A missing vertical radius makes a circle on the screen, as the upright
// ellipse does.
std::array<QuarterArc, 4> EllipseQuarters();

// Copy `copy` (0 for the parsed one) of a repeated arc, from its second point around its first,
// each moved on by its steps; the arguments themselves stay.
QuarterArc ArcCopy(int copy);

}  // namespace engine
