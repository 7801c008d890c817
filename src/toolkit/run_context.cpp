#include "toolkit/run_context.h"

namespace toolkit {

RunContext Context;

void ResetRunContext() { Context = RunContext{}; }

}  // namespace toolkit
