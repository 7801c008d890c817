// The start-up of the drawing program.
#pragma once

#include <string>

namespace frame {

// Runs the start-up with the command-line tail and then the program; never returns.
[[noreturn]] void StartDrawingProgram(const std::string& commandTail);

// The same, with the drawing script openName in openDirectory opened (as the script item's Open
// does) once the program has started, instead of a command tail.
[[noreturn]] void StartDrawingProgramWith(const std::string& openDirectory,
                                          const std::string& openName);

}  // namespace frame
