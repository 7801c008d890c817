// The mappings between world coordinates (single precision, y up), screen pixels, the page
// device's 2400 x 1500 page (y down) and the plotter's user units (y up).
//
// The window, the scale and the rotation of Engine define them; SetTransform derives the values
// the mappings use and must run whenever the window or the scale changes. Each output rotates the
// picture about its own centre itself; the screen and the page stretch the turned picture so
// that it keeps filling the output.
#pragma once

#include <cstdint>

namespace engine {

// Farthest a mapped screen point may lie from the origin, so that the line primitive's
// arithmetic never overflows.
constexpr float kScreenLimit = 22000.0f;

// Recomputes the derived mapping values; (px, py) is the pixel whose world point becomes the
// reference of the relative coordinate read-out.
void SetTransform(int16_t px, int16_t py);

// World to screen pixels. Without an active transform the window is the drawing area pixel for
// pixel; otherwise the result is limited to +-kScreenLimit.
void WorldToScreen(float wx, float wy, int16_t& sx, int16_t& sy);

// Screen pixels to world, without the rotation: the recorder stores unrotated coordinates.
void ScreenToWorld(int16_t sx, int16_t sy, float& wx, float& wy);

// World to page units; the window is spread over 2399 x 1499 units about the centre (1200, 750).
void WorldToPage(float wx, float wy, int16_t& px, int16_t& py);

// World to plotter user units, with the plotter's origin shift added.
void WorldToPlotter(float wx, float wy, float& px, float& py);

}  // namespace engine
