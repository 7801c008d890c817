// A font file loaded as the current font and drawn with at every text size.
#include "engine/text_drawing.h"
#include "fonts/font_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  input.PutFile("FUZZ.FON", data, size);
  std::string title;
  int16_t characterWidth = 0, result = 0;
  fonts::LoadFont("C:", "FUZZ.FON", title, characterWidth, result);
  if (result != 0) return 0;
  for (int16_t textSize = 1; textSize <= 4; ++textSize) {
    fonts::SetTextSize(characterWidth, textSize);
    int16_t mode = engine::kCurrentFontText;
    engine::DrawText("Ag\xdb~" + title, 60, static_cast<int16_t>(40 * textSize), 15, mode);
  }
  return 0;
}
