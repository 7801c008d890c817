// The inner loops of the graphics library on the 640 x 480 screen of mode 18, each against a
// plain reference written here and run in turns with it:
// - an open flood fill of the whole screen against a memset of the screen;
// - 2,000 lines (a fan from the centre and random ones, all on the screen) against a plain
//   Bresenham drawing the same lines into a buffer of the same size;
// - a screen of text, 80 x 30 glyphs of 8 x 16, against putting each as a planar image.
// fill_peer.py compares the fills with OpenCV's; it uses the modes below.
//   drawing_bench [ROUNDS]
//   drawing_bench picture NAME FILE   writes picture NAME (empty, boxes, maze, spiral) as bytes
//   drawing_bench fill-time NAME      prints the mean time of one fill of it in microseconds
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_rounds.h"
#include "platform/video/graphics.h"
#include "platform/video/video_state.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kBorder = 14;

uint32_t Seed = 1;
int Random(int below) {
  Seed = Seed * 1664525u + 1013904223u;
  return static_cast<int>((Seed >> 8) % static_cast<uint32_t>(below));
}

bool StartScreen() {
  platform::ResetVideo();
  platform::ResetGraphics();
  return platform::EnterMode(18) && platform::SetGraphicsScreen(18);
}

std::vector<uint8_t>& Screen() { return platform::Video.pixels[platform::Video.drawingPage]; }

// The pictures the fills run on, framed in the border colour.
bool DrawPicture(const std::string& name) {
  if (!StartScreen()) return false;
  platform::DrawBox(0, 0, kWidth - 1, kHeight - 1, kBorder);
  Seed = 7;
  if (name == "empty") return true;
  if (name == "boxes") {
    for (int i = 0; i < 40; ++i) {
      const int x = 10 + Random(560), y = 10 + Random(400);
      platform::DrawBox(x, y, x + 8 + Random(60), y + 8 + Random(60), kBorder);
    }
    return true;
  }
  if (name == "maze") {
    // A maze of 4 x 4 cells with walls of one pixel, dug by a walk that turns back when stuck.
    constexpr int kCell = 5, kColumns = (kWidth - 1) / kCell, kRows = (kHeight - 1) / kCell;
    for (int x = 0; x <= kColumns * kCell; x += kCell) {
      platform::DrawLine(x, 0, x, kRows * kCell, kBorder);
    }
    for (int y = 0; y <= kRows * kCell; y += kCell) {
      platform::DrawLine(0, y, kColumns * kCell, y, kBorder);
    }
    std::vector<bool> seen(kColumns * kRows, false);
    std::vector<std::pair<int, int>> path = {{0, 0}};
    seen[0] = true;
    while (!path.empty()) {
      const auto [cx, cy] = path.back();
      std::pair<int, int> ways[4];
      int count = 0;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = cx + dx, ny = cy + dy;
        if (nx >= 0 && ny >= 0 && nx < kColumns && ny < kRows && !seen[ny * kColumns + nx]) {
          ways[count++] = {dx, dy};
        }
      }
      if (count == 0) {
        path.pop_back();
        continue;
      }
      const auto [dx, dy] = ways[Random(count)];
      const int nx = cx + dx, ny = cy + dy;
      seen[ny * kColumns + nx] = true;
      // Open the wall between the cells.
      if (dx != 0) {
        const int x = (dx > 0 ? nx : cx) * kCell;
        platform::DrawLine(x, cy * kCell + 1, x, cy * kCell + kCell - 1, 0);
      } else {
        const int y = (dy > 0 ? ny : cy) * kCell;
        platform::DrawLine(cx * kCell + 1, y, cx * kCell + kCell - 1, y, 0);
      }
      path.emplace_back(nx, ny);
    }
    return true;
  }
  if (name == "spiral") {
    // A square spiral wall with a corridor of 3 pixels running in from the edge.
    int left = 4, top = 4, right = kWidth - 5, bottom = kHeight - 5;
    platform::DrawLine(left, top, right, top, kBorder);
    while (right - left > 8 && bottom - top > 8) {
      platform::DrawLine(right, top, right, bottom, kBorder);
      platform::DrawLine(right, bottom, left, bottom, kBorder);
      top += 4;
      platform::DrawLine(left, bottom, left, top, kBorder);
      right -= 4;
      platform::DrawLine(left, top, right, top, kBorder);
      bottom -= 4;
      left += 4;
    }
    return true;
  }
  return false;
}

