// The main menu loop of the drawing program: one event at a time from the event service, the
// menu bar, the side panels, the exit question and the loops of the sixteen items.
#pragma once

namespace frame {

// Runs the main menu from no item selected until the user leaves the program, which ends the
// process.
[[noreturn]] void RunMainMenu();

}  // namespace frame
