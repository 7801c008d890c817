#include "platform/host/terminal/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>

#include "platform/dos/dos_files.h"
#include "platform/host/host_signals.h"
#include "platform/host/terminal/terminal_codes.h"
#include "platform/host/wall_clock.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "platform/video/frame_compose.h"
#include "platform/video/video_state.h"

namespace host {

namespace {

// Idle polls in a row before the host sleeps until the next key or clock tick.
constexpr int kSleepAfterIdlePolls = 30;
// How long the rest of an escape sequence may take before a lone Escape is the Escape key.
constexpr int kEscapeMilliseconds = 40;
// Frames are written at most this often while the program keeps drawing.
constexpr int64_t kFrameMilliseconds = 20;
// A second Ctrl+C within this time ends the program at once.
constexpr int64_t kSecondCloseMilliseconds = 2000;

constexpr char kTakeScreen[] = "\x1b[?1049h\x1b[?7l\x1b[2J";
constexpr char kGiveScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// The terminal as it was, for every way out, signal handlers included (write and tcsetattr may
// be called from a handler).
struct termios SavedTerminal;
volatile sig_atomic_t TerminalTaken = 0;
volatile sig_atomic_t RedrawWanted = 0;
volatile sig_atomic_t ContinueWanted = 0;
volatile sig_atomic_t SizeChanged = 1;

void WriteAll(const char* text, size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, text, size);
    if (written <= 0) return;
    text += written;
    size -= static_cast<size_t>(written);
  }
}

void GiveTerminalBack() {
  if (TerminalTaken == 0) return;
  TerminalTaken = 0;
  WriteAll(kGiveScreen, sizeof kGiveScreen - 1);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTerminal);
}

bool TakeTerminal() {
  struct termios raw = SavedTerminal;
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP));
  // Signals stay on: Ctrl+C reaches the program as a close request (see host_signals.h).
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return false;
  WriteAll(kTakeScreen, sizeof kTakeScreen - 1);
  TerminalTaken = 1;
  RedrawWanted = 1;
  SizeChanged = 1;  // it may have been resized while it was given back
  return true;
}

void OnSuspend(int) {
  GiveTerminalBack();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

void OnContinue(int) { ContinueWanted = 1; }
void OnResize(int) {
  RedrawWanted = 1;
  SizeChanged = 1;
}

void InstallHandlers() {
  EndOnSignals(GiveTerminalBack);
  CloseOnInterrupt();
  signal(SIGTSTP, OnSuspend);
  signal(SIGCONT, OnContinue);
  signal(SIGWINCH, OnResize);
  std::atexit(GiveTerminalBack);
}

int64_t NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class TerminalHost final : public Host,
                           public Display,
                           public Input,
                           public Clock,
                           public Sound,
                           public Shell {
 public:
  bool Open(const TerminalOptions& options, std::string& error);
  ~TerminalHost() override { GiveTerminalBack(); }

  Display& GetDisplay() override { return *this; }
  Input& GetInput() override { return *this; }
  Clock& GetClock() override { return *this; }
  Sound& GetSound() override { return *this; }
  Shell& GetShell() override { return *this; }
  void Finish(int status) override;

  // Frames are made from the text cells themselves (see Draw), not from pixels.
  bool WantsFrame() override { return false; }
  void Present(const Frame&) override {}
  void MovePointer(int, int) override {}
  void VisibleCells(int& columns, int& rows) override;
  // Written out once the terminal is back, where it does not tear the screen.
  void ShowNotice(const std::string& text) override { notices_ += text + '\n'; }

  void Poll(Device device, MachineInput& machine) override;
  void Idle(MachineInput& machine) override;
  void Active() override { idlePolls_ = 0; }
  void ClockRead() override {}

  uint32_t TicksSinceMidnight() override { return WallTicksSinceMidnight(); }
  void Play(const std::vector<Tone>& tones, bool background, const std::string& text) override;
  int Run(const std::string& dir) override;
  bool Available() const override { return true; }

 private:
  void TakeClose(MachineInput& machine);
  void ReadBytes();
  void DecodeBytes(bool final);
  void Draw();
  void ReadSize();
  [[noreturn]] void RefuseGraphics();

  TerminalOptions options_;
  std::string bytes_;                     // read from the terminal, not yet decoded
  int64_t bytesSince_ = 0;                // when the oldest undecoded byte came
  std::deque<platform::KeyStroke> keys_;  // decoded, not yet in the keyboard buffer
  std::array<uint16_t, platform::kTextColumns * platform::kTextLines> shown_{};
  bool shownValid_ = false;
  // The terminal's size in cells; cells beyond it are not written, as they would land on the
  // last row or column and garble what is there.
  int columns_ = platform::kTextColumns;
  int rows_ = platform::kTextLines;
  uint64_t drawnGeneration_ = ~0ULL;
  int64_t lastDraw_ = 0;
  int idlePolls_ = 0;
  int64_t lastClose_ = -1;
  std::string notices_;
  bool finished_ = false;
};

bool TerminalHost::Open(const TerminalOptions& options, std::string& error) {
  options_ = options;
  if (!TerminalAvailable()) {
    error = "standard input and output are not a terminal";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) {
    error = "cannot read the terminal's settings";
    return false;
  }
  InstallHandlers();
  if (!TakeTerminal()) {
    error = "cannot put the terminal into raw mode";
    return false;
  }
  return true;
}

void TerminalHost::ReadBytes() {
  char buffer[256];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) break;
    if (bytes_.empty()) bytesSince_ = NowMilliseconds();
    bytes_.append(buffer, static_cast<size_t>(count));
  }
}

