// Integer conversions and number texts of the system's arithmetic.
//
// The program logic is written in 16-bit integers and single-precision reals. These helpers give
// the conversions their exact meaning: Cint and Clng round to the nearest integer with halves
// going to the even neighbour, Fix cuts the fraction off towards zero, Int rounds down. A value
// outside the target range is clamped to it; the callers keep their values in range, so the clamp
// only stops a wrong input from wrapping round.
#pragma once

#include <cstdint>
#include <string>

namespace base {

int16_t Cint(double value);
int32_t Clng(double value);
// Fix and Int keep the floating type: the callers go on computing with the result.
double Fix(double value);
double Int(double value);
float Fix(float value);
float Int(float value);

// The decimal text of an integer with a leading blank for values that are not negative:
// 5 gives " 5", -5 gives "-5".
std::string NumberText(int32_t value);

// The same without the leading blank.
std::string TrimmedNumberText(int32_t value);

// The decimal text of a single-precision number as the system writes it: a leading blank for
// values that are not negative, at most 7 significant digits without trailing zeros, no zero
// before the point (.5), and the exponent form from 1E+07 up and below .0001 (1.5E+10, 1E-05).
std::string SingleText(float value);

}  // namespace base
