// The coordinate read-out on the option row while recording.
#pragma once

#include <cstdint>

namespace engine {

// While recording with main menu item 1, 2, 4, 8 or 11, shows the world coordinates of screen
// pixel (sx, sy) at columns 21 and 29 of row 1; with relative not 0, their differences from the
// reference point at columns 53 and 61.
void ShowCursorCoordinates(int16_t sx, int16_t sy, int16_t relative);

}  // namespace engine
