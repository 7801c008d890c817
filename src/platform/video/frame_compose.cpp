#include "platform/video/frame_compose.h"

#include <algorithm>
#include <array>

#include "platform/video/rom_font.h"

namespace platform {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kBottomLine = kCellHeight - 1;

// For each byte of a glyph row, eight masks: all ones where the pixel is set.
using RowMasks = std::array<std::array<uint32_t, kCellWidth>, 256>;

const RowMasks& GlyphRowMasks() {
  static const RowMasks masks = [] {
    RowMasks m{};
    for (int bits = 0; bits < 256; ++bits) {
      for (int x = 0; x < kCellWidth; ++x) m[bits][x] = (bits & (0x80 >> x)) ? ~0U : 0U;
    }
    return m;
  }();
  return masks;
}

// The RGB colour of every colour number, through the palette registers.
std::array<uint32_t, 256> ColourTable(const VideoState& video) {
  std::array<uint32_t, 16> registers{};
  for (size_t i = 0; i < registers.size(); ++i) {
    registers[i] = AdapterColour(video.palette[i], video.info.cgaColours);
  }
  std::array<uint32_t, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = registers[i & 15];
  return table;
}

void ComposeGraphics(const VideoState& video, host::Frame& frame) {
  const auto colours = ColourTable(video);
  const std::vector<uint8_t>& page = video.pixels[static_cast<size_t>(video.displayPage)];
  if (page.size() != frame.pixels.size()) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), colours[0]);
    return;
  }
  std::transform(page.begin(), page.end(), frame.pixels.begin(),
                 [&colours](uint8_t colour) { return colours[colour]; });
}

void ComposeText(const VideoState& video, bool blinkVisible, host::Frame& frame) {
  const auto colours = ColourTable(video);
  const RowMasks& masks = GlyphRowMasks();
  const auto& cells = video.cells[static_cast<size_t>(video.displayPage)];
  const int backgroundMask = video.blinkEnabled ? 7 : 15;
  const bool blinkHidden = video.blinkEnabled && !blinkVisible;
  for (int row = 0; row < kTextLines; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const uint16_t cell = cells[static_cast<size_t>(row * kTextColumns + column)];
      const int attribute = cell >> 8;
      const uint32_t foreground = colours[attribute & 15];
      const uint32_t background = colours[(attribute >> 4) & backgroundMask];
      const bool blank = blinkHidden && (attribute & 0x80);
      const uint8_t* glyph = RomGlyph(kCellHeight, static_cast<uint8_t>(cell & 0xFF));
      uint32_t* out = frame.pixels.data() + (row * kCellHeight) * frame.width + column * kCellWidth;
      for (int y = 0; y < kCellHeight; ++y, out += frame.width) {
        const auto& mask = masks[blank ? 0 : glyph[y]];
        for (int x = 0; x < kCellWidth; ++x) {
          out[x] = (foreground & mask[x]) | (background & ~mask[x]);
        }
      }
    }
  }
  int first = 0;
  int last = 0;
  if (!blinkVisible || !CursorScanLines(video.cursorStart, video.cursorEnd, first, last)) return;
  // The cursor sits where the adapter's cursor address points: past column 79 is the next row.
  const auto page = static_cast<size_t>(video.displayPage);
  const int place = video.cursorRow[page] * kTextColumns + video.cursorColumn[page];
  if (place < 0 || place >= kTextColumns * kTextLines) return;
  const int row = place / kTextColumns;
  const int column = place % kTextColumns;
  const uint32_t colour = colours[(cells[static_cast<size_t>(place)] >> 8) & 15];
  for (int y = first; y <= last; ++y) {
    uint32_t* out =
        frame.pixels.data() + (row * kCellHeight + y) * frame.width + column * kCellWidth;
    std::fill_n(out, kCellWidth, colour);
  }
}

}  // namespace

bool CursorScanLines(uint8_t start, uint8_t end, int& first, int& last) {
  if (start & 0x20) return false;
  first = start & 0x1F;
  last = end & 0x1F;
  if (last < first) return false;  // the VGA shows no cursor that ends before it starts
  // Shapes in 8-line units are scaled to the 16-line cell; one within the top four lines stays.
  if (last > 3 && last < 8) {
    if (first + 2 < last) {
      // A tall cursor reaches the bottom line; one that starts low starts at the middle.
      if (first > 2) first = kCellHeight / 2;
      last = kBottomLine;
    } else {
      // A short cursor near the bottom keeps its height and ends one line above the bottom.
      first = kBottomLine - 1 - (last - first);
      last = kBottomLine - 1;
    }
  }
  last = std::min(last, kBottomLine);
  return first <= last;
}

host::Frame ComposeFrame(const VideoState& video, bool blinkVisible) {
  host::Frame frame;
  frame.width = video.info.graphics ? video.info.width : kTextColumns * kCellWidth;
  frame.height = video.info.graphics ? video.info.height : kTextLines * kCellHeight;
  frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height, 0);
  if (video.displayPage < 0 ||
      video.displayPage >= (video.info.graphics ? kGraphicsPages : kTextPages)) {
    return frame;
  }
  if (video.info.graphics) {
    ComposeGraphics(video, frame);
  } else {
    ComposeText(video, blinkVisible, frame);
  }
  return frame;
}

}  // namespace platform
