#include "platform/devices/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "paper/sheets.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"

extern char** environ;

namespace platform {

PrinterState PrinterPorts;

namespace {

constexpr int16_t kReadyStatus = kPrinterNotBusy | kPrinterSelected;
// A byte the printer never takes: the BIOS gives up waiting while the printer stays busy.
constexpr int16_t kBusyTimeOutStatus = kPrinterSelected | kPrinterTimeOut;
constexpr int16_t kPaperOutStatus = kPrinterPaperOut | kPrinterIoError | kPrinterSelected;

// Tells the user where a job went: through the host while the program runs, else (the reset,
// the process end) on standard error.
void Tell(const std::string& text, bool throughHost) {
  if (throughHost && HostAttached()) {
    CurrentHost().GetDisplay().ShowNotice(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

std::string PortName(const PrinterPortState& port) {
  return "LPT" + std::to_string(&port - PrinterPorts.ports.data() + 1);
}

void FinishVirtualJob(PrinterPortState& port, bool throughHost);

// A command that took a job; who to tell when it has ended.
struct JobCommand {
  pid_t process = -1;
  std::string port;  // "LPT1"
  std::string name;  // "lp" or "the print command"
};

// A command that ended unsuccessfully may not have printed the job: the user is told.
void TellHowItEnded(const JobCommand& command, int exitStatus, bool throughHost) {
  if (WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) != 0) {
    Tell(command.port + ": " + command.name + " ended with status " +
             std::to_string(WEXITSTATUS(exitStatus)) + "; the job may not have printed",
         throughHost);
  } else if (WIFSIGNALED(exitStatus)) {
    Tell(command.port + ": " + command.name + " was stopped by signal " +
             std::to_string(WTERMSIG(exitStatus)) + "; the job may not have printed",
         throughHost);
  }
}

// Commands that had their input closed but had not ended within the wait; they are reaped when
// they have.
std::vector<JobCommand> finishing;

void ReapFinished(bool throughHost) {
  std::erase_if(finishing, [throughHost](const JobCommand& command) {
    int exitStatus = 0;
    const pid_t ended = waitpid(command.process, &exitStatus, WNOHANG);
    if (ended > 0) TellHowItEnded(command, exitStatus, throughHost);
    return ended != 0;
  });
}

// A command normally ends soon after its input does, and is waited for so that its work is done
// when the job is; one that does not end within the wait is left to finish on its own rather
// than hold up the program.
void WaitForCommand(const JobCommand& command, bool throughHost) {
  constexpr int kWaitMilliseconds = 2000;
  for (int waited = 0;; waited += 10) {
    int exitStatus = 0;
    const pid_t ended = waitpid(command.process, &exitStatus, WNOHANG);
    if (ended > 0) TellHowItEnded(command, exitStatus, throughHost);
    if (ended != 0 && !(ended < 0 && errno == EINTR)) break;
    if (waited >= kWaitMilliseconds) {
      finishing.push_back(command);
      break;
    }
    usleep(10000);
  }
  ReapFinished(throughHost);
}

void CloseHostSide(PrinterPortState& port, bool throughHost = false) {
  if (port.interpreter) FinishVirtualJob(port, throughHost);
  if (port.descriptor >= 0) close(port.descriptor);
  port.descriptor = -1;
  if (!port.jobFile.empty()) {
    Tell(PortName(port) + " printed into " + port.jobFile, throughHost);
    port.jobFile.clear();
  }
  if (port.command > 0)
    WaitForCommand({port.command, PortName(port), port.commandName}, throughHost);
  port.command = -1;
}

void CloseAllHostSides() {
  for (PrinterPortState& port : PrinterPorts.ports) CloseHostSide(port);
}

// Commands still running at process end get their end of input and are waited for.
struct HostSideCloser {
  ~HostSideCloser() { CloseAllHostSides(); }
} hostSideCloser;

bool IsFolderTarget(const std::string& target) {
  std::error_code ec;
  return !target.empty() && (target.back() == '/' || std::filesystem::is_directory(target, ec));
}

// The rest of name after prefix, when name starts with it.
bool TakePrefix(const std::string& name, const char* prefix, std::string& rest) {
  const size_t size = std::char_traits<char>::length(prefix);
  if (name.compare(0, size, prefix) != 0) return false;
  rest = name.substr(size);
  return true;
}

PrinterPortState* FindPort(int index) {
  if (index < 0 || index >= kPrinterPortCount) return nullptr;
  PrinterPortState& port = PrinterPorts.ports[index];
  if (port.kind == PrinterKind::Unknown) {
    const std::string& name = Config.printers[index];
    std::string rest;
    if (name.empty()) {
      port.kind = PrinterKind::None;
    } else if (name == "sim") {
      port.kind = PrinterKind::Simulated;
    } else if (name[0] == '|') {
      port.kind = PrinterKind::Command;
      port.target = name.substr(1);
    } else if (TakePrefix(name, "pdf:", rest) || TakePrefix(name, "png:", rest)) {
      port.kind = PrinterKind::Virtual;
      port.format = name[1] == 'n' ? PaperFormat::Png : PaperFormat::Pdf;
      port.target = rest;
      port.folder = IsFolderTarget(rest);
    } else if (TakePrefix(name, "cups:", rest)) {
      port.kind = PrinterKind::Queue;
      port.target = rest;
    } else {
      if (!TakePrefix(name, "raw:", rest)) rest = name;
      port.kind = IsFolderTarget(rest) ? PrinterKind::Folder : PrinterKind::HostFile;
      port.target = rest;
    }
  }
  return &port;
}

int16_t ConditionStatus(const PrinterPortState& port) {
  switch (port.condition) {
    case kPrinterOffline: return 0;
    case kPrinterOutOfPaper: return kPaperOutStatus;
    case kPrinterBusy: return kPrinterSelected;
    case kPrinterInError: return kPrinterIoError;
    default: return kReadyStatus;
  }
}

// The status of a byte the condition refuses.
int16_t RefusedStatus(const PrinterPortState& port) {
  switch (port.condition) {
    case kPrinterOffline: return kPrinterTimeOut;
    case kPrinterOutOfPaper: return kPaperOutStatus;
    case kPrinterInError: return kPrinterIoError;
    default: return kBusyTimeOutStatus;
  }
}

// Starts the program of arguments (looked for on PATH) reading the job's bytes on its standard
// input.
bool StartReader(PrinterPortState& port, std::vector<std::string> arguments) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (failed != 0) {
    close(ends[1]);
    return false;
  }
  // A reader that stops reading fills the pipe; the printer then times out instead of the
  // program waiting for ever.
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  port.descriptor = ends[1];
  port.command = child;
  return true;
}

bool StartCommand(PrinterPortState& port) {
  port.commandName = "the print command";
  return StartReader(port, {"/bin/sh", "-c", port.target});
}

// The queue's name goes to lp as one argument of its own, never through a shell.
bool StartQueue(PrinterPortState& port) {
  std::vector<std::string> arguments = {"lp"};
  if (!port.target.empty()) arguments.insert(arguments.end(), {"-d", port.target});
  arguments.insert(arguments.end(), {"-o", "raw"});
  port.commandName = port.target.empty() ? "lp" : "lp for the print queue " + port.target;
  if (StartReader(port, std::move(arguments))) return true;
  Tell(PortName(port) + ": cannot start lp for the print queue " + port.target, true);
  return false;
}

// A new file for the job in folder, named by the port and the local time; a number after it
// keeps a second job of the same second from meeting the first. The file is made (empty) so that
// no other job takes the name; its descriptor, or -1 with path empty when none could be made.
int NewJobFile(const PrinterPortState& port, const std::string& extension, std::string& path) {
  std::error_code ec;
  const std::filesystem::path folder(port.target);
  std::filesystem::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  const std::string stem = PortName(port) + "-" + stamp;
  for (int copy = 1; copy < 1000; ++copy) {
    const std::string name = stem + (copy > 1 ? "-" + std::to_string(copy) : "") + extension;
    path = (folder / name).lexically_normal().string();
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) return descriptor;
    if (errno != EEXIST) break;
  }
  path.clear();
  Tell(PortName(port) + ": cannot make a job file in " + folder.string(), true);
  return -1;
}

// Writes the sheets of the job that ends: the file of the target or a new one in its directory;
// tells the user where it went.
void FinishVirtualJob(PrinterPortState& port, bool throughHost) {
  const paper::Document document = port.interpreter->Finish();
  port.interpreter.reset();
  if (document.sheets.empty()) {
    const std::string skipped = SkippedNote(document);
    Tell(PortName(port) + ": the job printed nothing" +
             (skipped.empty() ? "" : " (" + skipped + ")"),
         throughHost);
    return;
  }
  std::string path = port.target;
  if (port.folder) {
    const int reserved = NewJobFile(port, port.format == PaperFormat::Pdf ? ".pdf" : ".png", path);
    if (reserved < 0) return;
    close(reserved);
  }
  std::vector<std::string> written;
  std::string error;
  if (!WritePaper(document, port.format, path, written, error)) {
    if (port.folder && written.empty()) unlink(path.c_str());
    Tell(PortName(port) + ": " + error, throughHost);
  }
  if (!written.empty()) {
    Tell(PortName(port) + " printed into " + PaperSummary(document, written), throughHost);
  }
}

bool OpenJobFile(PrinterPortState& port) {
  port.descriptor = NewJobFile(port, ".prn", port.jobFile);
  return port.descriptor >= 0;
}

bool OpenHostSide(PrinterPortState& port) {
  if (port.descriptor >= 0) return true;
  if (port.kind == PrinterKind::Command) return StartCommand(port);
  if (port.kind == PrinterKind::Folder) return OpenJobFile(port);
  if (port.kind == PrinterKind::Queue) return StartQueue(port);
  // A device that stops taking bytes times out as a printer would (a file is never held up).
  port.descriptor =
      open(port.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  return port.descriptor >= 0;
}

// A command that has ended must not take the whole process with it through SIGPIPE: the
// signal is held back for the write and a SIGPIPE it caused is taken off again.
ssize_t WriteHeldBack(int descriptor, const char* data, size_t size) {
  sigset_t pipeSignal, previous, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t written = write(descriptor, data, size);
  const int writeError = errno;
  // A write cut short by the reader's end raises the signal too, not only one that fails.
  sigpending(&pending);
  if (!alreadyPending && sigismember(&pending, SIGPIPE) == 1) {
    const timespec noWait{};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = writeError;
  return written;
}

// Hands count bytes to where the port leads; the number taken, less than count after a host
// failure.
// How long a write waits for a reader or device that has stopped taking bytes before the
// byte counts as not accepted (the printer's time-out).
constexpr int kStallMilliseconds = 100;

// Hands count bytes to where the port leads; the number taken, less than count after a host
// failure or, with stalled set, when the reader stopped taking them for a while.
size_t Deliver(PrinterPortState& port, const char* data, size_t count, bool& stalled) {
  stalled = false;
  if (count == 0) return 0;
  if (port.kind == PrinterKind::Simulated) {
    port.received.append(data, count);
    return count;
  }
  if (port.kind == PrinterKind::Virtual) {
    if (!port.interpreter) port.interpreter = paper::InterpreterFor(port.description);
    port.interpreter->Feed(data, count);
    return count;
  }
  if (!OpenHostSide(port)) return 0;
  size_t done = 0;
  while (done < count) {
    const ssize_t written = WriteHeldBack(port.descriptor, data + done, count - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{port.descriptor, POLLOUT, 0};
      if (poll(&ready, 1, kStallMilliseconds) > 0 && (ready.revents & POLLOUT) != 0) continue;
      if ((ready.revents & (POLLERR | POLLHUP)) == 0) {
        stalled = true;
        break;
      }
      CloseHostSide(port, true);
      break;
    } else {
      // Try the host afresh on the next output (a job file keeps what it has).
      CloseHostSide(port, true);
      break;
    }
  }
  return done;
}

}  // namespace

namespace {

// The resolution of a sheet's picture: that of its finest dots, so that each printer dot is a
// whole pixel where it can be; pen and page-device sheets at 150 dpi.
double PictureResolution(const paper::Sheet& sheet) {
  double dpi = 0;
  for (const paper::Mark& mark : sheet.marks) {
    if (const auto* dots = std::get_if<paper::Dots>(&mark)) {
      dpi = std::max({dpi, dots->dpiX, dots->dpiY});
    }
  }
  return dpi > 0 ? std::clamp(dpi, 72.0, 360.0) : 150.0;
}

std::string SheetFileName(const std::string& first, size_t sheet) {
  if (sheet == 0) return first;
  const std::filesystem::path path(first);
  return (path.parent_path() /
          (path.stem().string() + "-" + std::to_string(sheet + 1) + path.extension().string()))
      .string();
}

}  // namespace

std::string SkippedNote(const paper::Document& document) {
  if (document.skippedBytes <= 0) return "";
  return std::to_string(document.skippedBytes) + " bytes the printer did not understand";
}

bool WritePaper(const paper::Document& document, PaperFormat format, const std::string& path,
                std::vector<std::string>& written, std::string& error) {
  const bool pdf = format == PaperFormat::Pdf;
  const size_t files = pdf ? 1 : document.sheets.size();
  for (size_t sheet = 0; sheet < files; ++sheet) {
    const std::string name = SheetFileName(path, sheet);
    std::string why;
    const auto fill = [&](int, const std::string& temporary) {
      return pdf ? paper::WritePdf(document, temporary, why)
                 : paper::WritePng(document, sheet, temporary,
                                   PictureResolution(document.sheets[sheet]), why);
    };
    if (ReplaceHostFile(name, fill) != Replacement::Done) {
      error = "cannot write " + name + (why.empty() ? "" : ": " + why);
      return false;
    }
    written.push_back(name);
  }
  return true;
}

std::string PaperSummary(const paper::Document& document, const std::vector<std::string>& written) {
  std::string told = written.empty() ? "" : written.front();
  if (written.size() > 1) {
    told += " ... " + std::filesystem::path(written.back()).filename().string();
  }
  const size_t pages = document.sheets.size();
  told += " (" + std::to_string(pages) + (pages == 1 ? " page" : " pages");
  const std::string skipped = SkippedNote(document);
  return told + (skipped.empty() ? "" : "; " + skipped) + ")";
}

void ResetPrinters() {
  CloseAllHostSides();
  PrinterPorts = PrinterState{};
}

void PrinterSendBytes(int16_t port, const std::string& text, int16_t& status, int32_t& remaining) {
  const int32_t size = static_cast<int32_t>(text.size());
  PrinterPortState* printer = FindPort(port);
  if (printer == nullptr || printer->kind == PrinterKind::None) {
    status = kPrinterTimeOut;
    remaining = size;
    return;
  }
  if (size == 0) {
    status = ConditionStatus(*printer);
    remaining = 0;
    return;
  }
  int32_t allowed = 0;
  if (printer->condition == kPrinterReady) {
    allowed = size;
  } else if (printer->condition == kPrinterTimesOut) {
    allowed = std::clamp(printer->bytesBeforeTimeOut, int32_t{0}, size);
  }
  bool stalled = false;
  const int32_t accepted =
      static_cast<int32_t>(Deliver(*printer, text.data(), static_cast<size_t>(allowed), stalled));
  if (printer->condition == kPrinterTimesOut) printer->bytesBeforeTimeOut -= accepted;
  remaining = size - accepted;
  if (stalled) {
    status = kBusyTimeOutStatus;  // as a printer that stays busy: waited for, then given up
  } else if (accepted < allowed) {
    status = kPrinterIoError;
  } else if (accepted == size) {
    status = kReadyStatus;
  } else {
    status = RefusedStatus(*printer);
    // The stall is over once the BIOS has given up on the byte.
    if (printer->condition == kPrinterTimesOut) printer->condition = kPrinterReady;
  }
}

void PrinterInitialise(int16_t port, int16_t& status) {
  PrinterReadStatus(port, status);
  // A new job: one left open by a program that never ended it ends here.
  PrinterEndJob(port);
}

void PrinterEndJob(int16_t port) {
  PrinterPortState* printer = FindPort(port);
  if (printer == nullptr) return;
  CloseHostSide(*printer, true);
}

void PrinterDescribeJob(int16_t port, const paper::Job& job) {
  PrinterPortState* printer = FindPort(port);
  if (printer != nullptr) printer->description = job;
}

void PrinterReadStatus(int16_t port, int16_t& status) {
  const PrinterPortState* printer = FindPort(port);
  if (printer == nullptr || printer->kind == PrinterKind::None) {
    status = kPrinterTimeOut;
    return;
  }
  status = ConditionStatus(*printer);
}

void SetPrinterState(int port, int state, int timeoutAfter) {
  PrinterPortState* printer = FindPort(port - 1);
  if (printer == nullptr || state < kPrinterReady || state > kPrinterInError) return;
  printer->condition = state;
  printer->bytesBeforeTimeOut = std::max(timeoutAfter, 0);
}

bool PrinterStateByName(const std::string& name, int& state) {
  static constexpr const char* kNames[] = {"ready", "offline", "paperout",
                                           "busy",  "timeout", "error"};
  for (int i = 0; i <= kPrinterInError; ++i) {
    if (name == kNames[i]) {
      state = i;
      return true;
    }
  }
  return false;
}

const std::string& PrinterReceived(int port) {
  static const std::string kNothing;
  const PrinterPortState* printer = FindPort(port - 1);
  return printer == nullptr ? kNothing : printer->received;
}

}  // namespace platform
