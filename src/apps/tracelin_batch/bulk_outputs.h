// The files of a batch command given one input or many: the options that say how many jobs run
// at once and where the outputs go, and the output each input is written to.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace batch {

struct BulkOptions {
  std::string outDirectory;  // --out-dir: the outputs go there, named for their inputs
  int jobs = 0;              // -j, --jobs: at most this many at once; 0: one per core
};

// Takes -j N (also -jN), --jobs N and --out-dir DIR out of arguments, leaving the command's own.
// False with a usage error in error.
bool TakeBulkOptions(std::vector<std::string>& arguments, BulkOptions& bulk, std::string& error);

// The files one reading of a command's arguments gives: its inputs and the -o it was given.
struct CommandFiles {
  std::vector<std::string> inputs;
  std::string output;     // empty: none given
  std::string extension;  // of the outputs named for their inputs when the arguments choose it
};

// A command as the bulk runner sees it. Outputs not given by -o are named for their inputs with
// extension: in --out-dir, else beside the input when outputBeside, else -o or --out-dir is
// needed. run plays one input into one output in a process of its own; bulk says the output is
// named for its input in a run of several, where a failed job must leave no output.
struct BulkCommand {
  const char* name;
  const char* extension;
  bool outputBeside;
  std::function<bool(const std::vector<std::string>& arguments, CommandFiles& files,
                     std::string& error)>
      parse;
  std::function<int(const std::string& input, const std::string& output, bool bulk)> run;
};

// The outputs of files, one per input. False with a usage error: -o with several inputs or with
// --out-dir, no such --out-dir, two inputs that would be written to one file, or (with several
// inputs) an output that is one of the inputs.
bool NameOutputs(const BulkCommand& command, const CommandFiles& files, const BulkOptions& bulk,
                 std::vector<std::string>& outputs, std::string& error);

// Reads the arguments after the command's name, names the outputs and runs the jobs; gives the
// exit status: 2 for a usage error (said before anything runs), else as RunJobs gives it.
int RunBulkCommand(const std::vector<std::string>& arguments, const BulkCommand& command);

}  // namespace batch
