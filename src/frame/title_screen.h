// The title screen of the drawing program: shown in text mode after the configuration has been
// read or made, until the user presses a key.
#pragma once

namespace frame {

// Shows the title, pauses (Esc cuts the pause short, and keys typed meanwhile are dropped) and
// waits for a key with a character; Esc runs the setup dialog from the title screen. Loads the
// setup texts when they are not loaded and releases them at the end.
void ShowTitleScreen();

}  // namespace frame
