// The event script of the headless host: one event per line, "#" starts a comment.
//
//   key NAME          press and release one key (see KeyByName), modifiers joined by "+":
//                     Shift+F1, Ctrl+Right, Alt+F3, Shift+Del
//   type TEXT         type the characters of the rest of the line
//   hold MOD          keep Shift, Ctrl or Alt held down; release MOD lets it go
//   numlock on|off    also capslock on|off
//   move X Y          move the mouse so that the pointer lands on screen pixel (X, Y)
//   mickeys DX DY     raw mouse motion, reported to the program in one piece
//   press [left|right|both]  press buttons; release lets them go
//   click X Y [left|right|both]  move, press, release
//   drag X1 Y1 X2 Y2 [left|right|both]  move, press, move in small steps, release
//   tablet X Y BUTTONS  one tablet packet on the tablet's serial port (tablet units, button bits)
//   wait TICKS        let that many clock ticks pass
//   pause MS          let that many milliseconds of real time pass; the clock stands still (for
//                     a program that something outside the script reaches, such as a signal)
//   shot FILE.png     write the visible screen when the program next waits for input
//   printer [lpt1|lpt2|lpt3] STATE   ready | offline | paperout | busy | timeout N
//   quit              close the window
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/keyboard.h"

namespace host {

// One step of the script. A line may give several steps (a click is a move, a press and a
// release); each step is taken when its device is ready for it.
struct ScriptStep {
  enum class Kind {
    Key,           // key with its modifier flags
    ShiftFlags,    // set or clear flags
    MouseMove,     // a, b: target pixel
    MouseDrag,     // from (x0, y0) to (a, b) in c moves of at most a few pixels, taken in turn
    MouseMotion,   // a, b: mickeys
    MouseButtons,  // a: buttons
    Tablet,        // a, b: tablet units, c: buttons
    Wait,          // a: ticks
    Pause,         // a: milliseconds of real time
    Shot,          // text: file
    Printer,       // a: port 1..3, b: state, c: time-out count
    Quit,
  };
  Kind kind = Kind::Wait;
  platform::PcKey key;
  uint8_t modifiers = 0;  // Key: flags held for this key; ShiftFlags: flags changed
  bool set = true;        // ShiftFlags: set or clear
  int a = 0, b = 0, c = 0;
  int x0 = 0, y0 = 0;
  std::string text;
  int line = 0;
};

// Parses a whole script. On an error gives false with a message naming the line.
bool ParseEventScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// The steps of a script taken in turn. The whole script is checked when it is opened, but each
// line is made into its steps only once the steps before it have been taken, so that a long
// script costs its text and not all of its steps at once.
class EventSteps {
 public:
  // False, with a message naming the line, when a line is not an event.
  bool Open(std::string text, std::string& error);
  // The step to take next; null when the script is over.
  const ScriptStep* Current();
  void Next();
  // The steps not yet taken (the lines still to come parsed to count them; for tests).
  size_t Pending() const;

 private:
  void Fill();

  std::string text_;
  size_t offset_ = 0;              // the start of the next line of text_ not yet made into steps
  int line_ = 0;                   // its number, less one
  std::vector<ScriptStep> steps_;  // of the line being taken
  size_t at_ = 0;
};

// Where move `done` (1 .. c) of a MouseDrag step puts the pointer.
void DragPoint(const ScriptStep& drag, int done, int& x, int& y);

// The 5-byte packet the emulated tablet sends for a position and buttons.
std::vector<uint8_t> TabletPacket(int x, int y, int buttons);

}  // namespace host
