// The common start of the three programs: host options, --help, the machine and its host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/common/host_options.h"

namespace apps {

struct Started {
  std::unique_ptr<host::Host> host;
  std::vector<std::string> arguments;  // the program's own arguments
  bool done = false;                   // --help or --version was shown, or an option was wrong
  int status = 0;                      // the exit status when done
};

// Parses the host options, shows --version (name and version) or --help (the usage line and text
// of the program, then the host options), reads the settings file under the options given,
// configures the machine and starts the host. Warnings about the settings file go to standard
// error.
// A batch program runs on the headless host whatever the options say, and only its own end
// ends it.
Started StartProgram(int argc, char** argv, const std::string& name, const std::string& usage,
                     bool batch = false);

}  // namespace apps
