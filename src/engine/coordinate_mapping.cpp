#include "engine/coordinate_mapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/basic_numbers.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "state/program_state.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318f;
constexpr float kHalfPi = 1.570795f;
constexpr float kPageCentreX = 1200.0f;
constexpr float kPageCentreY = 750.0f;

struct TurnedPoint {
  float angle;     // the point's angle about the centre plus the rotation
  float distance;  // from the centre
};

// The angle of (x, y) about (cx, cy) is taken from the base angle of the point's offsets and
// its quadrant; yDown tells which way the space's y axis points.
TurnedPoint Turn(float x, float y, float cx, float cy, bool yDown) {
  const float across = std::fabs(std::fabs(x) - std::fabs(cx));
  // A point mirrored onto the centre's other side (|x| = |cx|, x not cx) counts as straight
  // above or below it too, instead of dividing by zero.
  const float base = x == cx || across == 0
                         ? kHalfPi
                         : std::atan(std::fabs(std::fabs(y) - std::fabs(cy)) / across);
  const bool upperSide = yDown ? y <= cy : y >= cy;
  const bool lowerSide = yDown ? y > cy : y < cy;
  float angle = base;
  if (upperSide && x < cx) {
    angle = kPi - base;
  } else if (lowerSide && x <= cx) {
    angle = base + kPi;
  } else if (lowerSide && x > cx) {
    angle = kTwoPi - base;
  }
  const float distance = std::pow(std::pow(cx - x, 2.0f) + std::pow(cy - y, 2.0f), 0.5f);
  return {angle + Engine.Rotation, distance};
}

int16_t To16(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

float AreaWidth() { return static_cast<float>(state::Config.AreaRight - state::Config.AreaLeft); }
float AreaHeight() { return static_cast<float>(state::Config.AreaBottom - state::Config.AreaTop); }

}  // namespace

void SetTransform(int16_t px, int16_t py) {
  EngineState& e = Engine;
  const state::Configuration& c = state::Config;
  e.PixelsPerUnitX = AreaWidth() * (e.ScaleX / (e.WindowRight - e.WindowLeft));
  e.PixelsPerUnitY = AreaHeight() * (e.ScaleY / (e.WindowTop - e.WindowBottom));
  e.AreaCentreX = static_cast<float>(c.AreaLeft + c.AreaRight) / 2.0f;
  e.AreaCentreY = static_cast<float>(c.AreaTop + c.AreaBottom) / 2.0f;
  e.WindowCentreX = (e.WindowRight + e.WindowLeft) / 2.0f;
  e.WindowCentreY = (e.WindowTop + e.WindowBottom) / 2.0f;
  e.ReferenceX = (static_cast<float>(px) - e.AreaCentreX) / e.PixelsPerUnitX + e.WindowCentreX;
  e.ReferenceY = e.WindowCentreY - (static_cast<float>(py) - e.AreaCentreY) / e.PixelsPerUnitY;
  const bool identity = e.PixelsPerUnitX == 1 && e.WindowLeft == 0 && e.PixelsPerUnitY == 1 &&
                        e.WindowBottom == 0 && e.Rotation == 0;
  e.TransformActive = identity ? 0 : 1;
}

void WorldToScreen(float wx, float wy, int16_t& sx, int16_t& sy) {
  const EngineState& e = Engine;
  const state::Configuration& c = state::Config;
  if (e.TransformActive == 0) {
    sx = To16(int32_t{base::Cint(wx)} + c.AreaLeft);
    sy = To16(int32_t{c.AreaBottom} - base::Cint(wy));
    return;
  }
  float x = e.AreaCentreX - (e.WindowCentreX - wx) * e.PixelsPerUnitX;
  float y = (e.WindowCentreY - wy) * e.PixelsPerUnitY + e.AreaCentreY;
  if (e.Rotation != 0) {
    // The turned picture is stretched so that it still fills the wider than high area.
    const TurnedPoint turned = Turn(x, y, e.AreaCentreX, e.AreaCentreY, true);
    const float s = std::fabs(std::sin(e.Rotation));
    const float q = AreaWidth() / AreaHeight();
    const float t = 1.0f - AreaHeight() / AreaWidth();
    x = std::cos(turned.angle) * (s * q / 4.0f + 1.0f) * turned.distance + e.AreaCentreX;
    y = e.AreaCentreY - std::sin(turned.angle) * (1.0f - s * t) * turned.distance;
  }
  x = std::clamp(x, -kScreenLimit, kScreenLimit);
  y = std::clamp(y, -kScreenLimit, kScreenLimit);
  sx = base::Cint(x);
  sy = base::Cint(y);
}

void ScreenToWorld(int16_t sx, int16_t sy, float& wx, float& wy) {
  const EngineState& e = Engine;
  wx = (static_cast<float>(sx) - e.AreaCentreX) / e.PixelsPerUnitX + e.WindowCentreX;
  wy = e.WindowCentreY - (static_cast<float>(sy) - e.AreaCentreY) / e.PixelsPerUnitY;
}

void WorldToPage(float wx, float wy, int16_t& px, int16_t& py) {
  const EngineState& e = Engine;
  float x =
      kPageCentreX - (e.WindowCentreX - wx) / (e.WindowRight - e.WindowLeft) * 2399.0f * e.ScaleX;
  float y =
      (e.WindowCentreY - wy) / (e.WindowTop - e.WindowBottom) * 1499.0f * e.ScaleY + kPageCentreY;
  if (e.Rotation != 0) {
    // Shrunk and stretched so that the turned picture stays on the 1.6 : 1 page.
    const TurnedPoint turned = Turn(x, y, kPageCentreX, kPageCentreY, true);
    const float s = std::fabs(std::sin(e.Rotation));
    const float r = turned.distance * (1.0f - s * 0.375f);
    x = std::cos(turned.angle) * (s * 1.6f / 2.0f + 1.0f) * r + kPageCentreX;
    y = kPageCentreY - std::sin(turned.angle) * (1.0f - s * 0.375f / 3.0f) * r;
  }
  px = base::Cint(x);
  py = base::Cint(y);
}

void WorldToPlotter(float wx, float wy, float& px, float& py) {
  const EngineState& e = Engine;
  float x = e.WindowCentreX - (e.WindowCentreX - wx) * e.ScaleX;
  float y = e.WindowCentreY - (e.WindowCentreY - wy) * e.ScaleY;
  if (e.Rotation != 0) {
    const TurnedPoint turned = Turn(x, y, e.WindowCentreX, e.WindowCentreY, false);
    x = std::cos(turned.angle) * turned.distance + e.WindowCentreX;
    y = std::sin(turned.angle) * turned.distance + e.WindowCentreY;
  }
  px = x + e.PlotOffsetX;
  py = y + e.PlotOffsetY;
}

}  // namespace engine
