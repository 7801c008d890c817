// The settings screen of main-menu item 13: one window for the working options of the tools
// (rectangle fill, active pointing device, grid, fill mode), the mouse speed, the drawing
// directory and the palette, with requests for the setup dialog and the DOS shell.
//
// Only the mouse speed, the drawing directory and the palette go into the configuration file,
// and only when one of them changed; the other options last until the program ends. Cancel
// puts back everything but the palette, whose confirmed changes stay on the screen unwritten.
#pragma once

#include <cstdint>

namespace tools {

// The flags of one run of the settings screen, all 0 when it opens.
struct SettingsState {
  int16_t PaletteChanged = 0;  // a palette value was stepped: OK writes the configuration
  int16_t SetupRequested = 0;  // OK runs the setup dialog's colour and printer pages
  int16_t ShellRequested = 0;  // OK runs the DOS shell
};

extern SettingsState Settings;
void ResetSettings();

// Runs the window once; OK applies, Cancel (or a configuration that cannot be written) restores.
void SettingsScreen();

// The palette window: holding a button on a colour's swatch steps its palette value, the left
// button down and any other up, wrapping between 0 and PaletteMax; each step sets
// PaletteChanged. Cancel loads the old values back. With the keypad, which has no button to
// hold, Enter steps up, a pointer move steps down and any other command key stops.
void PaletteEditor();

}  // namespace tools
