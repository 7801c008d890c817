// tracelin: the drawing program.
#include <cstdio>

#include "apps/common/host_options.h"
#include "apps/common/program_start.h"
#include "frame/startup.h"
#include "platform/host/sdl/sdl_host.h"

int main(int argc, char** argv) {
  const char* usage =
      "Usage: tracelin [host options] [DEBUG | SCRIPT]\n"
      "The drawing program. DEBUG shows the free memory figures while it waits for input;\n"
      "SCRIPT names a drawing script to play once before the program ends.\n";
  apps::OpenWindow = host::OpenWindowHost;
  apps::Started started = apps::StartProgram(argc, argv, "tracelin", usage);
  if (started.done) return started.status;
  if (started.arguments.size() > 1) {
    std::fprintf(stderr, "tracelin: one argument at most (DEBUG or a script name)\n");
    return 2;
  }
  frame::StartDrawingProgram(started.arguments.empty() ? "" : started.arguments[0]);
}
