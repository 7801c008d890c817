#include "output/picture_capture.h"

#include <utility>

#include "platform/video/graphics.h"
#include "state/program_state.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"

namespace output {

namespace {

using state::Config;

bool WholeWords(int16_t x1, int16_t x2) { return (x2 - x1 + 1) % 16 == 0; }

// Grows the rectangle a pixel at a time, left first, until its width is a multiple of 16. The
// drawing area is such a multiple, so this ends at its edges at the latest; a rectangle that
// cannot grow any more is taken as it is.
void WidenToWords(int16_t& x1, int16_t& x2) {
  while (!WholeWords(x1, x2)) {
    bool grown = false;
    if (x1 > Config.AreaLeft) {
      --x1;
      grown = true;
    }
    if (!WholeWords(x1, x2) && x2 < Config.AreaRight) {
      ++x2;
      grown = true;
    }
    if (!grown) return;
  }
}

}  // namespace

toolkit::SavedAreaSlot& PictureBuffers() { return toolkit::Screen.Slots[kPictureSlot]; }

void ReleasePictureBuffers() { toolkit::ReleaseArea(kPictureSlot); }

void CapturePicture(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, int16_t& height,
                    int16_t& width, CaptureKind kind) {
  if (kind != CaptureKind::GivenWidened) toolkit::DragRectangle(x1, y1, x2, y2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (kind != CaptureKind::DragExact) WidenToWords(x1, x2);
  toolkit::HidePointer();
  toolkit::SavedAreaSlot& buffers = PictureBuffers();
  if (y2 - y1 + 1 > toolkit::kRowsPerBuffer) {
    platform::GetImage(x1, y1, x2, y1 + toolkit::kRowsPerBuffer - 1, buffers.upper);
    platform::GetImage(x1, y1 + toolkit::kRowsPerBuffer, x2, y2, buffers.lower);
  } else {
    platform::GetImage(x1, y1, x2, y2, buffers.upper);
    buffers.lower = platform::PlanarImage{};
  }
  width = buffers.upper.width;
  height = static_cast<int16_t>(buffers.upper.height + buffers.lower.height);
}

}  // namespace output
