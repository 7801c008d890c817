// What the fonts hand to the drawing recorder. The recorder belongs to the engine, above the
// fonts; the program's start-up fills this in. A hook left empty records nothing.
#pragma once

#include <cstdint>
#include <string>

namespace fonts {

struct FontRecording {
  // A set-font command naming the font just loaded, without its extension.
  void (*font)(const std::string& name) = nullptr;
  // A text item in the current font, from (x, y) at the text size.
  void (*text)(int16_t x, int16_t y, int16_t size, int16_t colour,
               const std::string& text) = nullptr;
  // A text-size command.
  void (*textSize)(int16_t size) = nullptr;
};

extern FontRecording Recording;

}  // namespace fonts
