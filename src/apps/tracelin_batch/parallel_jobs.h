// Jobs of a batch command, each in a process of its own: the engine's state is program-wide, so
// a job gets a fresh copy of the program by a fork, plays its one file as a run of one file does,
// and exits with its status. The parent starts at most a given number at once, writes each
// job's standard error in whole lines (named for its input when there are several), shows on a
// terminal how many are done, and stops them all on SIGINT or SIGTERM without leaving a half
// written file behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace batch {

struct JobList {
  const char* command;               // for the progress line
  std::vector<std::string> inputs;   // as the user gave them
  std::vector<std::string> outputs;  // one per input
  int jobs = 0;                      // at most this many at once; 0: one per core
};

// Runs job(i) for every input i in a child process and gives the exit status: with one input
// that job's own; with several 0 when all gave 0, else 1, a line for each failed one said.
// On SIGINT or SIGTERM the children are ended, the files they were writing removed, and the
// signal ends this process too.
int RunJobs(const JobList& list, const std::function<int(size_t job)>& job);

}  // namespace batch
