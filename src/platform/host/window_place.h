// Where a window was and how large, kept between starts in a small text file of the user's
// state directory:
//   position X Y
//   size WIDTH HEIGHT
//   fullscreen 0|1
// The size and position are those of the window outside fullscreen.
#pragma once

#include <string>

namespace host {

struct WindowPlace {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool fullscreen = false;
};

// False, place unchanged, when the file is missing or not one of ours (a damaged file is simply
// not used).
bool ReadWindowPlace(const std::string& path, WindowPlace& place);

// Replaces the file whole (its directory is made when missing). False when it cannot be written.
bool WriteWindowPlace(const std::string& path, const WindowPlace& place);

}  // namespace host
