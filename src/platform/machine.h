// The emulated PC as a whole: what it is equipped with, the host it runs on, and the polling
// that connects the two.
//
// The programs poll, as programs on the real machine do. Every service that reads a device
// (keyboard, mouse, serial port) first lets the host deliver what is due for that device; a poll
// that finds nothing counts as idle. Idle polls let the host present the screen and, when nothing
// has happened for a while, sleep until the next input or clock tick, so a waiting program uses
// almost no processor time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/host/host.h"

namespace platform {

// Which video modes the adapter can show (see SetVideoMode).
enum class AdapterLimit { Cga, Ega, Vga };

// One DOS drive letter mapped onto a host directory.
struct DriveMapping {
  std::string hostDirectory;  // empty: the letter is not a drive
  bool readOnly = false;      // reports write protection
  bool absent = false;        // reports drive not ready
  int64_t freeLimit = -1;     // reported free space at most this many bytes (-1: no limit)
};

// What the machine is equipped with; set from the host options before the program starts.
struct MachineConfig {
  std::array<DriveMapping, 26> drives;  // A: .. Z:
  int startDrive = 2;                   // current drive at start (0 = A:)
  std::string startDirectory;           // its current directory, without drive and leading "\"
  // Printer ports LPT1..LPT3: a host file or device, "|command", or empty for no port. A port
  // named "sim" is a simulated printer that only counts what it receives.
  std::array<std::string, 3> printers;
  // Serial ports COM1, COM2: a host serial device, "tablet" for the emulated tablet, or empty.
  std::array<std::string, 2> serialPorts;
  AdapterLimit adapter = AdapterLimit::Vga;
  bool mouseDriver = true;          // whether a mouse driver answers
  int32_t freeMemory = 350000;      // simulated free memory for arrays, in bytes
  int32_t freeStringSpace = 48000;  // simulated free string space, in bytes
  std::string shellCommand;         // the command interpreter; empty: the user's shell
};

// The configuration in force. Tests set fields directly and call ResetMachine.
extern MachineConfig Config;

// Puts every device of the machine into its power-on state under Config: video, keyboard,
// mouse, ports, drives and clock state. One call resets the whole machine.
void ResetMachine();

// The host the machine runs on. A program attaches one before it calls any service.
void AttachHost(host::Host* host);
host::Host& CurrentHost();
bool HostAttached();

// Called by the device services: let the host deliver input due for a device.
void PollHost(host::Device device);
// Called by the device services after a poll that found nothing, and after one that found
// something.
void NoteIdlePoll();
void NoteActivity();
// Called when the program read the clock.
void NoteClockRead();

// Composes the visible screen through the palette, one image pixel per screen pixel (text mode
// as 640 x 400 with 8 x 16 cells).
// blinkVisible: whether blinking characters and the text cursor are in their visible phase.
host::Frame ComposeVisibleFrame(bool blinkVisible);

// Ends the process: the host finishes (last screenshot, window closed), then exit.
[[noreturn]] void ExitProcess(int status);

}  // namespace platform

namespace platform {

// The simulated memory figures that the programs' memory checks compare against.
int32_t FreeArrayMemory();
int32_t FreeStringSpace();

// What every memory check keeps back, of the string space and of array memory alike, for the
// strings and arrays the program makes on its way.
constexpr int32_t kMemoryReserve = 5000;

}  // namespace platform
