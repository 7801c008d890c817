// The pointer and keyboard event service: command codes from the BIOS keys, the graphics
// pointer moved by the keypad, the mouse or a serial tablet, and the rubber-band rectangle.
//
// Event codes: 0 a modifier alone (or no button), 1..99 pointer buttons (keypad in return-on-move
// mode: the pointer moved), 100 Enter, 101..110 F1..F10, 115..124 navigation keys, 127 Esc,
// 201..210 Shift+F keys, 215..223 Ctrl navigation keys, 301..310 Ctrl+F keys, 401..410 Alt+F keys,
// 999 no key waiting.
#pragma once

#include <array>
#include <cstdint>

namespace toolkit {

constexpr int16_t kNoKey = 999;
constexpr int16_t kLastButtonCode = 99;  // buttons are 1..99
constexpr int16_t kEnterCode = 100;
constexpr int16_t kF1Code = 101;  // F1..F10 are 101..110
constexpr int16_t kF9Code = 109;
constexpr int16_t kF10Code = 110;
constexpr int16_t kPgUpCode = 115;
constexpr int16_t kPgDnCode = 116;
constexpr int16_t kHomeCode = 117;
constexpr int16_t kEndCode = 118;
constexpr int16_t kInsCode = 119;
constexpr int16_t kDelCode = 120;
constexpr int16_t kUpCode = 121;
constexpr int16_t kLeftCode = 122;
constexpr int16_t kRightCode = 123;
constexpr int16_t kDownCode = 124;
constexpr int16_t kEscCode = 127;
// Held with a key of code 101..199, Shift adds 100, Ctrl 200 and Alt 300. The BIOS reports Ctrl
// with a navigation key as a key of its own, mapped among the Shift codes.
constexpr int16_t kShiftCodes = 100;
constexpr int16_t kCtrlCodes = 200;
constexpr int16_t kAltCodes = 300;
constexpr int16_t kShiftF1Code = kF1Code + kShiftCodes;
constexpr int16_t kCtrlF1Code = kF1Code + kCtrlCodes;
constexpr int16_t kAltF1Code = kF1Code + kAltCodes;
constexpr int16_t kCtrlPgUpCode = 215;
constexpr int16_t kCtrlPgDnCode = 216;
constexpr int16_t kCtrlHomeCode = 217;  // also Shift+Home
constexpr int16_t kCtrlEndCode = 218;   // also Shift+End
constexpr int16_t kShiftInsCode = kInsCode + kShiftCodes;
constexpr int16_t kShiftDelCode = kDelCode + kShiftCodes;
constexpr int16_t kCtrlLeftCode = 222;   // also Shift+Left
constexpr int16_t kCtrlRightCode = 223;  // also Shift+Right

// The coordinate read-out on row 1 belongs to the engine: it follows the pointer as it moves and
// takes a pressed point as its reference. The program's start-up sets both.
extern void (*ShowCoordinatesHook)(int16_t x, int16_t y, int16_t mode);
extern void (*SetReferenceHook)(int16_t x, int16_t y);

struct EventServiceState {
  std::array<int16_t, 133> KeyMap{};  // command code by scan code 1..132, 0 for none
  int16_t LastButtons = 0;            // button code of the previous report
  int16_t KeyStep = 0;                // keypad step; 0 until the first keypad wait
  int16_t KeyStepAlt = 0;             // the other step, swapped in by the 5 key
  // Where the pointer was when the last mouse wait returned; -1 before the first.
  int16_t MousePointerX = -1;
  int16_t MousePointerY = -1;
  float TabletScaleX = 0;
  float TabletScaleY = 0;
  std::array<int16_t, 10> TabletPacket{};  // bytes 1..5 of the packet being read
};

extern EventServiceState Events;
void ResetEventService();

// Fills KeyMap; the start-up calls it once.
void BuildKeyMap();

// Never waits. Nothing waiting: ascii 0 and code 999, or 0 while Shift, Ctrl or Alt is held.
void ReadKey(int16_t& ascii, int16_t& code);

// The pointer service. Mode 0 waits for a click or a command key; mode 1 also returns after a
// keypad move or after each mouse or tablet poll, clamped into the drawing area; mode 2 is mode 1
// without reading the keyboard for the mouse and the tablet.
void WaitEvent(int16_t& x, int16_t& y, int16_t mode, int16_t& code);

void ClampToArea(int16_t& x, int16_t& y);

// In debug mode: the free string space and the free memory at rows 3 and 4, column 1.
void ShowMemoryFigures();

// The rubber band from the start corner (x1, y1); returns both corners ordered, x1 <= x2 and
// y1 <= y2. Ends when the button is let go or Enter is pressed.
void DragRectangle(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);

// Prepares the device (1 keypad, 2 mouse, 3 tablet) and gives the input mode. Without a mouse
// driver the mouse ends the program with message 55; a tablet without size or resolution falls
// back to the keypad.
void InitPointer(int16_t device, int16_t& mode);

}  // namespace toolkit
