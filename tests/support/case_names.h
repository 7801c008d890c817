// Readable names for the cases of parameterised tests: ctest lists them, so a failing case says
// what it held. A test name takes only letters, digits and '_'.
#pragma once

#include <string>

namespace testing_support {

// "Mode18", "SizeMinus1".
inline std::string Numbered(const std::string& label, long value) {
  return label + (value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value));
}

// Every character a test name cannot take becomes '_'.
inline std::string NameOf(const std::string& text) {
  std::string name = text;
  for (char& character : name) {
    const bool letterOrDigit = (character >= 'a' && character <= 'z') ||
                               (character >= 'A' && character <= 'Z') ||
                               (character >= '0' && character <= '9');
    if (!letterOrDigit) character = '_';
  }
  return name;
}

}  // namespace testing_support