void TerminalHost::DecodeBytes(bool final) {
  while (!bytes_.empty()) {
    const TerminalKey key = DecodeTerminalKey(bytes_, final);
    if (key.status == TerminalKey::Status::Incomplete) return;
    if (key.status == TerminalKey::Status::Key) keys_.push_back(key.key);
    bytes_.erase(0, key.length == 0 ? 1 : key.length);
    bytesSince_ = NowMilliseconds();
  }
}

// Ctrl+C is the terminal's close button: the program's exit key asks before anything is lost.
void TerminalHost::TakeClose(MachineInput& machine) {
  if (!TakeCloseRequest()) return;
  const int64_t now = NowMilliseconds();
  if (lastClose_ >= 0 && now - lastClose_ <= kSecondCloseMilliseconds) {
    Finish(0);
    std::exit(0);
  }
  lastClose_ = now;
  machine.KeyDown(platform::kScanF10, false);
  machine.KeyUp(platform::kScanF10, false);
}

void TerminalHost::Poll(Device device, MachineInput& machine) {
  TakeClose(machine);
  if (device != Device::Keyboard) return;
  ReadBytes();
  DecodeBytes(!bytes_.empty() && NowMilliseconds() - bytesSince_ >= kEscapeMilliseconds);
  // One key at a time, as a person types: what the program empties the buffer of is not lost.
  if (!keys_.empty() && machine.KeyBufferEmpty()) {
    if (machine.PushKey(keys_.front().ascii, keys_.front().scan)) keys_.pop_front();
  }
}

void TerminalHost::Idle(MachineInput& machine) {
  TakeClose(machine);
  if (ContinueWanted != 0) {
    ContinueWanted = 0;
    signal(SIGTSTP, OnSuspend);
    TakeTerminal();
  }
  const platform::VideoState& video = platform::Video;
  if (video.info.graphics) RefuseGraphics();
  const int64_t now = NowMilliseconds();
  const bool changed = video.generation != drawnGeneration_ || RedrawWanted != 0;
  if (changed && (now - lastDraw_ >= kFrameMilliseconds || idlePolls_ >= kSleepAfterIdlePolls)) {
    Draw();
    lastDraw_ = now;
  }
  if (++idlePolls_ < kSleepAfterIdlePolls) return;
  // Waiting: sleep until a key, the next clock tick, or the end of an escape sequence.
  const double sinceMidnight = MillisecondsSinceMidnight();
  const double nextTick = (std::floor(sinceMidnight / kTickMilliseconds) + 1.0) * kTickMilliseconds;
  int timeout = static_cast<int>(nextTick - sinceMidnight) + 1;
  if (!bytes_.empty()) timeout = kEscapeMilliseconds;
  if (changed) timeout = 1;
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  poll(&input, 1, timeout);
}

