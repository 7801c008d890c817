// A plain model of what a flood fill paints, for the tests and the fuzz target that hold the
// graphics library's fill against it: the four-connected pixels of the seed inside the viewport
// that are not of the border colour, in the picture as it was, each in the fill's colour or in
// the colour the tile gives its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace testing_support {

struct FillView {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when left > right
  bool Has(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// One flag a pixel of a picture of one byte a pixel, rows of width.
inline std::vector<uint8_t> FillRegion(const std::vector<uint8_t>& picture, int width,
                                       const FillView& view, int seedX, int seedY, uint8_t border) {
  std::vector<uint8_t> region(picture.size(), 0);
  const auto at = [width](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  std::vector<std::pair<int, int>> todo;
  if (view.Has(seedX, seedY) && picture[at(seedX, seedY)] != border) {
    region[at(seedX, seedY)] = 1;
    todo.emplace_back(seedX, seedY);
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (view.Has(nx, ny) && region[at(nx, ny)] == 0 && picture[at(nx, ny)] != border) {
        region[at(nx, ny)] = 1;
        todo.emplace_back(nx, ny);
      }
    }
  }
  return region;
}

// The colour a tile (rows of `planes` bytes, byte p of a row plane p, its top bit the leftmost
// of eight columns) gives the pixel at (x, y) of the screen, the tile aligned to the screen.
inline uint8_t TileColour(const std::vector<uint8_t>& tile, int planes, int x, int y) {
  const size_t rows = tile.size() / static_cast<size_t>(planes);
  const size_t row = static_cast<size_t>(y) % rows;
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int plane = 0; plane < planes; ++plane) {
    colour |= ((tile[row * static_cast<size_t>(planes) + static_cast<size_t>(plane)] >> bit) & 1)
              << plane;
  }
  return static_cast<uint8_t>(colour);
}

}  // namespace testing_support
