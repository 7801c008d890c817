#include "toolkit/number_fields.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

TEST(FormatIntTest, PlainDecimalCutToWidth) {
  struct Case {
    int32_t value;
    int16_t width;
    const char* text;
  } cases[] = {
      {5, 6, "5"},  // no leading blank
      {-5, 6, "-5"},
      {0, 6, "0"},
      {350000, 6, "350000"},   // wider than 16 bits
      {1234567, 6, "123456"},  // cut, not rounded
      {-32768, 3, "-32"},
      {42, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatInt(c.value, c.width), c.text) << c.value;
}

TEST(FormatRealTest, ShortestPlainFormCutToWidth) {
  struct Case {
    float value;
    int16_t width;
    const char* text;
  } cases[] = {
      {1234567.0f, 8, "1234567"},
      {0.5f, 8, ".5"},  // no zero before the point
      {-0.25f, 8, "-.25"},
      {1.5E10f, 8, "15000000"},       // 15000000000 cut, not rounded
      {12345678.0f, 10, "12345680"},  // 7 digits, then zeros
      {1E-05f, 8, ".00001"},
      {-2.5E-06f, 10, "-.0000025"},
      {1.234567E-05f, 8, ".0000123"},
      {3.25f, 2, "3"},  // a point left at the end is dropped
      {0.0f, 8, "0"},
      {100.0f, 8, "100"},
      {2.0f / 3.0f, 10, ".6666667"},
      {-12.5f, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatReal(c.value, c.width), c.text) << c.value;
}

TEST(Log10Test, RaisesValuesBelowOneToOne) {
  struct Case {
    float in;
    float raised;
    float log;
  } cases[] = {
      {1000.0f, 1000.0f, 3.0f}, {1.0f, 1.0f, 0.0f},     {0.5f, 1.0f, 0.0f},
      {-20.0f, 1.0f, 0.0f},     {2.0f, 2.0f, 0.30103f},
  };
  for (const Case& c : cases) {
    float x = c.in;
    EXPECT_NEAR(Log10(x), c.log, 1e-5) << c.in;
    EXPECT_EQ(x, c.raised) << c.in;
  }
}

}  // namespace
}  // namespace toolkit
