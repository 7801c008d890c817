// Drawing speed of the graphics library on the 640 x 480 screen of mode 18: a flood fill of the
// whole screen with a tile and with a colour, and a fan of lines from the centre to the edges.
// graphics_peer.py draws the same with OpenCV, in turns with this program.
//   graphics_bench time CASE   prints the mean microseconds of one drawing of CASE (tile,
//                              colour or fan), having checked what it drew
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench_rounds.h"
#include "platform/video/graphics.h"
#include "platform/video/video_state.h"

namespace {

constexpr int kBorder = 14;

// A blank screen framed in the border colour, as a drawing area is before a fill.
bool StartScreen() {
  platform::ResetVideo();
  platform::ResetGraphics();
  if (!platform::EnterMode(18) || !platform::SetGraphicsScreen(18)) return false;
  platform::DrawBox(0, 0, 639, 479, kBorder);
  return true;
}

int CountInside(int colour) {
  int n = 0;
  for (int y = 1; y < 479; ++y) {
    for (int x = 1; x < 639; ++x) n += platform::GetPixel(x, y) == colour;
  }
  return n;
}

void* Screen() { return platform::Video.pixels[platform::Video.drawingPage].data(); }

// The checker tile in all four planes: white and black. Neither is the border colour, so every
// fill covers the whole inside again.
double FillTile() {
  const std::vector<uint8_t> tile = {0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55};
  const double seconds = bench::TimeOf([&] {
    platform::FloodFillTile(320, 240, tile, kBorder);
    bench::Touch(Screen());
  });
  return CountInside(15) == 638 * 478 / 2 ? seconds : -1;
}

// Colours 1 and 2 in turn, so that every fill repaints the whole inside.
double FillColour() {
  int colour = 1;
  const double seconds = bench::TimeOf([&] {
    platform::FloodFill(320, 240, colour, kBorder);
    colour = 3 - colour;
    bench::Touch(Screen());
  });
  return CountInside(3 - colour) == 638 * 478 ? seconds : -1;
}

// 560 solid lines from the centre to every fourth pixel of the screen's edge.
double LineFan() {
  std::vector<std::pair<int, int>> ends;
  for (int x = 0; x < 640; x += 4) {
    ends.emplace_back(x, 0);
    ends.emplace_back(x, 479);
  }
  for (int y = 0; y < 480; y += 4) {
    ends.emplace_back(0, y);
    ends.emplace_back(639, y);
  }
  const double seconds = bench::TimeOf([&] {
    for (const auto& [x, y] : ends) platform::DrawLine(320, 240, x, y, 15);
    bench::Touch(Screen());
  });
  return platform::GetPixel(320, 240) == 15 && platform::GetPixel(0, 0) == 15 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc == 3 && std::string(argv[1]) == "time" ? argv[2] : "";
  double (*drawing)() = which == "tile"     ? FillTile
                        : which == "colour" ? FillColour
                        : which == "fan"    ? LineFan
                                            : nullptr;
  if (drawing == nullptr) {
    std::fprintf(stderr, "usage: graphics_bench time tile|colour|fan\n");
    return 2;
  }
  if (!StartScreen()) {
    std::fprintf(stderr, "graphics_bench: no mode 18\n");
    return 1;
  }
  const double seconds = drawing();
  if (seconds < 0) {
    std::fprintf(stderr, "graphics_bench: the %s drawing missed pixels\n", which.c_str());
    return 1;
  }
  std::printf("%.3f\n", seconds * 1e6);
  return 0;
}
