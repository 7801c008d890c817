// The start-up of the drawing program.
#pragma once

#include <string>

namespace frame {

// Runs the start-up with the command-line tail and then the program; never returns.
[[noreturn]] void StartDrawingProgram(const std::string& commandTail);

// The same, with openName in openDirectory opened once the program has started, instead of a
// command tail: a drawing script as the script item's Open does, a picture (.MSP) made the
// picture item's current one as its first field does.
[[noreturn]] void StartDrawingProgramWith(const std::string& openDirectory,
                                          const std::string& openName);

}  // namespace frame
