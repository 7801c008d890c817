// The setup dialog: the installation values of TRACELIN.CFG, asked on seven pages of the text
// screen and written to the file when the user finishes.
#pragma once

#include <cstdint>

namespace resources {

// Mode 1, the first installation: every page must be done before the file may be written.
// Mode 2, from the title screen: every page counts as done, so the file can be written at once.
// Mode 3, from the settings screen: the colour and printer pages, then the file; the setup texts
// are released afterwards (modes 1 and 2 leave them to the title screen).
// Returns once the file is written. Quitting from the menu, or a file that cannot be written
// (after the drive check's message), ends the program.
void SetupDialog(int16_t mode);

}  // namespace resources
