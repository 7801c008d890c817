// The video BIOS services the programs call: modes, colours, palette registers, pages, the text
// cursor, scrolling and writing characters.
//
// The services keep the text colours, the display page and the cursor shape of their own, as
// the real service layer does. In text mode they work on the character cells of the display page;
// in graphics modes characters are drawn with the adapter's ROM font into the cell grid of the
// mode (8 x 16 cells in modes 18 and 17, 8 x 14 in mode 16, 8 x 8 in modes 14 and 6), on the
// display page. Every call that changes what can be seen marks the screen as changed.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct VideoServiceState {
  int16_t mode = 3;         // the last mode set successfully
  int16_t displayPage = 0;  // the page all text calls use
  int16_t cursorStart = 0;  // the shape RestoreCursorShape puts back
  int16_t cursorEnd = 7;
  int16_t foreground = 15;  // text modes: the whole attribute (foreground + 16 x background)
  int16_t background = 0;
  int16_t fillAttribute = 15;  // what cleared and scrolled-in cells are filled with
};

extern VideoServiceState VideoServices;
void ResetVideoServices();

// Whether a BIOS mode number is a text mode (modes below 4 and mode 7).
bool IsTextMode(int16_t mode);

// Sets a mode. failed = 1, and nothing changes, when the adapter cannot show it (CGA: modes 3
// and 6; EGA: 3, 6, 14, 16; VGA: 3, 6, 14, 16, 17, 18). The fill attribute becomes the
// foreground in text modes and 0 in graphics modes.
void SetVideoMode(int16_t mode, int16_t& failed);

// Text modes: foreground and fill attribute = foreground + 16 x background.
// Graphics modes: the foreground is the given colour, the fill attribute the background.
void SetColours(int16_t foreground, int16_t background);

// Loads palette register 0..15 with an adapter colour value; other registers are ignored.
void SetPaletteRegister(int16_t paletteRegister, int16_t value);

// Remembers the page for the text calls and shows it when the mode has that page.
void SelectPage(int16_t page);

// The text cursor of the display page.
void SetCursor(int16_t row, int16_t column);
void HideCursor();
void RestoreCursorShape();

// Moves the cell rectangle (corners included) up or down by lines rows, filling the rows that
// come free with the fill attribute (graphics modes: with the fill attribute as colour). Zero
// lines, or more than the rectangle has, clear it. The rectangle is cut to the screen.
void ScrollUp(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t lines);
void ScrollDown(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t lines);

// Puts the cursor at (row, column) and writes the character count times from there in the
// foreground colour; the cursor stays where it was put.
void WriteRepeated(int16_t row, int16_t column, int16_t character, int16_t count);

// Writes the bytes of text from (row, column) on, one cell each, in the foreground colour; the
// cursor ends after the last one. An empty text writes nothing and leaves the cursor alone.
void WriteText(int16_t row, int16_t column, const std::string& text);

// Both writes continue on the next row after column 79, and stop at the end of the screen.

// Read-back of a text cell of the display page: its character and attribute; 0 outside the
// screen or in graphics modes.
uint8_t TextCellCharacter(int16_t row, int16_t column);
uint8_t TextCellAttribute(int16_t row, int16_t column);

// The cell grid of the mode in force: 80 columns and this many rows.
int CellRows();

// The columns and rows of text cells the host shows, from the top-left corner: fewer than the
// screen's in a terminal that is too small for it.
void VisibleTextCells(int16_t& columns, int16_t& rows);

}  // namespace platform
