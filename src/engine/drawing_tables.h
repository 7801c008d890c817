// The constant tables every drawing operation shares: line style masks, the two sets of fill
// tiles, the sine and cosine of a quarter turn in 30 steps and the powers of two. Built once at
// start-up and only read afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// The single-precision constant every angle of the drawing is computed with.
constexpr float kPi = 3.14159f;

struct DrawingTables {
  std::array<uint16_t, 9> LineStyles{};  // 0..8; a set bit draws a pixel
  // Patterns 1..16 (0 is not used): row bytes of an 8-pixel tile, bit 7 leftmost, repeating
  // downwards, one byte per row whatever the screen.
  std::array<std::vector<uint8_t>, 17> GreyTiles;
  std::array<std::vector<uint8_t>, 17> HatchTiles;
  // 1..30: sine and cosine of 3 x index degrees.
  std::array<float, 31> QuarterSine{};
  std::array<float, 31> QuarterCosine{};
  std::array<int32_t, 17> PowersOfTwo{};  // 1..16: 2 to the power index - 1
};

extern DrawingTables Tables;

// Fills every table; the start-up calls it before anything is drawn.
void BuildDrawingTables();

// A tile's rows as the screen's fill takes them: each row byte repeated once per colour plane
// (PlaneCount), so the tile draws in the colour whose every plane bit is set.
std::vector<uint8_t> ScreenTile(const std::vector<uint8_t>& rows);

}  // namespace engine
