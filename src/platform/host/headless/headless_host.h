// The headless host: no window and no sound. Input comes from an event script, the clock is
// virtual, screenshots are PNG files and every tune played is logged.
//
// Events reach the program only as fast as it polls for them: a step is taken when the program
// next polls its device and that device has nothing pending (a key when the key buffer is empty,
// a mouse step once the program has read the previous one, a tablet packet when the serial buffer
// is empty). The virtual clock advances one tick at every idle poll and every reading of the time
// of day, so waits cost no real time and every run is the same.
//
// The program waits for input when it polls its devices many times in a row without finding
// anything, without reading the clock (a timed pause reads it) and without drawing (a playback
// polls for Escape between the lines it draws). At that point pending
// screenshots are written; when the script is exhausted the host writes the final screenshot and
// ends the process with status 3. A script whose next event the program never takes ends it with
// status 4 and a message naming the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/headless/event_script.h"
#include "platform/host/host.h"

namespace host {

struct HeadlessOptions {
  std::string eventScript;  // the script's text
  std::string screenshot;   // written when the program ends; empty for none
  std::string soundLog;     // tunes appended one per line; empty for none
  int tabletPort = 1;       // serial port (1 or 2) that tablet events arrive on
  // A batch run has no one at the keyboard: the process ends when the program ends, not when
  // the script runs out.
  bool endWhenWaiting = true;
};

// Exit status when the script is exhausted while the program waits for input.
constexpr int kScriptExhaustedStatus = 3;
// Exit status when the program never takes the script's next event.
constexpr int kScriptStalledStatus = 4;

class HeadlessHost final : public Host,
                           public Display,
                           public Input,
                           public Clock,
                           public Sound,
                           public Shell {
 public:
  // Fails (with the message in error) when the script does not parse.
  bool Open(const HeadlessOptions& options, std::string& error);

  Display& GetDisplay() override { return *this; }
  Input& GetInput() override { return *this; }
  Clock& GetClock() override { return *this; }
  Sound& GetSound() override { return *this; }
  Shell& GetShell() override { return *this; }
  void Finish(int status) override;

  bool WantsFrame() override { return false; }
  void Present(const Frame&) override {}
  void MovePointer(int, int) override {}
  void ShowNotice(const std::string& text) override;
  // Nothing shows it; kept for tests.
  void SetDocument(const std::string& name, bool unsaved) override {
    documentName_ = name;
    documentUnsaved_ = unsaved;
  }

  void Poll(Device device, MachineInput& machine) override;
  void Idle(MachineInput& machine) override;
  void Active() override;
  void ClockRead() override;

  uint32_t TicksSinceMidnight() override { return ticks_; }

  void Play(const std::vector<Tone>& tones, bool background, const std::string& text) override;

  int Run(const std::string& dir) override;
  bool Available() const override;

  // For tests: the steps not yet taken.
  size_t PendingSteps() const { return steps_.Pending(); }
  // For tests: the document the program told of last.
  const std::string& DocumentName() const { return documentName_; }
  bool DocumentUnsaved() const { return documentUnsaved_; }

 private:
  // Takes the steps that are due for a poll of device (none: only the steps that need no device).
  void Advance(const Device* device, MachineInput& machine);
  void WaitingForInput(MachineInput& machine);
  // The window's close button: the program's exit key, and a second close soon after ends it.
  void Close(MachineInput& machine);
  void WriteScreenshot(const std::string& path);
  [[noreturn]] void End(int status);

  HeadlessOptions options_;
  EventSteps steps_;
  int dragMoves_ = 0;  // moves of the current drag step taken
  uint32_t ticks_ = 0;
  int64_t waitUntil_ = -1;
  int64_t pauseUntil_ = -1;  // milliseconds of the steady clock
  int idleSinceClock_ = 0;
  int stalledPolls_ = 0;
  uint8_t heldModifiers_ = 0;     // modifiers held by "hold"
  uint8_t releaseModifiers_ = 0;  // modifiers of the last key, let go once it has been read
  int64_t lastQuitTick_ = -1;
  uint64_t lastGeneration_ = 0;  // the screen as it was at the last idle poll
  bool finished_ = false;
  std::string documentName_;
  bool documentUnsaved_ = false;
};

}  // namespace host
