#include "platform/host/headless/headless_host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/devices/keyboard.h"
#include "platform/dos/dos_files.h"
#include "platform/host/host_signals.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "platform/video/video_state.h"

namespace host {

namespace {

// The virtual clock starts at eight in the morning.
const uint32_t kStartTicks = static_cast<uint32_t>(8.0 * 3600.0 * 1193180.0 / 65536.0);
// Two window closes within this many ticks (two seconds) end the program at once.
constexpr int64_t kSecondCloseTicks = 36;
// Idle polls with the script's next event not taken before the run counts as stalled.
constexpr int kStallLimit = 200000;
// Idle polls in a row, with no reading of the clock and nothing drawn, that make a program one
// that waits for input. A program that polls for Escape while it works (a playback checks
// before every line) polls far fewer times in a row without drawing; one that waits polls on.
constexpr int kWaitingPolls = 2000;

struct ModifierKey {
  uint8_t flag;
  uint8_t scan;
};
constexpr ModifierKey kModifierKeys[] = {
    {platform::kLeftShiftFlag, 0x2A}, {platform::kCtrlFlag, 0x1D}, {platform::kAltFlag, 0x38}};

void PressModifiers(uint8_t flags, MachineInput& machine) {
  for (const ModifierKey& m : kModifierKeys) {
    if (flags & m.flag) machine.KeyDown(m.scan, false);
  }
}

void ReleaseModifiers(uint8_t flags, MachineInput& machine) {
  for (const ModifierKey& m : kModifierKeys) {
    if (flags & m.flag) machine.KeyUp(m.scan, false);
  }
}

int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsModifierScan(uint8_t scan, uint8_t& flag) {
  for (const ModifierKey& m : kModifierKeys) {
    if (m.scan == scan) {
      flag = m.flag;
      return true;
    }
  }
  if (scan == 0x36) {
    flag = platform::kRightShiftFlag;
    return true;
  }
  return false;
}

}  // namespace

bool HeadlessHost::Open(const HeadlessOptions& options, std::string& error) {
  options_ = options;
  dragMoves_ = 0;
  ticks_ = kStartTicks;
  waitUntil_ = -1;
  pauseUntil_ = -1;
  idleSinceClock_ = 0;
  stalledPolls_ = 0;
  heldModifiers_ = 0;
  releaseModifiers_ = 0;
  lastQuitTick_ = -1;
  lastGeneration_ = platform::Video.generation;
  finished_ = false;
  return steps_.Open(options.eventScript, error);
}

void HeadlessHost::Poll(Device device, MachineInput& machine) {
  if (TakeCloseRequest()) Close(machine);
  Advance(&device, machine);
}

void HeadlessHost::Close(MachineInput& machine) {
  if (lastQuitTick_ >= 0 && static_cast<int64_t>(ticks_) - lastQuitTick_ <= kSecondCloseTicks) {
    End(0);
  }
  lastQuitTick_ = ticks_;
  machine.KeyDown(platform::kScanF10, false);
  machine.KeyUp(platform::kScanF10, false);
}

void HeadlessHost::Advance(const Device* device, MachineInput& machine) {
  // The modifiers of the last key stay down until the program has read that key.
  if (releaseModifiers_ != 0 && machine.KeyBufferEmpty()) {
    ReleaseModifiers(releaseModifiers_, machine);
    releaseModifiers_ = 0;
    if (device != nullptr && *device == Device::Keyboard) return;
  }
  while (const ScriptStep* current = steps_.Current()) {
    const ScriptStep& step = *current;
    switch (step.kind) {
      case ScriptStep::Kind::ShiftFlags: {
        const uint8_t flags = machine.ShiftFlags();
        if (step.modifiers == platform::kNumLockFlag || step.modifiers == platform::kCapsLockFlag) {
          if (((flags & step.modifiers) != 0) != step.set) {
            machine.SetShiftFlags(static_cast<uint8_t>(flags ^ step.modifiers));
          }
        } else if (step.set) {
          PressModifiers(step.modifiers, machine);
          heldModifiers_ |= step.modifiers;
        } else {
          ReleaseModifiers(step.modifiers, machine);
          heldModifiers_ &= static_cast<uint8_t>(~step.modifiers);
        }
        break;
      }
      case ScriptStep::Kind::Printer: machine.SetPrinterState(step.a, step.b, step.c); break;
      case ScriptStep::Kind::Wait:
        if (waitUntil_ < 0) waitUntil_ = static_cast<int64_t>(ticks_) + step.a;
        if (static_cast<int64_t>(ticks_) < waitUntil_) return;
        waitUntil_ = -1;
        break;
      case ScriptStep::Kind::Pause:
        if (pauseUntil_ < 0) pauseUntil_ = SteadyMilliseconds() + step.a;
        if (SteadyMilliseconds() < pauseUntil_) return;
        pauseUntil_ = -1;
        break;
      case ScriptStep::Kind::Shot: return;  // taken when the program waits for input
      case ScriptStep::Kind::Quit:
      case ScriptStep::Kind::Key: {
        if (device == nullptr || *device != Device::Keyboard || !machine.KeyBufferEmpty() ||
            releaseModifiers_ != 0) {
          return;
        }
        if (step.kind == ScriptStep::Kind::Quit) {
          Close(machine);
        } else {
          uint8_t flag = 0;
          if (!step.key.extended && IsModifierScan(step.key.scan, flag)) {
            // A modifier alone: down now, up once the program has seen it.
            machine.KeyDown(step.key.scan, false);
            releaseModifiers_ = flag == platform::kRightShiftFlag ? 0 : flag;
            if (flag == platform::kRightShiftFlag) machine.KeyUp(step.key.scan, false);
          } else {
            const uint8_t extra = static_cast<uint8_t>(step.modifiers & ~heldModifiers_);
            PressModifiers(extra, machine);
            machine.KeyDown(step.key.scan, step.key.extended);
            machine.KeyUp(step.key.scan, step.key.extended);
            releaseModifiers_ = extra;
            if (machine.KeyBufferEmpty() && extra != 0) {
              // The key gives no code: nothing to wait for.
              ReleaseModifiers(extra, machine);
              releaseModifiers_ = 0;
            }
          }
        }
        steps_.Next();
        stalledPolls_ = 0;
        return;
      }
      case ScriptStep::Kind::MouseMove:
      case ScriptStep::Kind::MouseDrag:
      case ScriptStep::Kind::MouseMotion:
      case ScriptStep::Kind::MouseButtons:
        // The mouse moves and its buttons go up and down whether or not the program reads it:
        // a program that waits on the keyboard alone still gets the steps, once it has seen the
        // one before (so that no press is lost to its release).
        if (device == nullptr ? !machine.MouseSettled()
                              : *device != Device::Mouse || !machine.MouseObserved()) {
          return;
        }
        if (step.kind == ScriptStep::Kind::MouseMove) machine.MouseMoveTo(step.a, step.b);
        if (step.kind == ScriptStep::Kind::MouseMotion) machine.MouseMotion(step.a, step.b);
        if (step.kind == ScriptStep::Kind::MouseButtons) machine.MouseButtons(step.a);
        if (step.kind == ScriptStep::Kind::MouseDrag) {
          int x = 0, y = 0;
          DragPoint(step, ++dragMoves_, x, y);
          machine.MouseMoveTo(x, y);
          stalledPolls_ = 0;
          if (dragMoves_ < step.c) return;
          dragMoves_ = 0;
        }
        steps_.Next();
        stalledPolls_ = 0;
        return;
      case ScriptStep::Kind::Tablet:
        if (device == nullptr || *device != Device::Serial ||
            !machine.SerialEmpty(options_.tabletPort)) {
          return;
        }
        machine.SerialArrive(options_.tabletPort, TabletPacket(step.a, step.b, step.c));
        steps_.Next();
        stalledPolls_ = 0;
        return;
    }
    steps_.Next();
  }
}

void HeadlessHost::Idle(MachineInput& machine) {
  if (TakeCloseRequest()) Close(machine);
  if (pauseUntil_ >= 0) {
    // Real time passes while the clock stands still; no need to spin through it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Advance(nullptr, machine);
    return;
  }
  ++ticks_;
  // A program that draws between its polls is busy, not waiting.
  if (platform::Video.generation != lastGeneration_) {
    lastGeneration_ = platform::Video.generation;
    idleSinceClock_ = 0;
  }
  if (++idleSinceClock_ >= kWaitingPolls) WaitingForInput(machine);
}

void HeadlessHost::Active() { idleSinceClock_ = 0; }

void HeadlessHost::ClockRead() {
  ++ticks_;
  idleSinceClock_ = 0;
}

void HeadlessHost::WaitingForInput(MachineInput& machine) {
  Advance(nullptr, machine);
  while (steps_.Current() != nullptr && steps_.Current()->kind == ScriptStep::Kind::Shot) {
    WriteScreenshot(steps_.Current()->text);
    steps_.Next();
    Advance(nullptr, machine);
  }
  if (!options_.endWhenWaiting) return;
  const ScriptStep* next = steps_.Current();
  if (next == nullptr && releaseModifiers_ == 0) End(kScriptExhaustedStatus);
  if (next != nullptr && next->kind != ScriptStep::Kind::Wait &&
      next->kind != ScriptStep::Kind::Pause && ++stalledPolls_ > kStallLimit) {
    std::fprintf(stderr, "event script line %d: the program never took this event\n", next->line);
    End(kScriptStalledStatus);
  }
}

void HeadlessHost::WriteScreenshot(const std::string& path) {
  if (!platform::ReplacePng(path, platform::ComposeVisibleFrame(true))) {
    std::fprintf(stderr, "cannot write the screenshot %s\n", path.c_str());
  }
}

void HeadlessHost::Finish(int) {
  if (finished_) return;
  finished_ = true;
  if (!options_.screenshot.empty()) WriteScreenshot(options_.screenshot);
}

void HeadlessHost::End(int status) {
  Finish(status);
  std::fflush(nullptr);
  std::exit(status);
}

void HeadlessHost::Play(const std::vector<Tone>&, bool, const std::string& text) {
  if (options_.soundLog.empty()) return;
  platform::AppendHostLine(options_.soundLog, text);
}

void HeadlessHost::ShowNotice(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

bool HeadlessHost::Available() const { return !platform::Config.shellCommand.empty(); }

int HeadlessHost::Run(const std::string& dir) {
  // Without a window there is no one to talk to an interactive shell: only a configured
  // command runs, in place of the shell.
  const std::string& program = platform::Config.shellCommand;
  if (program.empty()) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    execl("/bin/sh", "sh", "-c", program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace host
