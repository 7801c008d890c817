#include "platform/devices/mouse.h"

#include <algorithm>
#include <cstdlib>

#include "platform/machine.h"
#include "platform/video/video_state.h"

namespace platform {

MouseState Mouse;

namespace {

void ClampPosition() {
  Mouse.x = std::clamp(Mouse.x, Mouse.minX, Mouse.maxX);
  Mouse.y = std::clamp(Mouse.y, Mouse.minY, Mouse.maxY);
}

int TakeStep(int& pending) {
  const int step = std::clamp(pending, -kMickeyStep, kMickeyStep);
  pending -= step;
  return step;
}

int16_t Word(int value) { return static_cast<int16_t>(value); }

// What the host reports is cut to what the driver's 16-bit registers can hold before any
// arithmetic, the motion it piles up stays far from overflowing, and a count too large for a
// register reads as the largest one of its sign rather than wrapping round.
int FromHost(int value) { return std::clamp(value, -32768, 32767); }
void Pile(int& total, int step) { total = std::clamp(total + step, -(1 << 30), 1 << 30); }

// A read of the driver's state: the host may deliver first; a read that finds nothing new is idle.
void ReadState(bool counters) {
  // A program that follows the motion counters takes new steps with its reading of them, so
  // that it reads a press with the buttons that come right after the motion.
  if (counters) Mouse.countersRead = true;
  Mouse.readingCounters = counters;
  PollHost(host::Device::Mouse);
  Mouse.readingCounters = false;
  const bool motion = counters && (Mouse.stepX || Mouse.stepY || Mouse.rawX || Mouse.rawY);
  if (Mouse.changed || motion) {
    NoteActivity();
  } else {
    NoteIdlePoll();
  }
  Mouse.changed = false;
}

void ResetDriver() {
  const int width = Video.info.width;
  const int height = Video.info.graphics ? Video.info.height : 200;
  Mouse.minX = 0;
  Mouse.maxX = width - 1;
  Mouse.minY = 0;
  Mouse.maxY = height - 1;
  Mouse.x = width / 2;
  Mouse.y = height / 2;
  Mouse.cursorLevel = -1;
  Mouse.stepX = Mouse.stepY = Mouse.rawX = Mouse.rawY = 0;
  Mouse.presses.fill(0);
  Mouse.releases.fill(0);
  Mouse.mickeysX = 8;
  Mouse.mickeysY = 16;
  Mouse.doubleSpeed = 64;
  Mouse.countersRead = false;
}

}  // namespace

void ResetMouse() {
  Mouse = MouseState{};
  ResetDriver();
  Mouse.hostX = Mouse.x;
  Mouse.hostY = Mouse.y;
}

void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  if (!Config.mouseDriver) return;
  switch (ax) {
    case 0:
      ResetDriver();
      ax = -1;
      bx = 2;
      break;
    case 1:
      if (Mouse.cursorLevel < 0) ++Mouse.cursorLevel;
      break;
    case 2: --Mouse.cursorLevel; break;
    case 3:
      ReadState(false);
      bx = Word(Mouse.buttons);
      cx = Word(Mouse.x);
      dx = Word(Mouse.y);
      break;
    case 4:
      Mouse.x = cx;
      Mouse.y = dx;
      ClampPosition();
      // The program placed its pointer: the host pointer follows, and motion still unread from
      // before is dropped, as it would have moved the pointer away again. The host pointer goes
      // where the program asked even outside the driver's range (a pointer over a side panel
      // beyond the drawing area), as the program's pointer follows the motion, not the position.
      Mouse.hostX = std::clamp<int>(cx, 0, std::max(Video.info.width, 1) - 1);
      Mouse.hostY =
          std::clamp<int>(dx, 0, std::max(Video.info.graphics ? Video.info.height : 200, 1) - 1);
      Mouse.stepX = Mouse.stepY = 0;
      if (HostAttached()) CurrentHost().GetDisplay().MovePointer(Mouse.hostX, Mouse.hostY);
      break;
    case 5:
    case 6: {
      ReadState(false);
      const int button = std::clamp<int>(bx, 0, 1);
      const bool press = ax == 5;
      ax = Word(Mouse.buttons);
      bx = Word(press ? Mouse.presses[button] : Mouse.releases[button]);
      cx = Word(press ? Mouse.pressX[button] : Mouse.releaseX[button]);
      dx = Word(press ? Mouse.pressY[button] : Mouse.releaseY[button]);
      (press ? Mouse.presses : Mouse.releases)[button] = 0;
      break;
    }
    case 7:
      Mouse.minX = std::min<int>(cx, dx);
      Mouse.maxX = std::max<int>(cx, dx);
      ClampPosition();
      break;
    case 8:
      Mouse.minY = std::min<int>(cx, dx);
      Mouse.maxY = std::max<int>(cx, dx);
      ClampPosition();
      break;
    case 11:
      ReadState(true);
      cx = Word(FromHost(TakeStep(Mouse.stepX) + Mouse.rawX));
      dx = Word(FromHost(TakeStep(Mouse.stepY) + Mouse.rawY));
      Mouse.rawX = Mouse.rawY = 0;
      break;
    case 15:
      Mouse.mickeysX = cx;
      Mouse.mickeysY = dx;
      break;
    case 19: Mouse.doubleSpeed = dx; break;
    default: break;
  }
}

bool MouseObserved() {
  // A program that follows the motion counters has seen a move once it has read all of it; one
  // that reads only positions has seen it at its next reading.
  const bool motionPending = Mouse.stepX || Mouse.stepY || Mouse.rawX || Mouse.rawY;
  return !Mouse.changed && !(Mouse.countersRead && (motionPending || !Mouse.readingCounters));
}

bool MouseSettled() {
  return !Mouse.changed && !(Mouse.stepX || Mouse.stepY || Mouse.rawX || Mouse.rawY);
}

void HostMouseMoveTo(int x, int y) {
  x = FromHost(x);
  y = FromHost(y);
  Pile(Mouse.stepX, x - Mouse.hostX);
  Pile(Mouse.stepY, y - Mouse.hostY);
  // The host pointer is absolute: the driver's position is where it is.
  Mouse.x = x;
  Mouse.y = y;
  Mouse.hostX = x;
  Mouse.hostY = y;
  ClampPosition();
  Mouse.changed = true;
}

void HostMouseMotion(int dx, int dy) {
  dx = FromHost(dx);
  dy = FromHost(dy);
  Pile(Mouse.rawX, dx);
  Pile(Mouse.rawY, dy);
  Mouse.x += dx;
  Mouse.y += dy;
  Mouse.hostX = FromHost(Mouse.hostX + dx);
  Mouse.hostY = FromHost(Mouse.hostY + dy);
  ClampPosition();
  Mouse.changed = true;
}

void HostMouseButtons(int buttons) {
  for (int b = 0; b < 2; ++b) {
    const int bit = 1 << b;
    if ((buttons & bit) && !(Mouse.buttons & bit)) {
      ++Mouse.presses[b];
      Mouse.pressX[b] = Mouse.x;
      Mouse.pressY[b] = Mouse.y;
    } else if (!(buttons & bit) && (Mouse.buttons & bit)) {
      ++Mouse.releases[b];
      Mouse.releaseX[b] = Mouse.x;
      Mouse.releaseY[b] = Mouse.y;
    }
  }
  Mouse.buttons = buttons & 3;
  Mouse.changed = true;
}

}  // namespace platform
