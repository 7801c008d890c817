// tracelin-batch: the drawing engine without the interactive screen, for work in bulk.
#include <cstdio>

#include "apps/common/program_start.h"

int main(int argc, char** argv) {
  const char* usage =
      "Usage: tracelin-batch [host options] COMMAND [arguments]\n"
      "Runs the drawing engine on files without the interactive screen.\n"
      "Commands: none yet; rendering, plotting and printing arrive with the engine.\n";
  apps::Started started = apps::StartProgram(argc, argv, "tracelin-batch", usage);
  if (started.done) return started.status;
  if (started.arguments.empty()) {
    std::fprintf(stderr, "tracelin-batch: no command given (--help lists them)\n");
    return 2;
  }
  std::fprintf(stderr, "tracelin-batch: unknown command '%s' (--help lists them)\n",
               started.arguments[0].c_str());
  return 2;
}
