// The video adapter: its modes, video memory, palette registers and text cursor.
//
// Video memory holds, for each video page, one byte per pixel with the pixel's colour number.
// Where a program speaks of colour planes, plane p is bit p of each pixel's colour; the planar
// form is derived from these bytes where it is needed (images, exclusive-or, picture files).
// Text mode keeps 80 x 25 cells of character and attribute per page. The host only reads the
// visible page through the palette when it presents a frame (see ComposeVisibleFrame).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

constexpr int kTextColumns = 80;
constexpr int kTextLines = 25;
constexpr int kTextPages = 8;
constexpr int kGraphicsPages = 2;

// One BIOS video mode the adapter knows.
struct ModeInfo {
  int16_t mode = 3;
  bool graphics = false;
  int width = 0;   // pixels (text mode: 80 columns of 8 pixels)
  int height = 0;  // pixels (text mode: 25 rows of 16 pixels)
  int colours = 16;
  int planes = 4;           // bits of a pixel's colour number
  int cellHeight = 16;      // ROM character cell height used by the BIOS in this mode
  int pages = 1;            // video pages
  bool cgaColours = false;  // palette values are 4-bit CGA colours rather than 6-bit EGA ones
};

// The modes: text mode 3 and the graphics modes 18, 17, 16, 14 and 6. Null for any other.
const ModeInfo* FindMode(int16_t mode);

struct VideoState {
  ModeInfo info;        // the mode in force
  int displayPage = 0;  // page shown on the screen, used by the text services
  int drawingPage = 0;  // page the graphics library draws into
  // Graphics pages: info.width x info.height colour numbers each (empty in text mode).
  std::array<std::vector<uint8_t>, kGraphicsPages> pixels;
  // Text pages: character in the low byte, attribute in the high byte.
  std::array<std::array<uint16_t, kTextColumns * kTextLines>, kTextPages> cells{};
  std::array<uint8_t, 16> palette{};  // palette registers: colour number -> adapter colour value
  // Text cursor, per page, and its shape (start and end scan lines; hidden when start has 20h).
  std::array<int, kTextPages> cursorRow{};
  std::array<int, kTextPages> cursorColumn{};
  uint8_t cursorStart = 6;
  uint8_t cursorEnd = 7;
  bool blinkEnabled = true;  // attribute bit 7 blinks rather than brightens the background
  // Changes whenever anything that can be seen may have changed; the host compares it.
  uint64_t generation = 0;
};

extern VideoState Video;

// Power-on state: text mode 3, page 0, default palette.
void ResetVideo();

// Puts the adapter into a mode from the table: clears video memory of every page, resets the
// palette registers to the mode's defaults, the display and drawing pages to 0 and the cursors
// to row 0, column 0. Returns false (and changes nothing) for a mode not in the table.
bool EnterMode(int16_t mode);

// The page the graphics library draws into; null in text mode.
inline uint8_t* DrawingPixels() {
  return Video.info.graphics ? Video.pixels[Video.drawingPage].data() : nullptr;
}

// Marks the screen as changed.
inline void TouchVideo() { ++Video.generation; }

// The RGB colour an adapter colour value shows: 6-bit rgbRGB values on EGA and VGA, 4-bit IRGB
// values on the CGA modes. Returned as 0x00RRGGBB.
uint32_t AdapterColour(uint8_t value, bool cgaColours);

}  // namespace platform
