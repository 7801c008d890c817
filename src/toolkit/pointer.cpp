#include "toolkit/pointer.h"

namespace toolkit {

PointerState Pointer;

void ResetPointer() { Pointer = PointerState{}; }

void HidePointer() {
  if (Pointer.ShapeDrawn == 0) return;
  platform::PutImage(Pointer.DrawnX, Pointer.DrawnY, Pointer.Images[Pointer.ShapeDrawn],
                     platform::PutAction::ExclusiveOr);
  Pointer.ShapeDrawn = 0;
}

}  // namespace toolkit
