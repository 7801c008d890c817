#include "platform/video/video_services.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/video/graphics_observer.h"
#include "platform/video/rom_font.h"
#include "platform/video/video_state.h"

namespace platform {

VideoServiceState VideoServices;

void ResetVideoServices() { VideoServices = VideoServiceState{}; }

namespace {

constexpr int kCellWidth = 8;

bool AdapterShows(int16_t mode) {
  switch (Config.adapter) {
    case AdapterLimit::Cga: return mode == 3 || mode == 6;
    case AdapterLimit::Ega: return mode == 3 || mode == 6 || mode == 14 || mode == 16;
    case AdapterLimit::Vga: return FindMode(mode) != nullptr;
  }
  return false;
}

// The page the text calls work on, when the mode has it.
bool ServicePage(int& page) {
  page = VideoServices.displayPage;
  if (page < 0 || page >= Video.info.pages) return false;
  return Video.info.graphics ? !Video.pixels[page].empty() : page < kTextPages;
}

int CellsPerPage() { return kTextColumns * CellRows(); }

// A colour number as the graphics screen holds it.
uint8_t ScreenColour(int value) { return static_cast<uint8_t>(value & (Video.info.colours - 1)); }

// Draws one character into a graphics cell: its pixels in the colour, the rest of the cell 0.
void DrawCell(uint8_t* pixels, int row, int column, uint8_t code, uint8_t colour) {
  const int cellHeight = Video.info.cellHeight;
  const uint8_t* glyph = RomGlyph(cellHeight, code);
  if (glyph == nullptr) return;
  const int width = Video.info.width;
  uint8_t* line = pixels + static_cast<size_t>(row) * cellHeight * width + column * kCellWidth;
  for (int y = 0; y < cellHeight; ++y, line += width) {
    for (int x = 0; x < kCellWidth; ++x) line[x] = (glyph[y] & (0x80 >> x)) ? colour : 0;
  }
}

// Function 9 at a place counted in cells from the top left of the page; off the page: nothing.
void PutCharacter(int page, int place, uint8_t code) {
  if (place < 0 || place >= CellsPerPage()) return;
  if (Video.info.graphics) {
    const int row = place / kTextColumns;
    const int column = place % kTextColumns;
    DrawCell(Video.pixels[page].data(), row, column, code, ScreenColour(VideoServices.foreground));
    if (GraphicsObserver* observer = CurrentGraphicsObserver()) {
      const int height = Video.info.cellHeight;
      observer->PixelsWritten(page, column * kCellWidth, row * height,
                              (column + 1) * kCellWidth - 1, (row + 1) * height - 1);
    }
  } else {
    const auto attribute = static_cast<uint16_t>(VideoServices.foreground & 0xFF);
    Video.cells[page][place] = static_cast<uint16_t>(code | (attribute << 8));
  }
}

// A cell rectangle cut to the screen, and how many rows it moves (all of them: cleared).
struct ScrollArea {
  int left, top, right, bottom, lines;
};

bool CutToScreen(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t lines,
                 ScrollArea& area) {
  area.left = std::max<int>(left, 0);
  area.top = std::max<int>(top, 0);
  area.right = std::min<int>(right, kTextColumns - 1);
  area.bottom = std::min<int>(bottom, CellRows() - 1);
  if (area.left > area.right || area.top > area.bottom) return false;
  const int height = area.bottom - area.top + 1;
  area.lines = lines & 0xFF;  // the count travels in one byte register
  if (area.lines == 0 || area.lines > height) area.lines = height;
  return true;
}

// Moves the rectangle's rows by area.lines, up (direction 1) or down (-1), and fills the rows
// that came free. Graphics modes move whole pixel rows of the cells.
void Scroll(const ScrollArea& area, int direction) {
  int page = 0;
  if (!ServicePage(page)) return;
  const int unit = Video.info.graphics ? Video.info.cellHeight : 1;
  const int top = area.top * unit;
  const int bottom = (area.bottom + 1) * unit - 1;
  const int shift = area.lines * unit;
  const int kept = bottom - top + 1 - shift;
  if (Video.info.graphics) {
    const int width = Video.info.width;
    uint8_t* pixels = Video.pixels[page].data();
    const int x = area.left * kCellWidth;
    const auto span = static_cast<size_t>((area.right - area.left + 1) * kCellWidth);
    auto row = [&](int y) { return pixels + static_cast<size_t>(y) * width + x; };
    for (int i = 0; i < kept; ++i) {
      const int to = direction > 0 ? top + i : bottom - i;
      std::copy_n(row(to + direction * shift), span, row(to));
    }
    const uint8_t fill = ScreenColour(VideoServices.fillAttribute);
    for (int i = kept; i < bottom - top + 1; ++i) {
      std::fill_n(row(direction > 0 ? top + i : bottom - i), span, fill);
    }
    if (GraphicsObserver* observer = CurrentGraphicsObserver()) {
      observer->PixelsWritten(page, x, top, x + static_cast<int>(span) - 1, bottom);
    }
  } else {
    uint16_t* cells = Video.cells[page].data();
    const auto span = static_cast<size_t>(area.right - area.left + 1);
    auto row = [&](int r) { return cells + r * kTextColumns + area.left; };
    for (int i = 0; i < kept; ++i) {
      const int to = direction > 0 ? top + i : bottom - i;
      std::copy_n(row(to + direction * shift), span, row(to));
    }
    const auto blank = static_cast<uint16_t>(' ' | ((VideoServices.fillAttribute & 0xFF) << 8));
    for (int i = kept; i < bottom - top + 1; ++i) {
      std::fill_n(row(direction > 0 ? top + i : bottom - i), span, blank);
    }
  }
  TouchVideo();
}

bool TextCell(int16_t row, int16_t column, uint16_t& cell) {
  int page = 0;
  if (Video.info.graphics || !ServicePage(page)) return false;
  if (row < 0 || row >= kTextLines || column < 0 || column >= kTextColumns) return false;
  cell = Video.cells[page][row * kTextColumns + column];
  return true;
}

}  // namespace

bool IsTextMode(int16_t mode) { return mode < 4 || mode == 7; }

int CellRows() {
  return Video.info.graphics ? Video.info.height / Video.info.cellHeight : kTextLines;
}

void VisibleTextCells(int16_t& columns, int16_t& rows) {
  int shownColumns = kTextColumns, shownRows = kTextLines;
  if (HostAttached()) CurrentHost().GetDisplay().VisibleCells(shownColumns, shownRows);
  columns = static_cast<int16_t>(std::clamp(shownColumns, 0, 9999));
  rows = static_cast<int16_t>(std::clamp(shownRows, 0, 9999));
}

void SetVideoMode(int16_t mode, int16_t& failed) {
  if (!AdapterShows(mode) || !EnterMode(mode)) {
    failed = 1;
    return;
  }
  failed = 0;
  VideoServices.mode = mode;
  VideoServices.fillAttribute = IsTextMode(mode) ? VideoServices.foreground : int16_t{0};
  // A mode set puts back the power-on cursor and blinking.
  Video.cursorStart = 6;
  Video.cursorEnd = 7;
  Video.blinkEnabled = true;
}

void SetColours(int16_t foreground, int16_t background) {
  VideoServices.background = background;
  if (IsTextMode(VideoServices.mode)) {
    // Function 0Bh with BH = 1 chooses a palette of the 320 x 200 modes: nothing to see here.
    VideoServices.foreground = static_cast<int16_t>(foreground + 16 * background);
    VideoServices.fillAttribute = VideoServices.foreground;
  } else {
    VideoServices.foreground = foreground;
    VideoServices.fillAttribute = background;
  }
}

void SetPaletteRegister(int16_t paletteRegister, int16_t value) {
  if (paletteRegister < 0 || paletteRegister >= static_cast<int16_t>(Video.palette.size())) return;
  Video.palette[paletteRegister] = static_cast<uint8_t>(value & 0x3F);
  TouchVideo();
}

void SelectPage(int16_t page) {
  VideoServices.displayPage = page;
  if (page >= 0 && page < Video.info.pages) {
    Video.displayPage = page;
    TouchVideo();
  }
}

void SetCursor(int16_t row, int16_t column) {
  const int page = VideoServices.displayPage;
  if (page < 0 || page >= kTextPages) return;
  Video.cursorRow[page] = row;
  Video.cursorColumn[page] = column;
  TouchVideo();
}

void HideCursor() {
  Video.cursorStart = 0x20;
  TouchVideo();
}

void RestoreCursorShape() {
  Video.cursorStart = static_cast<uint8_t>(VideoServices.cursorStart);
  Video.cursorEnd = static_cast<uint8_t>(VideoServices.cursorEnd);
  TouchVideo();
}

void ScrollUp(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t lines) {
  ScrollArea area{};
  if (CutToScreen(left, top, right, bottom, lines, area)) Scroll(area, 1);
}

void ScrollDown(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t lines) {
  ScrollArea area{};
  if (CutToScreen(left, top, right, bottom, lines, area)) Scroll(area, -1);
}

void WriteRepeated(int16_t row, int16_t column, int16_t character, int16_t count) {
  SetCursor(row, column);
  int page = 0;
  if (!ServicePage(page)) return;
  const int start = row * kTextColumns + column;
  const int times = static_cast<uint16_t>(count);  // the count travels in a 16-bit register
  for (int i = 0; i < times; ++i) PutCharacter(page, start + i, static_cast<uint8_t>(character));
  TouchVideo();
}

void WriteText(int16_t row, int16_t column, const std::string& text) {
  if (text.empty()) return;
  int page = 0;
  if (ServicePage(page)) {
    int place = row * kTextColumns + column;
    for (char code : text) PutCharacter(page, place++, static_cast<uint8_t>(code));
  }
  SetCursor(row, static_cast<int16_t>(column + static_cast<int>(text.size())));
}

uint8_t TextCellCharacter(int16_t row, int16_t column) {
  uint16_t cell = 0;
  return TextCell(row, column, cell) ? static_cast<uint8_t>(cell & 0xFF) : 0;
}

uint8_t TextCellAttribute(int16_t row, int16_t column) {
  uint16_t cell = 0;
  return TextCell(row, column, cell) ? static_cast<uint8_t>(cell >> 8) : 0;
}

}  // namespace platform
