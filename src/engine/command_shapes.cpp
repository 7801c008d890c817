#include "engine/command_shapes.h"

#include "engine/command_parser.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "state/program_state.h"

namespace engine {

int16_t ColourOfField(int n) {
  const int colour = FieldInteger(n) - 1;
  return colour < 0 ? state::Config.CurrentColour : static_cast<int16_t>(colour);
}

int16_t StyleOfField(int n) {
  const int16_t style = FieldInteger(n);
  return style == 0 ? int16_t{1} : style;
}

int16_t PaintPatternOfField(int n) {
  const int16_t pattern = FieldInteger(n);
  return pattern == 0 ? static_cast<int16_t>(state::Config.CurrentColour + 1) : pattern;
}

int16_t BoxPatternOfField(int n, int16_t colour) {
  return Engine.CommandFields[static_cast<size_t>(n)].empty() ? static_cast<int16_t>(colour + 1)
                                                              : FieldInteger(n);
}

void StepArguments(bool bothPoints) {
  EngineState& e = Engine;
  e.ArgX1 += e.StepX1;
  e.ArgY1 += e.StepY1;
  if (!bothPoints) return;
  e.ArgX2 += e.StepX2;
  e.ArgY2 += e.StepY2;
}

WorldPoint QuarterArcPoint(const QuarterArc& arc, size_t i) {
  const float dx = arc.q.x - arc.p.x;
  const float dy = arc.p.y - arc.q.y;
  return {arc.p.x + Tables.QuarterCosine[i] * dx, arc.q.y + Tables.QuarterSine[i] * dy};
}

std::array<QuarterArc, 4> EllipseQuarters() {
  const EngineState& e = Engine;
  const float a = e.ArgX2;
  const float b = e.ArgY2 != 0
                      ? e.ArgY2
                      : e.ArgX2 * state::Config.AspectRatio * e.PixelsPerUnitX / e.PixelsPerUnitY;
  const float x = e.ArgX1;
  const float y = e.ArgY1;
  return {{{{x + a, y}, {x, y + b}},
           {{x - a, y}, {x, y + b}},
           {{x + a, y}, {x, y - b}},
           {{x - a, y}, {x, y - b}}}};
}

QuarterArc ArcCopy(int copy) {
  const EngineState& e = Engine;
  const float k = static_cast<float>(copy);
  return {{e.ArgX2 + k * e.StepX2, e.ArgY2 + k * e.StepY2},
          {e.ArgX1 + k * e.StepX1, e.ArgY1 + k * e.StepY1}};
}

}  // namespace engine
