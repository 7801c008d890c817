#include "apps/tracelin_batch/parallel_jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/dos/dos_files.h"
#include "platform/machine.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

int ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

void WriteOut(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const ssize_t count = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    at += static_cast<size_t>(count);
  }
}

// A directory of this run that the children take as their temporary directory, so that the
// copies of a child that was ended go with it.
class RunDirectory {
 public:
  RunDirectory() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "tracelin-batch-jobs-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~RunDirectory() { Remove(); }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;
  const std::string& Path() const { return path_; }
  void Remove() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
    path_.clear();
  }

 private:
  std::string path_;
};

struct Child {
  pid_t pid = -1;
  size_t job = 0;
  int pipe = -1;        // the read end of its standard error
  std::string pending;  // what it wrote after its last line end
};

class Runner {
 public:
  Runner(const JobList& list, const std::function<int(size_t)>& job)
      : list_(list), job_(job), several_(list.inputs.size() > 1) {
    const size_t wanted =
        list.jobs > 0 ? static_cast<size_t>(list.jobs) : static_cast<size_t>(ProcessorCount());
    limit_ = std::max<size_t>(1, std::min(wanted, list.inputs.size()));
    showProgress_ = several_ && isatty(STDERR_FILENO) != 0;
  }

  int Run() {
    // The signals that end the run are read in the loop below, never acted on half way.
    sigset_t ending;
    sigemptyset(&ending);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, number);
    sigprocmask(SIG_BLOCK, &ending, &oldMask_);
    signals_ = signalfd(-1, &ending, SFD_CLOEXEC);

