// The DOS shell: the drawing program steps aside into the text screen, runs the command
// interpreter for the user and comes back to the graphics screen with the drawing unchanged.
// The drawing area travels through saved-area slot 2, so the undo snapshot is gone afterwards.
#pragma once

#include <cstdint>

namespace tools {

// Message: no command interpreter can be started (no terminal to run it in).

// Ctrl+F1: the whole shell, from the graphics screen back to it. Without an interpreter to
// start, message 58 on the graphics screen instead, and nothing else happens.
void DosShell();

// The graphics start and the main screen belong to the frame above; the program's start-up sets
// these.
extern void (*StartGraphicsHook)();
extern void (*DrawMainScreenHook)(int16_t page);

// Whether the shell can run; shows message 58 when it cannot.
bool CheckShellAvailable();

// The pieces that the settings screen runs around its setup dialog as well.
// Hides the pointer, keeps the drawing area in slot 2 (the undo snapshot is released) and
// switches to the cleared text screen.
void LeaveGraphicsScreen();
// Dialogue text 35, the interactive command interpreter (only what the user types into it
// runs), then the memory check: too little memory ends the program with message 47.
void RunShellSession();
// The graphics mode again (the clean copy of the main screen on video page 1 rebuilt on the
// 640 x 350 screen), the main screen, and the drawing area put back.
void ReturnToGraphicsScreen();

}  // namespace tools
