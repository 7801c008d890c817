// One call that puts the whole program in its state before the start-up: the emulated machine
// and every subsystem's program-wide state.
#pragma once

namespace frame {

// Sets the hooks through which the lower layers reach the higher ones; the reset below and the
// drawing program's start-up call it.
void ConnectLayers();

void ResetWholeProgram();

}  // namespace frame
