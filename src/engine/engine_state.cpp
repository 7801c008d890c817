#include "engine/engine_state.h"

namespace engine {

EngineState Engine;

void ResetEngine() { Engine = EngineState{}; }

}  // namespace engine
