/*
 * Pins down how numbers are converted to whole numbers and to text: ties go to the even neighbour,
 * Cint clamps to the 16-bit range, and texts keep a leading place for the sign.
 */
#include "base/basic_numbers.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(BasicNumbers, RoundingHalvesToEvenAndClamping) {
  const struct {
    double value;
    int cint;
  } cases[] = {{0.5, 0},    {1.5, 2},         {2.5, 2},       {-0.5, 0},       {-1.5, -2},
               {2.4999, 2}, {32767.4, 32767}, {40000, 32767}, {-40000, -32768}};
  for (const auto& c : cases) EXPECT_EQ(Cint(c.value), c.cint) << c.value;
  EXPECT_EQ(Clng(2.5), 2);
  EXPECT_EQ(Clng(3.5e6), 3500000);
  // Fix cuts toward zero, while Int goes down, so -2.2 becomes -3.
  EXPECT_EQ(Fix(-2.7), -2.0);
  EXPECT_EQ(Int(-2.2), -3.0);
}

TEST(BasicNumbers, Texts) {
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(-5), "-5");
  EXPECT_EQ(NumberText(0), " 0");
  // Plain notation holds up to seven digits: 1234567 stays whole, but 1e7 would need eight and
  // takes an exponent.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {3.2f, " 3.2"},        {0.5f, " .5"},    {-0.25f, "-.25"},          {1234567.f, " 1234567"},
      {1.5e10f, " 1.5E+10"}, {1e7f, " 1E+07"}, {0.0001f, " .0001"},       {0.00001f, " 1E-05"},
      {0.f, " 0"},           {100.f, " 100"},  {1.0f / 3.0f, " .3333333"}};
  for (const auto& c : cases) EXPECT_EQ(SingleText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace base
