#include "apps/common/program_start.h"

#include <cstdio>
#include <string>

#include "apps/common/host_settings.h"

namespace apps {

Started StartProgram(int argc, char** argv, const std::string& name, const std::string& usage,
                     bool batch) {
  Started started;
  HostOptions options;
  options.batch = batch;
  std::string error;
  const int first = ParseHostOptions(argc, argv, options, error);
  // The version is told whatever else the command line holds, even options that do not parse.
  for (int i = 1; i < argc && first < 0; ++i) {
    if (std::string(argv[i]) == "--version") {
      std::printf("%s %s\n", name.c_str(), TRACELIN_VERSION);
      started.done = true;
      return started;
    }
  }
  if (first < 0) {
    std::fprintf(stderr, "%s: %s (--help lists the options)\n", name.c_str(), error.c_str());
    started.done = true;
    started.status = 2;
    return started;
  }
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") options.help = true;
    if (arg == "--version") options.version = true;
    started.arguments.push_back(arg);
  }
  // Before the machine is set up, so that asking makes no drive C: and opens no window.
  if (options.version && !options.help) {
    std::printf("%s %s\n", name.c_str(), TRACELIN_VERSION);
    started.done = true;
    return started;
  }
  if (options.help) {
    std::printf("%s\n%s", usage.c_str(), HostOptionsHelp().c_str());
    started.done = true;
    return started;
  }
  // The settings file first, then the command line once more over it. A batch run keeps to
  // its own drives and never writes the file.
  const std::string configFile = options.config;
  options = HostOptions();
  options.batch = batch;
  std::vector<std::string> warnings;
  const bool loaded = LoadSettings(configFile, batch, batch, options, warnings, error);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), warning.c_str());
  }
  if (!loaded) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    started.done = true;
    started.status = 2;
    return started;
  }
  ParseHostOptions(argc, argv, options, error);
  if (!ConfigureMachine(options, error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    started.done = true;
    started.status = 2;
    return started;
  }
  bool noDisplay = false;
  started.host = StartHost(options, name, error, noDisplay);
  if (!started.host) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    started.done = true;
    started.status = noDisplay ? kNoDisplayStatus : 2;
  }
  return started;
}

}  // namespace apps
