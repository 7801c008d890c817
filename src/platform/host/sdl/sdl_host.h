// The window host: SDL2 for the window, the keyboard, the mouse and the sound.
//
// The window shows the visible video page scaled to a 4:3 picture (so that the 640 x 200 and
// 640 x 350 modes keep the shape of the monitor), by a whole factor where one fits. Keys become
// PC keys for the emulated BIOS; characters come from the host's keyboard layout. The host
// pointer is hidden over the window and drives the mouse driver, so that the program's own
// pointer sits where the host pointer is. Closing the window reaches the program as its exit key
// (F10); a second close within two seconds ends the program at once.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace host {

struct WindowOptions {
  std::string title = "TRACELIN";
  std::string soundLog;    // tunes appended one per line; empty for none
  std::string screenshot;  // the visible screen as a PNG when the program ends; empty for none
  int scale = 0;           // initial window scale; 0 chooses one to fit the desktop
  bool sound = true;       // off: the tunes take their time silently
  int volume = 100;        // 0 .. 100
};

// Opens the window. Gives null (with the reason in error) when no window can be opened.
std::unique_ptr<Host> OpenWindowHost(const WindowOptions& options, std::string& error);

}  // namespace host
