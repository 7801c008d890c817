// A program on the slave side of a pseudo-terminal whose size the test sets: what it writes is
// read from the master side, what the test types goes in there.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

class TerminalProgram {
 public:
  using Clock = std::chrono::steady_clock;

  TerminalProgram() = default;
  TerminalProgram(const TerminalProgram&) = delete;
  TerminalProgram& operator=(const TerminalProgram&) = delete;
  ~TerminalProgram() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Starts args[0] with args; false when there is no pseudo-terminal.
  bool Start(const std::vector<std::string>& args, unsigned short columns, unsigned short rows) {
    struct winsize size {};
    size.ws_col = columns;
    size.ws_row = rows;
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      execv(argv[0], argv.data());
      _exit(127);
    }
    return child_ > 0;
  }

  // Reads what the program writes until the output from `from` on holds text, or time is up.
  bool ReadUntil(const std::string& text, size_t from = 0, int milliseconds = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (output_.find(text, from) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0 || !ReadSome(static_cast<int>(left))) return false;
    }
    return true;
  }
  bool ReadSome(int milliseconds) {
    struct pollfd input = {master_, POLLIN, 0};
    if (poll(&input, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }
  void Type(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The exit status once the program has ended (reading its last output meanwhile).
  int Status() {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        while (ReadSome(50)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ReadSome(50);
    }
    return -2;
  }

  int Master() const { return master_; }
  const std::string& Output() const { return output_; }

 private:
  pid_t child_ = -1;
  int master_ = -1;
  std::string output_;
};

}  // namespace e2e
