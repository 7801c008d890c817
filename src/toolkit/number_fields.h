// Number texts of the entry fields.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// The decimal form of the integer without a leading blank, cut to width characters.
std::string FormatInt(int32_t value, int16_t width);

// The shortest form of the single in plain notation (never an exponent), no leading blank,
// cut to width characters, without a point left at the end: 0.5 gives ".5", 1.5E10 at width 8
// gives "15000000".
std::string FormatReal(float value, int16_t width);

// Raises x to 1 when it is below 1 (the caller's value changes with it), then its common
// logarithm.
float Log10(float& x);

}  // namespace toolkit
