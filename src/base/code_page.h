// Code page 437, the PC's character set: what each character code shows, and the code of a
// Unicode character where it has one.
#pragma once

#include <cstdint>
#include <string>

namespace base {

// The Unicode character shown for a code (codes 1..31 and 127 as the screen shows them).
char32_t CodePage437Character(uint8_t code);

// The code of a Unicode character; -1 when code page 437 has none.
int CodePage437Code(char32_t character);

// The character shown for a code, as UTF-8.
std::string CodePage437Text(uint8_t code);

}  // namespace base
