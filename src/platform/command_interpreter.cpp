/*
 * Resolves "." to a host directory for the shell to start in, and folds any negative result of Run
 * into -1.
 */
#include "platform/command_interpreter.h"

#include "platform/dos/dos_drives.h"
#include "platform/machine.h"

namespace platform {

void RunCommandInterpreter(int16_t& status) {
  ResolvedPath here;
  std::string dir;
  if (ResolvePath(".", here) == kDosOk) dir = here.hostDirectory;
  status = CurrentHost().GetShell().Run(dir) < 0 ? int16_t{-1} : int16_t{0};
}

bool CommandInterpreterAvailable() { return CurrentHost().GetShell().Available(); }

}  // namespace platform