void TerminalHost::ReadSize() {
  if (SizeChanged == 0) return;
  SizeChanged = 0;
  struct winsize size {};
  // A terminal that does not tell its size is taken to show the whole screen.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  } else {
    columns_ = platform::kTextColumns;
    rows_ = platform::kTextLines;
  }
}

void TerminalHost::VisibleCells(int& columns, int& rows) {
  ReadSize();
  columns = columns_;
  rows = rows_;
}

void TerminalHost::Draw() {
  ReadSize();
  const platform::VideoState& video = platform::Video;
  const auto& cells = video.cells[static_cast<size_t>(video.displayPage)];
  std::string out;
  if (RedrawWanted != 0) {
    RedrawWanted = 0;
    shownValid_ = false;
    out += "\x1b[0m\x1b[2J";
  }
  int attribute = -1;
  int atRow = -1, atColumn = -1;  // where the terminal's cursor stands after the last write
  const int rows = std::min(rows_, platform::kTextLines);
  const int columns = std::min(columns_, platform::kTextColumns);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const size_t index = static_cast<size_t>(row * platform::kTextColumns + column);
      const uint16_t cell = cells[index];
      if (shownValid_ && shown_[index] == cell) continue;
      shown_[index] = cell;
      if (row != atRow || column != atColumn) {
        out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
      }
      const auto cellAttribute = static_cast<uint8_t>(cell >> 8);
      if (cellAttribute != attribute) {
        out += AttributeSequence(cellAttribute, video.blinkEnabled);
        attribute = cellAttribute;
      }
      out += CellCharacterText(static_cast<uint8_t>(cell & 0xFF));
      atRow = row;
      atColumn = column + 1;
    }
  }
  // Cells beyond the terminal come into view only by a resize, which redraws everything.
  shownValid_ = true;
  int first = 0, last = 0;
  const size_t page = static_cast<size_t>(video.displayPage);
  const bool cursorShown =
      platform::CursorScanLines(video.cursorStart, video.cursorEnd, first, last) &&
      video.cursorRow[page] < rows && video.cursorColumn[page] < columns;
  if (cursorShown) {
    out += "\x1b[" + std::to_string(video.cursorRow[page] + 1) + ';' +
           std::to_string(video.cursorColumn[page] + 1) + "H\x1b[?25h";
  } else {
    out += "\x1b[?25l";
  }
  WriteAll(out.data(), out.size());
  drawnGeneration_ = video.generation;
}

void TerminalHost::RefuseGraphics() {
  GiveTerminalBack();
  std::fprintf(stderr,
               "The program switched to a graphics mode, which a terminal cannot show; run it in "
               "a window (without --terminal).\n");
  std::fflush(nullptr);
  std::_Exit(2);
}

void TerminalHost::Finish(int) {
  if (finished_) return;
  finished_ = true;
  if (!options_.screenshot.empty() &&
      !platform::ReplacePng(options_.screenshot, platform::ComposeVisibleFrame(true))) {
    GiveTerminalBack();
    std::fprintf(stderr, "cannot write the screenshot %s\n", options_.screenshot.c_str());
  }
  GiveTerminalBack();
  std::fputs(notices_.c_str(), stderr);
  notices_.clear();
}

void TerminalHost::Play(const std::vector<Tone>& tones, bool, const std::string& text) {
  if (!options_.soundLog.empty()) {
    platform::AppendHostLine(options_.soundLog, text);
  }
  // A terminal has one sound: its bell stands for the tune.
  if (!tones.empty() && options_.sound) WriteAll("\a", 1);
}

int TerminalHost::Run(const std::string& dir) {
  std::string program = platform::Config.shellCommand;
  if (program.empty()) {
    const char* shell = std::getenv("SHELL");
    program = shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
  }
  GiveTerminalBack();
  const pid_t child = fork();
  if (child == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    signal(SIGTSTP, SIG_DFL);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  // A Ctrl+C typed in the interpreter was meant for it.
  TakeCloseRequest();
  TakeTerminal();
  if (child < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool TerminalAvailable() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

std::unique_ptr<Host> OpenTerminalHost(const TerminalOptions& options, std::string& error) {
  auto host = std::make_unique<TerminalHost>();
  if (!host->Open(options, error)) return nullptr;
  return host;
}

}  // namespace host
