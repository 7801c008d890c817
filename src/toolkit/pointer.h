// The graphics pointer as the event service draws it: by exclusive-or, so that drawing the same
// image again at the same place removes it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video/graphics.h"

namespace toolkit {

struct PointerState {
  int16_t ShapeDrawn = 0;  // 0: no pointer on the screen
  int16_t DrawnX = 0;      // where the image of the drawn shape was put
  int16_t DrawnY = 0;
  std::array<platform::PlanarImage, 9> Images;  // shapes 1..8 (0 is not used)
};

extern PointerState Pointer;
void ResetPointer();

// Removes the pointer from the screen; does nothing when none is drawn.
void HidePointer();

}  // namespace toolkit
