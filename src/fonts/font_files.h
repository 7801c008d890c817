// The font state of the drawing program and its font files: the current font, the default font
// kept beside it for the program's own small text, and the text size.
//
// The default font TRACELIN.FON is read from the start directory at start-up; the program cannot
// run without it, and no font is ever saved under its name.
#pragma once

#include <cstdint>
#include <string>

#include "fonts/font_format.h"

namespace fonts {

constexpr const char* kDefaultFontName = "TRACELIN.FON";

struct FontState {
  GlyphTable FontGlyphs{};     // the current font; row r of code n is word 16 n + r
  GlyphTable DefaultGlyphs{};  // the default font as loaded at start-up
  int16_t FontWidth = 0;       // pixel columns drawn, and the advance at scale 1
  int16_t FontHeight = 0;      // pixel rows drawn
  int16_t DefaultFontWidth = 0;
  int16_t DefaultFontHeight = 0;
  int16_t TextScaleX = 1;
  int16_t TextScaleY = 1;
  int16_t DefaultFontActive = 0;  // 1 while text is drawn with the default font
  // The current font as it was last loaded or saved: one that differs has changes to save.
  GlyphTable SavedGlyphs{};
  int16_t SavedWidth = 0;
  int16_t SavedHeight = 0;
  std::string SavedTitle;
};

extern FontState Fonts;
void ResetFonts();

// Reads directory "\" name (name alone when directory is empty) into the current font. result 0,
// or the number of the message shown: the file checks' numbers, 33 for a header whose check word
// is wrong or a file too short to be a font (FontWidth and FontHeight then hold the header's
// values when it has them; glyphs and title stay). characterWidth is TextScaleX x FontWidth.
void LoadFont(const std::string& directory, const std::string& name, std::string& title,
              int16_t& characterWidth, int16_t& result);

// TRACELIN.FON from the start directory at scale 1 x 1, kept as the default font too. When it
// cannot be loaded, message 34 is shown and the program ends.
void LoadDefaultFont(std::string& name, std::string& title, int16_t& characterWidth,
                     int16_t& result);

// Asks for the name (starting from name), then writes the current font to UserDirectory "\" name
// after the save checks, which may add the extension ".FON". result 0; 1 when the user cancelled
// or would not replace the file; otherwise the number of the message shown: 35 for the default
// font's name in any letter case (nothing asked further, nothing written).
void SaveFont(std::string& name, const std::string& title, int16_t& result);

// The current font with this title is the one in its file (just loaded or saved).
void MarkFontSaved(const std::string& title);

// Whether the current font's glyphs, size or title (given) differ from those last loaded or saved.
bool FontUnsaved(const std::string& title);

// Size 1..4 sets TextScaleX and TextScaleY to 1 x 1, 1 x 2, 2 x 3 or 2 x 4; any other size leaves
// them. characterWidth is TextScaleX x FontWidth either way.
void SetTextSize(int16_t& characterWidth, int16_t size);

// The text size, read back as TextScaleY.
void GetTextSize(int16_t& size);

}  // namespace fonts