    ShowProgress();
    size_t next = 0;
    while (!stopping_ && (next < list_.inputs.size() || !children_.empty())) {
      while (!stopping_ && next < list_.inputs.size() && children_.size() < limit_) {
        if (Start(next)) {
          ++next;
        } else if (children_.empty()) {
          Finished(next, "cannot be started: " + std::string(std::strerror(errno)), false);
          ++next;
        } else {
          break;  // again once one has ended
        }
      }
      if (!children_.empty()) Wait();
    }
    // Ended by a signal: the children go, and what they were writing with them.
    for (const Child& child : children_) kill(child.pid, SIGTERM);
    while (!children_.empty()) Reap(children_.size() - 1);
    HideProgress();
    if (signals_ >= 0) close(signals_);
    if (stopping_) {
      if (several_) {
        WriteOut("tracelin-batch: stopped; " + std::to_string(done_) + " of " +
                 std::to_string(list_.inputs.size()) + " done, " + std::to_string(failed_) +
                 " failed\n");
      }
      run_.Remove();  // before the signal ends the process
      signal(stopSignal_, SIG_DFL);
      sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
      raise(stopSignal_);
      return 1;
    }
    sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
    if (!several_) return lastStatus_;
    return failed_ == 0 ? 0 : 1;
  }

 private:
  bool Start(size_t job) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = fork();
    if (pid < 0) {
      const int error = errno;
      close(ends[0]);
      close(ends[1]);
      errno = error;
      return false;
    }
    if (pid == 0) {
      close(signals_);
      close(ends[0]);
      for (const Child& child : children_) close(child.pipe);
      dup2(ends[1], STDERR_FILENO);
      close(ends[1]);
      if (!run_.Path().empty()) setenv("TMPDIR", run_.Path().c_str(), 1);
      sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
      // A job outlives no parent, which would leave nobody to tidy after it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent_) _exit(1);
      platform::ExitProcess(job_(job));
    }
    close(ends[1]);
    children_.push_back(Child{pid, job, ends[0], {}});
    return true;
  }

  // Until a child has written or ended, or a signal has come.
  void Wait() {
    std::vector<pollfd> waits;
    waits.push_back({signals_, POLLIN, 0});
    for (const Child& child : children_) waits.push_back({child.pipe, POLLIN, 0});
    if (poll(waits.data(), waits.size(), -1) < 0) return;  // interrupted: look again
    if ((waits[0].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      if (read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        stopping_ = true;
        stopSignal_ = static_cast<int>(info.ssi_signo);
      }
    }
    for (size_t i = waits.size() - 1; i >= 1; --i) {
      if (waits[i].revents == 0) continue;
      char buffer[8192];
      const ssize_t count = read(children_[i - 1].pipe, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count > 0) {
        Relay(children_[i - 1], std::string(buffer, static_cast<size_t>(count)));
      } else {
        Reap(i - 1);
      }
    }
  }

  void Relay(Child& child, const std::string& bytes) {
    child.pending += bytes;
    size_t end = 0;
    std::string lines;
    for (size_t at; (at = child.pending.find('\n', end)) != std::string::npos; end = at + 1) {
      lines += Named(child.job, child.pending.substr(end, at + 1 - end));
    }
    child.pending.erase(0, end);
    Say(lines);
  }

  std::string Named(size_t job, const std::string& line) const {
    return several_ ? list_.inputs[job] + ": " + line : line;
  }

  // The child at index has closed its standard error: its end.
  void Reap(size_t index) {
    Child child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    close(child.pipe);
    if (!child.pending.empty()) Say(Named(child.job, child.pending + "\n"));
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
      lastStatus_ = WEXITSTATUS(status);
      Finished(child.job,
               lastStatus_ == 0 ? "" : "failed (status " + std::to_string(lastStatus_) + ")", true);
      return;
    }
    RemoveHalfWritten(child);
    if (stopping_) return;  // ended by us
    lastStatus_ = 1;
    Finished(child.job, "failed (ended by signal " + std::to_string(WTERMSIG(status)) + ")", false);
  }

  // A child that did not come to its end may have left the file it was writing beside its
  // output; its name holds the child's process number.
  void RemoveHalfWritten(const Child& child) const {
    std::error_code ec;
    const fs::path directory = fs::absolute(list_.outputs[child.job], ec).parent_path();
    const std::string start =
        std::string(platform::kTemporaryPrefix) + std::to_string(child.pid) + "-";
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
      if (entry.path().filename().string().compare(0, start.size(), start) == 0) {
        fs::remove(entry.path(), ec);
      }
    }
  }

  // A job has ended, with a failure unless that is empty. A run of one file that came to its
  // own end has said what it always said (saidByJob), and its status tells the rest.
  void Finished(size_t job, const std::string& failure, bool saidByJob) {
    ++done_;
    if (!failure.empty()) ++failed_;
    const bool said = failure.empty() || (saidByJob && !several_);
    Say(said ? "" : "tracelin-batch: " + list_.inputs[job] + " " + failure + "\n");
  }

  // Lines on standard error, the progress line kept below them.
  void Say(const std::string& lines) {
    if (!lines.empty()) {
      HideProgress();
      WriteOut(lines);
    }
    ShowProgress();
  }

  void ShowProgress() {
    if (!showProgress_) return;
    std::string text = std::string(list_.command) + ": " + std::to_string(done_) + " of " +
                       std::to_string(list_.inputs.size()) + " done, " + std::to_string(failed_) +
                       " failed";
    const size_t length = text.size();
    if (length < shown_) text.append(shown_ - length, ' ');
    WriteOut("\r" + text);
    shown_ = length;
  }

  void HideProgress() {
    if (shown_ == 0) return;
    WriteOut("\r" + std::string(shown_, ' ') + "\r");
    shown_ = 0;
  }

  const JobList& list_;
  const std::function<int(size_t)>& job_;
  const bool several_;
  const pid_t parent_ = getpid();
  size_t limit_ = 1;
  bool showProgress_ = false;
  RunDirectory run_;
  sigset_t oldMask_{};
  int signals_ = -1;
  std::vector<Child> children_;
  size_t done_ = 0, failed_ = 0;
  size_t shown_ = 0;  // length of the progress line on the screen
  int lastStatus_ = 0;
  bool stopping_ = false;
  int stopSignal_ = SIGTERM;
};

}  // namespace

int RunJobs(const JobList& list, const std::function<int(size_t)>& job) {
  return Runner(list, job).Run();
}

}  // namespace batch
