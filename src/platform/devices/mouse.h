// The mouse driver (interrupt 33h), Microsoft-compatible, reached through MouseCall.
//
// The driver keeps a position within its ranges, the buttons, press and release counts and the
// motion counters. One mickey is one screen pixel in both axes, so a program that adds the motion
// counters to its own pointer lands where the host pointer is. Motion that follows the host
// pointer is reported in steps of at most kMickeyStep per axis and read: a program that speeds up
// large jumps (as the drawing program does) sees only small steps and keeps following exactly.
// Raw motion from a test is reported whole.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int kMickeyStep = 7;

struct MouseState {
  int x = 0, y = 0;  // driver position
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int buttons = 0;
  int cursorLevel = -1;      // show / hide counter: the driver's own pointer is never drawn
  int hostX = 0, hostY = 0;  // where the host pointer was last seen
  int stepX = 0, stepY = 0;  // motion following the host pointer, not yet read
  int rawX = 0, rawY = 0;    // raw motion, not yet read
  std::array<int, 2> presses{}, releases{};
  std::array<int, 2> pressX{}, pressY{}, releaseX{}, releaseY{};
  int mickeysX = 8, mickeysY = 16;  // function 15, kept only
  int doubleSpeed = 64;             // function 19, kept only
  bool changed = false;             // something happened that the program has not read yet
  bool countersRead = false;        // the program follows the motion counters (function 11)
  bool readingCounters = false;     // the motion counters are being read now
};

extern MouseState Mouse;
void ResetMouse();

// Issues mouse function ax with the registers; all four are written back. Functions 0 to 8, 11,
// 15 and 19 are known; others leave the registers as they were. Without a mouse driver
// (Config.mouseDriver false) nothing answers: the registers stay unchanged.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);

// Host side.
bool MouseObserved();
// The last change has been read and no motion waits to be read.
bool MouseSettled();
void HostMouseMoveTo(int x, int y);
void HostMouseMotion(int dx, int dy);
void HostMouseButtons(int buttons);

}  // namespace platform
