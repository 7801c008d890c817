// The main menu loop of the drawing program: one event at a time from the event service, the
// menu bar, the side panels, the exit question and the loops of the sixteen items.
#pragma once

#include <cstdint>
#include <string>

namespace frame {

// Item 14's text typed with the text tool and not yet recorded, with its place, colour and size.
struct PendingText {
  std::string text;
  int16_t x = 0, y = 0, colour = 0, size = 1;
};

struct MainLoopState {
  PendingText Pending;
};

extern MainLoopState MainLoop;
void ResetMainLoop();

// Runs the main menu from no item selected until the user leaves the program, which ends the
// process.
[[noreturn]] void RunMainMenu();

}  // namespace frame
