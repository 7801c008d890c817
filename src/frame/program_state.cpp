#include "frame/program_state.h"

namespace frame {

Configuration Config;
RunState Run;

void ResetProgramState() {
  Config = Configuration{};
  Run = RunState{};
}

}  // namespace frame
