// Drawing speed of the graphics library on the 640 x 480 screen of mode 18: a flood fill of the
// whole screen with a tile and with a colour, and a fan of lines from the centre to the edges.
// graphics_peer.py draws the same with OpenCV; run_graphics_bench.sh runs both.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

// The checker tile in all four planes: white and black. Neither is the border colour, so every
// fill covers the whole inside again.
void FillTile(benchmark::State& state) {
  if (!StartScreen()) return state.SkipWithError("no mode 18");
  const std::vector<uint8_t> tile = {0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55};
  for (auto _ : state) {
    platform::FloodFillTile(320, 240, tile, kBorder);
    benchmark::ClobberMemory();
  }
  if (CountInside(15) != 638 * 478 / 2) state.SkipWithError("the tile fill missed pixels");
}
BENCHMARK(FillTile)->Unit(benchmark::kMicrosecond);

// Colours 1 and 2 in turn, so that every fill repaints the whole inside.
void FillColour(benchmark::State& state) {
  if (!StartScreen()) return state.SkipWithError("no mode 18");
  int colour = 1;
  for (auto _ : state) {
    platform::FloodFill(320, 240, colour, kBorder);
    colour = 3 - colour;
    benchmark::ClobberMemory();
  }
  if (CountInside(3 - colour) != 638 * 478) state.SkipWithError("the fill missed pixels");
}
BENCHMARK(FillColour)->Unit(benchmark::kMicrosecond);

// 560 solid lines from the centre to every fourth pixel of the screen's edge.
void LineFan(benchmark::State& state) {
  if (!StartScreen()) return state.SkipWithError("no mode 18");
  std::vector<std::pair<int, int>> ends;
  for (int x = 0; x < 640; x += 4) {
    ends.emplace_back(x, 0);
    ends.emplace_back(x, 479);
  }
  for (int y = 0; y < 480; y += 4) {
    ends.emplace_back(0, y);
    ends.emplace_back(639, y);
  }
  for (auto _ : state) {
    for (const auto& [x, y] : ends) platform::DrawLine(320, 240, x, y, 15);
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = static_cast<double>(ends.size());
}
BENCHMARK(LineFan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
