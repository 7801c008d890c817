#include "frame/option_rows.h"

#include <array>
#include <cstddef>

namespace frame {

namespace {

struct Bound {
  int16_t limit;  // in cell widths: a click at or left of limit x cell width
  int16_t field;  // 0: nothing
};

struct Cells {
  int16_t left, right;  // left 0: no highlight
};

struct OptionRow {
  int16_t item;
  std::array<Bound, 8> bounds;
  std::array<Cells, 9> cells;  // by field, 1..8
};

// Item 12 tests fields 4 and 7 together at this place in its bounds (see OptionFieldAt).
constexpr int16_t kSplitTest = -1;

constexpr std::array<OptionRow, 5> kRows{{
    {7,
     {{{9, 1}, {24, 0}, {35, 2}, {46, 3}, {58, 4}, {69, 5}, {80, 6}, {0, 0}}},
     {{{0, 0}, {1, 8}, {24, 34}, {35, 45}, {46, 57}, {58, 68}, {69, 79}, {0, 0}, {0, 0}}}},
    {9,
     {{{9, 1}, {24, 0}, {34, 2}, {43, 3}, {52, 4}, {62, 5}, {71, 6}, {80, 7}}},
     {{{0, 0}, {1, 8}, {24, 33}, {34, 42}, {0, 0}, {52, 61}, {62, 70}, {71, 79}, {0, 0}}}},
    {12,
     {{{9, 1}, {24, 0}, {34, 2}, {43, 3}, {kSplitTest, 0}, {58, 5}, {64, 6}, {80, 8}}},
     {{{0, 0}, {1, 8}, {24, 33}, {34, 42}, {0, 0}, {51, 57}, {0, 0}, {64, 71}, {72, 79}}}},
    {14,
     {{{9, 1}, {44, 0}, {57, 2}, {68, 3}, {80, 4}, {0, 0}, {0, 0}, {0, 0}}},
     {{{0, 0}, {1, 8}, {44, 56}, {57, 67}, {68, 79}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
    {16,
     {{{9, 1}, {24, 0}, {37, 2}, {51, 3}, {64, 4}, {80, 5}, {0, 0}, {0, 0}}},
     {{{0, 0}, {1, 8}, {24, 36}, {37, 50}, {51, 63}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
}};

const OptionRow* RowOf(int16_t item) {
  for (const OptionRow& row : kRows) {
    if (row.item == item) return &row;
  }
  return nullptr;
}

}  // namespace

bool HasOptionRow(int16_t item) {
  return item == 6 || item == 7 || item == 9 || item == 12 || item == 14 || item == 16;
}

bool IsDrawingItem(int16_t item) {
  return (item >= 1 && item <= 5) || item == 8 || item == 11 || item == 14;
}

int16_t OptionFieldAt(int16_t item, int16_t x, int16_t cellWidth) {
  const OptionRow* row = RowOf(item);
  if (row == nullptr) return 0;
  const int px = x;
  for (const Bound& bound : row->bounds) {
    if (bound.limit == kSplitTest) {
      if (px <= 51 * cellWidth) return 4;
      if (px > 64 * cellWidth && px < 71 * cellWidth) return 7;
      continue;
    }
    if (bound.limit == 0) break;
    if (px <= bound.limit * cellWidth) return bound.field;
  }
  return 0;
}

int16_t OptionFieldCount(int16_t item) {
  switch (item) {
    case 6: return 4;
    case 7: return 6;
    case 9: return 7;
    case 12: return 8;
    case 14: return 4;
    case 16: return 5;
    default: return 0;
  }
}

bool OptionFieldCells(int16_t item, int16_t field, int16_t& left, int16_t& right) {
  const OptionRow* row = RowOf(item);
  if (row == nullptr || field < 1 || field > 8) return false;
  const Cells& cells = row->cells[static_cast<std::size_t>(field)];
  if (cells.left == 0) return false;
  left = cells.left;
  right = cells.right;
  return true;
}

}  // namespace frame
