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
  // What the host was last told of the drawing: its name and whether it had changes to save
  // (-1 before it was told anything).
  std::string ToldName;
  int16_t ToldUnsaved = -1;
};

extern MainLoopState MainLoop;
void ResetMainLoop();

// Tells the host the drawing's name and whether anything is unsaved (the script, the current font
// or the chart table differs from what was last loaded, saved or made new), when either has
// changed since it was told last; a window shows them in its title.
void TellDocument();

// Runs the main menu from no item selected until the user leaves the program, which ends the
// process.
[[noreturn]] void RunMainMenu();

}  // namespace frame
