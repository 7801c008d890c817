// The start-up of the drawing program.
#pragma once

#include <string>

namespace frame {

// Runs the start-up with the command-line tail and then the program; never returns.
[[noreturn]] void StartDrawingProgram(const std::string& commandTail);

}  // namespace frame
