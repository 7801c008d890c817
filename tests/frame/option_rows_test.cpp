#include "frame/option_rows.h"

#include <gtest/gtest.h>

namespace {

struct FieldCase {
  int16_t item;
  int16_t column;  // pixel column in units of 8-pixel cells, plus offset
  int16_t offset;
  int16_t field;
};

// The bounds are "at most bound x cell width": a click on the boundary pixel belongs to the
// field on its left.
TEST(OptionRows, ClickChoosesTheFieldOfItsBound) {
  const FieldCase cases[] = {
      {7, 9, 0, 1},   {7, 9, 1, 0},   {7, 24, 0, 0},  {7, 24, 1, 2},  {7, 79, 7, 6},
      {9, 43, 1, 4},  {9, 51, 7, 4},  {9, 15, 0, 0},  {9, 79, 0, 7},  {12, 43, 1, 4},
      {12, 50, 7, 4}, {12, 64, 0, 6}, {12, 64, 1, 7}, {12, 70, 7, 7}, {12, 71, 0, 8},
      {12, 52, 0, 5}, {12, 58, 1, 6}, {14, 43, 0, 0}, {14, 44, 1, 2}, {14, 68, 1, 4},
      {16, 37, 1, 3}, {16, 64, 1, 5}, {16, 1, 0, 1},  {1, 10, 0, 0},
  };
  for (const FieldCase& c : cases) {
    const auto x = static_cast<int16_t>(8 * c.column + c.offset);
    EXPECT_EQ(frame::OptionFieldAt(c.item, x, 8), c.field) << "item " << c.item << " x " << x;
  }
}

TEST(OptionRows, HighlightCells) {
  int16_t left = 0, right = 0;
  ASSERT_TRUE(frame::OptionFieldCells(12, 7, left, right));
  EXPECT_EQ(left, 64);
  EXPECT_EQ(right, 71);
  ASSERT_TRUE(frame::OptionFieldCells(7, 1, left, right));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 8);
  // Fields that show their state otherwise, or open a screen of their own, are not highlighted.
  EXPECT_FALSE(frame::OptionFieldCells(12, 6, left, right));
  EXPECT_FALSE(frame::OptionFieldCells(12, 4, left, right));
  EXPECT_FALSE(frame::OptionFieldCells(9, 4, left, right));
  EXPECT_FALSE(frame::OptionFieldCells(16, 5, left, right));
  EXPECT_FALSE(frame::OptionFieldCells(2, 1, left, right));
}

}  // namespace
