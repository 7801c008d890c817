#include "toolkit/number_fields.h"

#include "base/basic_numbers.h"

namespace toolkit {

std::string FormatInt(int32_t value, int16_t width) {
  std::string text = base::TrimmedNumberText(value);
  if (width < 0) width = 0;
  if (text.size() > static_cast<size_t>(width)) text.resize(static_cast<size_t>(width));
  return text;
}

}  // namespace toolkit
