// The window host: SDL2 for the window, the keyboard, the mouse and the sound.
//
// The window shows the visible video page as a 4:3 picture (so that the 640 x 200 and 640 x 350
// modes keep the shape of the monitor), as large as the window holds, letterboxed
// (picture_fit.h). Keys become PC keys for the emulated BIOS; characters come from the host's
// keyboard layout. The host keeps a few keys no program of ours uses: Alt+Enter and F11 toggle
// fullscreen (unless the options give them away) and Ctrl+F12 writes a screenshot into the
// pictures folder. The host pointer is hidden over the window and drives the mouse driver, so
// that the program's own pointer sits where the host pointer is. Closing the window reaches the
// program as its exit key (F10); a second close within two seconds ends the program at once.
// The title names the program and its document, with a * while that has changes not saved.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/window_options.h"

namespace host {

// Opens the window. Gives null (with the reason in error) when no window can be opened.
std::unique_ptr<Host> OpenWindowHost(const WindowOptions& options, std::string& error);

}  // namespace host
