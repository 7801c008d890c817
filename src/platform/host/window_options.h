// What a window host is opened with. Apart from the window host itself, so that a program that
// never opens a window need not link the window's libraries to say how it would.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace host {

struct WindowOptions {
  std::string title = "TRACELIN";
  std::string soundLog;    // tunes appended one per line; empty for none
  std::string screenshot;  // the visible screen as a PNG when the program ends; empty for none
  int scale = 0;      // initial window scale; 0: the remembered size, or one to fit the desktop
  bool sound = true;  // off: the tunes take their time silently
  int volume = 100;   // 0 .. 100
  bool fullscreen = false;  // start in fullscreen whatever was remembered
  bool smooth = false;      // smooth scaling instead of sharp pixels
  bool fullscreenKeys =
      true;               // Alt+Enter and F11 toggle fullscreen; false gives them to the program
  std::string placeFile;  // where the window's place is remembered; empty for nowhere
  // The screenshot key's folder when the user has no pictures folder.
  std::string screenshotFallback;
};

// How a program opens its window: the window host's opener, given by the programs that can open
// one (null in one that cannot).
using WindowOpener = std::unique_ptr<Host> (*)(const WindowOptions& options, std::string& error);

}  // namespace host
