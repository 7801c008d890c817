// The screen capture into the picture buffers: the two image buffers of saved-area slot 2, the
// upper one for the first 240 rows of a rectangle and the lower one for the rest. The same
// buffers are the drawing area's undo snapshot, so a capture replaces any snapshot held there.
#pragma once

#include <cstdint>

#include "toolkit/screen.h"

namespace output {

constexpr int16_t kPictureSlot = 2;

// How CapturePicture takes its rectangle.
enum class CaptureKind : int16_t {
  DragExact,    // a rubber band from the first corner, kept as dragged (copy and move a block)
  DragWidened,  // a rubber band, then widened to a multiple of 16 pixels (flip, save a rectangle)
  GivenWidened  // the corners as passed, widened (save the whole drawing area)
};

// The corners are in and out: for a drag (x1, y1) is the start corner; on return the corners are
// ordered and widened as the kind asks, and height and width are those of the captured picture.
// The pointer is hidden.
void CapturePicture(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, int16_t& height,
                    int16_t& width, CaptureKind kind);

toolkit::SavedAreaSlot& PictureBuffers();
void ReleasePictureBuffers();

}  // namespace output
