#include "toolkit/number_fields.h"

#include <cmath>
#include <cstdlib>

#include "base/basic_numbers.h"

namespace toolkit {

namespace {

std::string CutToWidth(std::string text, int16_t width) {
  if (width < 0) width = 0;
  if (text.size() > static_cast<size_t>(width)) text.resize(static_cast<size_t>(width));
  return text;
}

// Rewrites "[-]d.dddE+nn" or "[-]d.dddE-nn" with the point moved instead of the exponent.
std::string PlainNotation(const std::string& text) {
  const size_t e = text.find('E');
  if (e == std::string::npos) return text;
  const bool negative = !text.empty() && text[0] == '-';
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  int point = 0;  // digits in front of the point in the mantissa
  bool seen_point = false;
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (text[i] == '.') {
      seen_point = true;
    } else {
      digits += text[i];
      if (!seen_point) ++point;
    }
  }
  point += exponent;
  std::string plain;
  if (point <= 0) {
    plain = "." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    plain = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    plain = digits.substr(0, static_cast<size_t>(point)) + "." +
            digits.substr(static_cast<size_t>(point));
  }
  return negative ? "-" + plain : plain;
}

}  // namespace

std::string FormatInt(int32_t value, int16_t width) {
  return CutToWidth(base::TrimmedNumberText(value), width);
}

std::string FormatReal(float value, int16_t width) {
  std::string text = base::SingleText(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  text = CutToWidth(PlainNotation(text), width);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

float Log10(float& x) {
  if (x < 1.0f) x = 1.0f;
  return std::log(x) / std::log(10.0f);
}

}  // namespace toolkit
