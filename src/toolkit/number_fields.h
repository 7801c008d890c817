// Number texts of the entry fields.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// The decimal form of the integer without a leading blank, cut to width characters.
std::string FormatInt(int32_t value, int16_t width);

}  // namespace toolkit
