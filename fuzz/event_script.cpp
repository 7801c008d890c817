// An event script as the headless host reads it, with the points of its drags and the packets
// of its tablet events.
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<host::ScriptStep> steps;
  std::string error;
  if (!host::ParseEventScript(fuzz::Text(data, size), steps, error)) return 0;
  for (const host::ScriptStep& step : steps) {
    int x = 0, y = 0;
    if (step.kind == host::ScriptStep::Kind::MouseDrag && step.c >= 1) {
      for (int done : {1, (step.c + 1) / 2, step.c}) host::DragPoint(step, done, x, y);
    }
    if (step.kind == host::ScriptStep::Kind::Tablet) host::TabletPacket(step.a, step.b, step.c);
  }
  return 0;
}
