#include "base/basic_numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace base {

namespace {

template <typename T>
T RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // nearbyint rounds in the current rounding mode, which is to nearest with ties to even.
  const double rounded = std::nearbyint(value);
  if (rounded <= static_cast<double>(std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  if (rounded >= static_cast<double>(std::numeric_limits<T>::max())) {
    return std::numeric_limits<T>::max();
  }
  return static_cast<T>(rounded);
}

}  // namespace

int16_t Cint(double value) { return RoundHalfEven<int16_t>(value); }
int32_t Clng(double value) { return RoundHalfEven<int32_t>(value); }
double Fix(double value) { return std::trunc(value); }
double Int(double value) { return std::floor(value); }
float Fix(float value) { return std::trunc(value); }
float Int(float value) { return std::floor(value); }

std::string NumberText(int32_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string TrimmedNumberText(int32_t value) { return std::to_string(value); }

std::string SingleText(float value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7G", static_cast<double>(value));
  std::string text = digits;
  if (text.rfind("0.", 0) == 0) {
    text.erase(0, 1);
  } else if (text.rfind("-0.", 0) == 0) {
    text.erase(1, 1);
  }
  return value < 0 ? text : " " + text;
}

}  // namespace base
