// The small window that asks for a name of up to 12 characters (a file name without its
// directory).
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// Edits name in a window with both answer fields. answer 1: name holds the field in capitals;
// answer 2 (the negative field, Esc, or an empty field): name is left as it was.
void AskName(std::string& name, int16_t& answer);

}  // namespace toolkit