// Colours 1 and 2 in turn, so that every fill repaints the region.
void FillOnce() {
  static int colour = 1;
  platform::FloodFill(2, 2, colour, kBorder);
  colour = 3 - colour;
}

std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> Lines() {
  std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> lines;
  for (int x = 0; x < kWidth; x += 4) {
    lines.push_back({{320, 240}, {x, 0}});
    lines.push_back({{320, 240}, {x, kHeight - 1}});
  }
  for (int y = 0; y < kHeight; y += 4) {
    lines.push_back({{320, 240}, {0, y}});
    lines.push_back({{320, 240}, {kWidth - 1, y}});
  }
  Seed = 11;
  while (lines.size() < 2000) {
    lines.push_back({{Random(kWidth), Random(kHeight)}, {Random(kWidth), Random(kHeight)}});
  }
  return lines;
}

// The plain reference: Bresenham's loop with one error term, no clipping and no style.
void PlainLine(uint8_t* pixels, int x1, int y1, int x2, int y2, uint8_t colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    pixels[y1 * kWidth + x1] = colour;
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

int RunAll(int rounds) {
  if (!DrawPicture("empty")) return 1;
  std::vector<uint8_t> plain(kWidth * kHeight);
  int value = 0;
  bench::Print("open flood fill 640 x 480", "memset of the screen", rounds,
               bench::Interleaved(
                   rounds,
                   [] {
                     FillOnce();
                     bench::Touch(Screen().data());
                   },
                   [&] {
                     std::memset(plain.data(), ++value & 15, plain.size());
                     bench::Touch(plain.data());
                   }));

  const auto lines = Lines();
  bench::Print("2000 solid lines", "a plain Bresenham", rounds,
               bench::Interleaved(
                   rounds,
                   [&] {
                     for (const auto& [a, b] : lines) {
                       platform::DrawLine(a.first, a.second, b.first, b.second, 15);
                     }
                     bench::Touch(Screen().data());
                   },
                   [&] {
                     for (const auto& [a, b] : lines) {
                       PlainLine(plain.data(), a.first, a.second, b.first, b.second, 15);
                     }
                     bench::Touch(plain.data());
                   }));

  // 80 x 30 glyphs of 8 x 16 with bits of every kind.
  std::vector<uint16_t> glyphs(256 * 16);
  Seed = 5;
  for (uint16_t& word : glyphs) word = static_cast<uint16_t>(Random(256));
  bench::Print("a screen of text (2400 glyphs)", "a planar image per glyph", rounds,
               bench::Interleaved(
                   rounds,
                   [&] {
                     for (int k = 0; k < 2400; ++k) {
                       platform::PutGlyph(8 * (k % 80), 16 * (k / 80), &glyphs[16 * (k % 256)], 16,
                                          1, 8, 1, 15, 4);
                     }
                     bench::Touch(Screen().data());
                   },
                   [&] {
                     for (int k = 0; k < 2400; ++k) {
                       platform::PlanarImage image = platform::PlanarImage::Blank(16, 16, 4);
                       const uint16_t* rows = &glyphs[16 * (k % 256)];
                       for (int row = 0; row < 16; ++row) {
                         for (int column = 0; column < 8; ++column) {
                           if ((rows[row] >> (7 - column)) & 1) {
                             image.SetPixelColour(column, row, 15);
                           }
                         }
                       }
                       platform::PutImage(8 * (k % 80), 16 * (k / 80), image,
                                          platform::PutAction::ExclusiveOr);
                     }
                     bench::Touch(Screen().data());
                   }));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "picture") {
    if (!DrawPicture(argv[2])) return 2;
    std::ofstream(argv[3], std::ios::binary)
        .write(reinterpret_cast<const char*>(Screen().data()), kWidth * kHeight);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "fill-time") {
    if (!DrawPicture(argv[2])) return 2;
    std::printf("%.3f\n", bench::TimeOf(
                              [] {
                                FillOnce();
                                bench::Touch(Screen().data());
                              },
                              0.1) *
                              1e6);
    return 0;
  }
  return RunAll(bench::Rounds(argc, argv, 7));
}
