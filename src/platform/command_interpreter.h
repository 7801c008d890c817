// Starting the command interpreter, as DOS does for a program's shell escape.
#pragma once

#include <cstdint>

namespace platform {

// Runs an interactive command interpreter in the host directory of the current drive's current
// directory and waits until the user leaves it. status is 0, or -1 when none could be started.
void RunCommandInterpreter(int16_t& status);

// Whether an interpreter can be started at all (the host has a terminal for it, or a command
// to run in its place).
bool CommandInterpreterAvailable();

}  // namespace platform
