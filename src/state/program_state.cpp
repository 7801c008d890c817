/*
 * Holds the program-wide configuration and run state, and resets both together.
 */
#include "state/program_state.h"

namespace state {

Configuration Config;
RunState Run;

void ResetProgramState() {
  Config = Configuration{};
  Run = RunState{};
}

}  // namespace state
