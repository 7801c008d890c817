// The one way the drawing program ends.
#pragma once

namespace state {

// Puts the screen back in text mode before the end. The screen belongs to the toolkit, which
// sits above; the program's start-up sets this to the toolkit's text screen.
extern void (*TextScreenAtEnd)();

// Back to text mode, the keyboard buffer emptied, and the process ends with exit code 0 (in a
// batch run Run.EndStatus, 1).
// Nothing is saved.
[[noreturn]] void EndProgram();

}  // namespace state
