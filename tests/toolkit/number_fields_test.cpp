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

}  // namespace
}  // namespace toolkit
