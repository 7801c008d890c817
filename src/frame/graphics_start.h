// Switching into the configured graphics mode, and the one way the drawing program ends.
#pragma once

namespace frame {

// Enters GraphicsMode; an adapter that cannot show it ends the program with message 50.
void StartGraphics();

// Back to text mode, the keyboard buffer emptied, and the process ends with exit code 0 (in a
// batch run Run.EndStatus, 1).
// Nothing is saved.
[[noreturn]] void EndProgram();

}  // namespace frame
