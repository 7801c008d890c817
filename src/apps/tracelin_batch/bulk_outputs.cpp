#include "apps/tracelin_batch/bulk_outputs.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "apps/tracelin_batch/parallel_jobs.h"
#include "platform/dos/dos_files.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

constexpr long kMostJobs = 1024;

bool ParseJobs(const std::string& option, const std::string& text, int& jobs, std::string& error) {
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || number < 1 || number > kMostJobs) {
    error = option + " wants a number 1 to " + std::to_string(kMostJobs);
    return false;
  }
  jobs = static_cast<int>(number);
  return true;
}

// Where a file is, for comparing two names of it that need not exist yet.
fs::path Place(const std::string& name) {
  std::error_code ec;
  return fs::absolute(name, ec).lexically_normal();
}

}  // namespace

bool TakeBulkOptions(std::vector<std::string>& arguments, BulkOptions& bulk, std::string& error) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    const bool valued = arg == "-j" || arg == "--jobs" || arg == "--out-dir";
    if (valued && i + 1 >= arguments.size()) {
      error = arg + " needs a value";
      return false;
    }
    if (arg == "--out-dir") {
      bulk.outDirectory = arguments[++i];
    } else if (valued) {
      if (!ParseJobs(arg, arguments[++i], bulk.jobs, error)) return false;
    } else if (arg.size() > 2 && arg.compare(0, 2, "-j") == 0) {
      if (!ParseJobs("-j", arg.substr(2), bulk.jobs, error)) return false;
    } else {
      rest.push_back(arg);
    }
  }
  arguments = std::move(rest);
  return true;
}

bool NameOutputs(const BulkCommand& command, const CommandFiles& files, const BulkOptions& bulk,
                 std::vector<std::string>& outputs, std::string& error) {
  const std::string& outDirectory = bulk.outDirectory;
  std::error_code ec;
  if (!files.output.empty() && files.inputs.size() > 1) {
    error = "-o names the output of one input; for several give --out-dir DIR";
  } else if (!files.output.empty() && !outDirectory.empty()) {
    error = "-o and --out-dir exclude each other";
  } else if (files.output.empty() && outDirectory.empty() && !command.outputBeside) {
    error = std::string(command.name) + " needs -o OUT or --out-dir DIR";
  } else if (!outDirectory.empty() && !fs::is_directory(outDirectory, ec)) {
    error = "no directory " + outDirectory;
  }
  if (!error.empty()) return false;

  outputs.clear();
  const std::string extension = files.extension.empty() ? command.extension : files.extension;
  for (const std::string& input : files.inputs) {
    const std::string named = fs::path(input).stem().string() + extension;
    outputs.push_back(!files.output.empty()  ? files.output
                      : outDirectory.empty() ? fs::path(input).replace_extension(extension).string()
                                             : (fs::path(outDirectory) / named).string());
  }
  if (files.inputs.size() < 2) return true;  // a run of one file checks its own names

  // One file for two inputs would hold only one of them, which one depending on timing.
  std::map<fs::path, size_t> first;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const auto [at, added] = first.emplace(Place(outputs[i]), i);
    if (!added) {
      error = files.inputs[at->second] + " and " + files.inputs[i] + " would both be written to " +
              outputs[i];
      return false;
    }
  }
  // Each input and each output looked at once: the same file is the same device and inode.
  std::map<std::pair<dev_t, ino_t>, size_t> inputFiles;
  for (size_t i = 0; i < files.inputs.size(); ++i) {
    struct stat info {};
    if (::stat(files.inputs[i].c_str(), &info) == 0)
      inputFiles.emplace(std::pair{info.st_dev, info.st_ino}, i);
  }
  for (const std::string& output : outputs) {
    struct stat info {};
    if (::stat(output.c_str(), &info) == 0 && inputFiles.count({info.st_dev, info.st_ino}) != 0) {
      error = "the output " + output + " is also an input; nothing is written";
      return false;
    }
  }
  return true;
}

int RunBulkCommand(const std::vector<std::string>& arguments, const BulkCommand& command) {
  std::vector<std::string> own = arguments;
  BulkOptions bulk;
  CommandFiles files;
  JobList list{command.name, {}, {}, 0};
  std::string error;
  if (!TakeBulkOptions(own, bulk, error) || !command.parse(own, files, error) ||
      !NameOutputs(command, files, bulk, list.outputs, error)) {
    std::fprintf(stderr, "tracelin-batch: %s (--help shows the usage)\n", error.c_str());
    return 2;
  }
  list.inputs = files.inputs;
  list.jobs = bulk.jobs;
  // Each job is made from this process: what it has looked through, the jobs need not.
  for (const std::string& output : list.outputs) platform::RemoveStaleTemporariesBeside(output);
  const bool named = files.inputs.size() > 1 || !bulk.outDirectory.empty();
  return RunJobs(
      list, [&](size_t job) { return command.run(list.inputs[job], list.outputs[job], named); });
}

}  // namespace batch
