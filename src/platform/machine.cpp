#include "platform/machine.h"

#include <cstdlib>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/printer.h"
#include "platform/devices/serial.h"
#include "platform/devices/tunes.h"
#include "platform/dos/dos_drives.h"
#include "platform/video/frame_compose.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "platform/video/video_state.h"

namespace platform {

MachineConfig Config;

namespace {

host::Host* AttachedHost = nullptr;
uint64_t PresentedGeneration = ~0ULL;
bool PresentedBlink = true;

// The text cursor and blinking characters change phase every 8 ticks, about twice a second.
constexpr uint32_t kBlinkTicks = 8;

// What a host may do to the machine: the devices' host sides.
class MachineInputPort final : public host::MachineInput {
 public:
  void KeyDown(uint8_t scan, bool extended) override { HostKeyDown(PcKey{scan, extended}); }
  void KeyUp(uint8_t scan, bool extended) override { HostKeyUp(PcKey{scan, extended}); }
  bool KeyBufferEmpty() const override { return Keyboard.buffer.empty(); }
  bool PushKey(uint8_t ascii, uint8_t scan) override {
    if (Keyboard.buffer.size() >= kKeyBufferSize) return false;
    Keyboard.buffer.emplace_back(ascii, scan);
    return true;
  }
  uint8_t ShiftFlags() const override { return Keyboard.shiftFlags; }
  void SetShiftFlags(uint8_t flags) override { Keyboard.shiftFlags = flags; }
  bool MouseObserved() const override { return platform::MouseObserved(); }
  bool MouseSettled() const override { return platform::MouseSettled(); }
  void MouseMoveTo(int x, int y) override { HostMouseMoveTo(x, y); }
  void MouseMotion(int dx, int dy) override { HostMouseMotion(dx, dy); }
  void MouseButtons(int buttons) override { HostMouseButtons(buttons); }
  bool SerialEmpty(int port) const override { return SerialBufferEmpty(port); }
  void SerialArrive(int port, const std::vector<uint8_t>& bytes) override {
    platform::SerialArrive(port, bytes);
  }
  void SetPrinterState(int port, int state, int timeoutAfter) override {
    platform::SetPrinterState(port, state, timeoutAfter);
  }
};

MachineInputPort InputPort;

}  // namespace

void ResetMachine() {
  ResetVideo();
  ResetGraphics();
  ResetVideoServices();
  ResetKeyboard();
  ResetMouse();
  ResetDrives();
  ResetPrinters();
  ResetSerialPorts();
  ResetTunes();
  PresentedGeneration = ~0ULL;
  PresentedBlink = true;
}

void AttachHost(host::Host* host) { AttachedHost = host; }

host::Host& CurrentHost() {
  if (AttachedHost == nullptr) std::abort();  // a service was called before the program started
  return *AttachedHost;
}

bool HostAttached() { return AttachedHost != nullptr; }

void PollHost(host::Device device) {
  if (AttachedHost != nullptr) AttachedHost->GetInput().Poll(device, InputPort);
}

void NoteIdlePoll() {
  if (AttachedHost == nullptr) return;
  host::Display& display = AttachedHost->GetDisplay();
  if (display.WantsFrame()) {
    // Only the text screen blinks; a graphics screen is presented when it has changed.
    const bool blink = Video.info.graphics ||
                       (AttachedHost->GetClock().TicksSinceMidnight() / kBlinkTicks) % 2 == 0;
    if (Video.generation != PresentedGeneration || blink != PresentedBlink) {
      PresentedGeneration = Video.generation;
      PresentedBlink = blink;
      display.Present(ComposeVisibleFrame(blink));
    }
  }
  AttachedHost->GetInput().Idle(InputPort);
}

void NoteActivity() {
  if (AttachedHost != nullptr) AttachedHost->GetInput().Active();
}

void NoteClockRead() {
  if (AttachedHost != nullptr) AttachedHost->GetInput().ClockRead();
}

host::Frame ComposeVisibleFrame(bool blinkVisible) { return ComposeFrame(Video, blinkVisible); }

void ExitProcess(int status) {
  if (AttachedHost != nullptr) AttachedHost->Finish(status);
  std::exit(status);
}

int32_t FreeArrayMemory() { return Config.freeMemory; }
int32_t FreeStringSpace() { return Config.freeStringSpace; }

}  // namespace platform
