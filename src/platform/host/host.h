// The host side of the emulated PC.
//
// The platform drives a host through a few small interfaces gathered in one object: a display
// that shows frames, an input source that feeds the keyboard, the mouse and the serial tablet, a
// clock, a sound output and a command interpreter. A backend (a window with SDL, or the headless
// host with its event script) implements them; the platform and everything above it see only
// these interfaces and cannot tell the backends apart except by what they see and hear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// A picture of the visible screen: one 0x00RRGGBB value per pixel, row after row.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

class Display {
 public:
  virtual ~Display() = default;
  // Whether the display wants a new frame now. The platform asks at every poll that found no
  // input and composes a frame only when this says yes and the screen has changed.
  virtual bool WantsFrame() = 0;
  virtual void Present(const Frame& frame) = 0;
  // The program moved the mouse driver's pointer (mouse function 4): a window moves the host
  // pointer there so that the two stay together.
  virtual void MovePointer(int x, int y) = 0;
  // How many columns and rows of text cells the display shows, from the top-left corner: a
  // terminal may be smaller than the 80 x 25 text screen. A picture of the whole screen shows
  // all of it.
  virtual void VisibleCells(int& columns, int& rows) {
    columns = 80;
    rows = 25;
  }

  // A short host-level note for the person at the machine, such as where a print went: a window
  // shows it in its title for a moment, and every host writes it on standard error (the terminal
  // once it has given the terminal back).
  virtual void ShowNotice(const std::string& text) = 0;

  // The file the program works on (empty before it has a name) and whether it holds changes not
  // saved yet: a window shows them in its title. Called only when either changes.
  virtual void SetDocument(const std::string& name, bool unsaved) {
    static_cast<void>(name);
    static_cast<void>(unsaved);
  }
};

// The devices a program polls.
enum class Device { Keyboard, Mouse, Serial };

// What a host may do to the emulated machine when it delivers input. The platform implements it.
class MachineInput {
 public:
  virtual ~MachineInput() = default;
  // Keyboard: a physical key (scan code of set 1, extended for the keys of the enhanced
  // keyboard's separate blocks) went down or up; the machine keeps the shift flags and puts the
  // key the BIOS would report into its buffer. Whether the buffer is empty; one key put into it
  // as it stands (false when full); the shift flags byte of the BIOS data area.
  virtual void KeyDown(uint8_t scan, bool extended) = 0;
  virtual void KeyUp(uint8_t scan, bool extended) = 0;
  virtual bool KeyBufferEmpty() const = 0;
  virtual bool PushKey(uint8_t ascii, uint8_t scan) = 0;
  virtual uint8_t ShiftFlags() const = 0;
  virtual void SetShiftFlags(uint8_t flags) = 0;
  // Mouse: whether the program has read the mouse since the last change; the host pointer's new
  // position in screen pixels; raw motion in mickeys; the buttons held (bit 0 left, bit 1 right).
  virtual bool MouseObserved() const = 0;
  // Whether the last change has been read and no motion is left to read: a program that waits
  // on something else can have the next change made under it.
  virtual bool MouseSettled() const = 0;
  virtual void MouseMoveTo(int x, int y) = 0;
  virtual void MouseMotion(int dx, int dy) = 0;
  virtual void MouseButtons(int buttons) = 0;
  // Serial port 1 or 2: whether its receive buffer is empty; bytes arriving on it.
  virtual bool SerialEmpty(int port) const = 0;
  virtual void SerialArrive(int port, const std::vector<uint8_t>& bytes) = 0;
  // A simulated printer's state on port 1..3 (see platform/devices/printer.h).
  virtual void SetPrinterState(int port, int state, int timeoutAfter) = 0;
};

class Input {
 public:
  virtual ~Input() = default;
  // The program polls a device that has nothing pending: deliver what is due.
  virtual void Poll(Device device, MachineInput& machine) = 0;
  // A poll found nothing new. A host may present, count the idle polls, and after a run of them
  // sleep until the next input or clock tick.
  virtual void Idle(MachineInput& machine) = 0;
  // A poll found something: the program is busy again.
  virtual void Active() = 0;
  // The program read the clock.
  virtual void ClockRead() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks of the 18.2 Hz timer since midnight (0 .. 1573039).
  virtual uint32_t TicksSinceMidnight() = 0;
};

// One tone of a tune: frequency in hertz (0 for a pause) and length in milliseconds.
struct Tone {
  double frequency = 0;
  double milliseconds = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays a tune; text is the tune as the program gave it. In the foreground the call returns
  // when the tune has played; in the background at once.
  virtual void Play(const std::vector<Tone>& tones, bool background, const std::string& text) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs an interactive command interpreter in the host directory dir and waits until the user
  // leaves it. Gives its exit status, or -1 when none could be started.
  virtual int Run(const std::string& dir) = 0;
  // Whether Run can start an interpreter at all: one needs a terminal to talk to, or a command
  // given in its place.
  virtual bool Available() const = 0;
};

// The backend as a whole.
class Host {
 public:
  virtual ~Host() = default;
  virtual Display& GetDisplay() = 0;
  virtual Input& GetInput() = 0;
  virtual Clock& GetClock() = 0;
  virtual Sound& GetSound() = 0;
  virtual Shell& GetShell() = 0;
  // The program ends with this status; the host finishes its work (a last screenshot, closing
  // the window). The process then exits.
  virtual void Finish(int status) = 0;
};

}  // namespace host
