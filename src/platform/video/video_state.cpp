/*
 * Holds the one adapter state, Video, and changes its mode as a unit: EnterMode looks the mode up
 * in a fixed table, copies the entry into Video.info and rebuilds pages, cells, cursors and
 * palette to match. ResetVideo first discards the whole state and then enters mode 3.
 * AdapterColour stands apart from that state and turns one palette value into RGB.
 */
#include "platform/video/video_state.h"

#include <algorithm>

namespace platform {

VideoState Video;

namespace {

// clang-format off
constexpr ModeInfo kModes[] = {
  // mode  graphics width height colours planes cell pages cga
  {3,  false, 640, 400, 16, 4, 16, 8, false},
  {18, true,  640, 480, 16, 4, 16, 1, false},
  {17, true,  640, 480, 2,  1, 16, 1, false},
  {16, true,  640, 350, 16, 4, 14, 2, false},
  {14, true,  640, 200, 16, 4, 8,  2, false},
  {6,  true,  640, 200, 2,  1, 8,  1, true},
};
// The EGA's power-on palette: the sixteen text colours as 6-bit values.
constexpr std::array<uint8_t, 16> kEgaPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};
// clang-format on

}  // namespace

const ModeInfo* FindMode(int16_t mode) {
  for (const ModeInfo& info : kModes) {
    if (info.mode == mode) return &info;
  }
  return nullptr;
}

bool EnterMode(int16_t mode) {
  const ModeInfo* info = FindMode(mode);
  if (info == nullptr) return false;
  Video.info = *info;
  // Pages the mode lacks are emptied, so mode 18 gets one page of 640 x 480 = 307200 bytes and
  // mode 3 gets none.
  for (int p = 0; p < kGraphicsPages; ++p) {
    if (info->graphics && p < info->pages) {
      Video.pixels[p].assign(static_cast<size_t>(info->width) * info->height, 0);
    } else {
      Video.pixels[p].clear();
    }
  }
  // A blank (20h) with attribute 07h.
  for (auto& page : Video.cells) page.fill(0x0720);
  Video.cursorRow.fill(0);
  Video.cursorColumn.fill(0);
  Video.displayPage = 0;
  Video.drawingPage = 0;
  if (info->colours == 2) {
    Video.palette.fill(0);
    Video.palette[1] = info->cgaColours ? 15 : 63;
  } else {
    Video.palette = kEgaPalette;
  }
  TouchVideo();
  return true;
}

void ResetVideo() {
  Video = VideoState{};
  Video.cursorStart = 6;
  Video.cursorEnd = 7;
  EnterMode(3);
}

uint32_t AdapterColour(uint8_t value, bool cgaColours) {
  int r = 0;
  int g = 0;
  int b = 0;
  if (cgaColours) {
    const int intensity = (value & 8) ? 0x55 : 0;
    r = ((value & 4) ? 0xAA : 0) + intensity;
    g = ((value & 2) ? 0xAA : 0) + intensity;
    b = ((value & 1) ? 0xAA : 0) + intensity;
    if ((value & 15) == 6) g = 0x55;  // the CGA shows colour 6 as brown
  } else {
    // Each gun adds a strong bit (AAh) and a weak bit (55h): 20 = 16 + 4 gives red AAh and green
    // 55h, the brown AA5500h.
    r = ((value & 4) ? 0xAA : 0) + ((value & 32) ? 0x55 : 0);
    g = ((value & 2) ? 0xAA : 0) + ((value & 16) ? 0x55 : 0);
    b = ((value & 1) ? 0xAA : 0) + ((value & 8) ? 0x55 : 0);
  }
  return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

}  // namespace platform
