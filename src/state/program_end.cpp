#include "state/program_end.h"

#include "platform/devices/keyboard.h"
#include "platform/machine.h"
#include "state/program_state.h"

namespace state {

void (*TextScreenAtEnd)() = nullptr;

void EndProgram() {
  if (TextScreenAtEnd != nullptr) TextScreenAtEnd();
  platform::FlushKeyboard();
  platform::ExitProcess(Run.EndStatus);
}

}  // namespace state
