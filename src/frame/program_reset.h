// One call that puts the whole program in its state before the start-up: the emulated machine
// and every subsystem's program-wide state.
#pragma once

namespace frame {

void ResetWholeProgram();

}  // namespace frame
