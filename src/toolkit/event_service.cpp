// The event service polls: the keyboard through the BIOS key service, the mouse through its
// driver's motion counters, the tablet through the serial port, without pause. The pointer is
// drawn by exclusive-or (pointer.h), so moving it needs no saved background.
#include "toolkit/event_service.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/basic_numbers.h"
#include "platform/devices/io_ports.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/serial.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"

namespace toolkit {

EventServiceState Events;
void (*ShowCoordinatesHook)(int16_t, int16_t, int16_t) = nullptr;
void (*SetReferenceHook)(int16_t, int16_t) = nullptr;

void ResetEventService() { Events = EventServiceState{}; }

namespace {

using state::Config;
using state::Run;

constexpr uint8_t kModifierFlags =
    platform::kRightShiftFlag | platform::kLeftShiftFlag | platform::kCtrlFlag | platform::kAltFlag;
// A tablet sends its packet in one burst; a packet that stalls this many polls is given up and
// the next sync byte awaited.
constexpr int kPacketPatience = 200;

int16_t Narrow(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// The step unit of the keypad and the rubber band: 2 to the power SnapLevel.
int16_t GridUnit() {
  const int level = std::clamp<int>(Run.SnapLevel, 0, 15);
  return static_cast<int16_t>(int32_t{1} << level);
}

int16_t ScreenRight() { return static_cast<int16_t>(80 * Config.CellWidth - 1); }
int16_t ScreenBottom() { return static_cast<int16_t>(Config.CellHeight * Config.TextRows - 1); }

void ClampToScreen(int32_t& x, int32_t& y) {
  x = std::clamp<int32_t>(x, 0, ScreenRight());
  y = std::clamp<int32_t>(y, 0, ScreenBottom());
}

void ClampIntoArea(int32_t& x, int32_t& y) {
  x = std::clamp<int32_t>(x, Config.AreaLeft, std::max(Config.AreaLeft, Config.AreaRight));
  y = std::clamp<int32_t>(y, Config.AreaTop, std::max(Config.AreaTop, Config.AreaBottom));
}

void RedrawPointer(int16_t x, int16_t y, int16_t mode) {
  HidePointer();
  ShowPointer(x, y);
  if (ShowCoordinatesHook != nullptr) ShowCoordinatesHook(x, y, mode);
}

// A command key waiting ends the wait of the mouse and the tablet.
bool CommandKeyWaiting(int16_t& code) {
  int16_t ascii = 0;
  ReadKey(ascii, code);
  return code >= kEnterCode && code != kNoKey;
}

void WaitKeypad(int16_t& x, int16_t& y, int16_t mode, int16_t& code) {
  if (Events.KeyStep == 0) {
    Events.KeyStep = Config.CellHeight;
    Events.KeyStepAlt = 1;
  }
  for (;;) {
    int16_t ascii = 0;
    ReadKey(ascii, code);
    if (code >= kEnterCode && code != kNoKey) {
      if (SetReferenceHook != nullptr) SetReferenceHook(x, y);
      return;
    }
    if (ascii == '5') {
      std::swap(Events.KeyStep, Events.KeyStepAlt);
      continue;
    }
    if (ascii < '1' || ascii > '9') continue;
    const int32_t step = GridUnit() * Events.KeyStep;
    const int digit = ascii - '0';
    int32_t nx = x, ny = y;
    if (digit <= 3) ny += step;
    if (digit >= 7) ny -= step;
    if (digit % 3 == 1) nx -= step;
    if (digit % 3 == 0) nx += step;
    ClampToScreen(nx, ny);
    x = static_cast<int16_t>(nx);
    y = static_cast<int16_t>(ny);
    RedrawPointer(x, y, mode);
    if (mode > 0) {
      ClampToArea(x, y);
      code = 1;
      return;
    }
  }
}

int16_t MouseButtons() {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  platform::MouseCall(ax, bx, cx, dx);
  return bx;
}

// The end of a mouse or tablet poll in mode 0: the pointer follows the new position on the
// screen, and a press (buttons where there were none) is reported, with the pressed point as the
// reference of the coordinate read-out. True when the poll reports.
bool FollowAndReport(int32_t nx, int32_t ny, int16_t& x, int16_t& y, int16_t mode, int16_t code) {
  ClampToScreen(nx, ny);
  if (nx != x || ny != y) {
    x = static_cast<int16_t>(nx);
    y = static_cast<int16_t>(ny);
    RedrawPointer(x, y, mode);
  }
  const bool press = code > 0 && Events.LastButtons == 0;
  if (press && SetReferenceHook != nullptr) SetReferenceHook(x, y);
  Events.LastButtons = code;
  return press;
}

// The program moves its pointer itself (to a window's answer field, to the end of a drag): the
// driver is told, so that the pointer of the host, which follows the driver, stays on it.
void PlaceMouse(int16_t x, int16_t y) {
  if (x == Events.MousePointerX && y == Events.MousePointerY) return;
  int16_t ax = 4, bx = 0, cx = x, dx = y;
  platform::MouseCall(ax, bx, cx, dx);
}

void FollowMouse(int16_t& x, int16_t& y, int16_t mode, int16_t& code) {
  PlaceMouse(x, y);
  Events.LastButtons = MouseButtons();
  for (;;) {
    if (mode < 2 && CommandKeyWaiting(code)) return;
    int16_t ax = 11, bx = 0, dx = 0, cx = 0;
    platform::MouseCall(ax, bx, cx, dx);
    const int32_t motionX = cx, motionY = dx;
    code = MouseButtons();
    // A large jump is sped up; small moves stay exact.
    const bool small =
        std::abs(motionX) < Config.CellHeight && std::abs(motionY) < Config.CellHeight;
    const int32_t factor = small ? 1 : Config.MouseSpeed;
    int32_t nx = x + factor * motionX, ny = y + factor * motionY;
    if (mode > 0) {
      ClampIntoArea(nx, ny);
      x = static_cast<int16_t>(nx);
      y = static_cast<int16_t>(ny);
      return;
    }
    if (FollowAndReport(nx, ny, x, y, mode, code)) return;
  }
}

void WaitMouse(int16_t& x, int16_t& y, int16_t mode, int16_t& code) {
  FollowMouse(x, y, mode, code);
  Events.MousePointerX = x;
  Events.MousePointerY = y;
}

// One packet of five bytes into TabletPacket 1..5: false when no whole packet came, so the
// caller starts again at the keyboard.
bool ReadTabletPacket() {
  Events.TabletPacket.fill(0);
  int16_t byte = 0, status = 0, error = 0;
  do {
    platform::SerialReceive(byte, status, error);
    if (error != 0) return false;
  } while (byte < 128);
  Events.TabletPacket[1] = byte;
  for (size_t i = 2; i <= 5; ++i) {
    int polls = 0;
    for (;;) {
      platform::SerialReceive(byte, status, error);
      if (error == 0) break;
      if (++polls >= kPacketPatience) return false;
    }
    // A sync byte inside the packet means it was cut short: wait for the next one.
    if (byte >= 128) return false;
    Events.TabletPacket[i] = byte;
  }
  return true;
}

void WaitTablet(int16_t& x, int16_t& y, int16_t mode, int16_t& code) {
  const std::array<int16_t, 10>& packet = Events.TabletPacket;
  for (;;) {
    if (mode < 2 && CommandKeyWaiting(code)) return;
    if (!ReadTabletPacket()) continue;
    code = static_cast<int16_t>((packet[1] & 7) - Config.TabletButtonBase);
    if ((packet[1] & 64) != 0 && code == Events.LastButtons) continue;
    const int32_t tabletX = packet[3] * 128 + packet[2];
    const int32_t tabletY = packet[5] * 128 + packet[4];
    // The tablet's y axis points up.
    int32_t nx = base::Cint(base::Fix(static_cast<float>(tabletX) * Events.TabletScaleX));
    int32_t ny = base::Cint(static_cast<float>(Config.CellHeight * Config.TextRows) -
                            base::Fix(static_cast<float>(tabletY) * Events.TabletScaleY));
    if (mode > 0) {
      if (code < 1) code = 0;
      ClampIntoArea(nx, ny);
      x = static_cast<int16_t>(nx);
      y = static_cast<int16_t>(ny);
      Events.LastButtons = code;
      return;
    }
    if (FollowAndReport(nx, ny, x, y, mode, code)) return;
  }
}

// A line image of every pixel set in all planes.
platform::PlanarImage SolidImage(int width, int height) {
  platform::PlanarImage image = platform::PlanarImage::Blank(width, height, Config.PlaneCount);
  const int all = (1 << Config.PlaneCount) - 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetPixelColour(x, y, all);
  }
  return image;
}

// Puts a line image by exclusive-or, cut to the edge it draws.
void PutEdge(const platform::PlanarImage& image, int x1, int y1, int x2, int y2) {
  platform::SetViewport(x1, y1, x2, y2);
  platform::PutImage(x1, y1, image, platform::PutAction::ExclusiveOr);
}

// The four edges of the band, each pixel once, so that drawing it twice removes it.
void ToggleBand(const platform::PlanarImage& across, const platform::PlanarImage& down, int x1,
                int y1, int x2, int y2) {
  platform::GraphicsState& graphics = platform::Graphics;
  const int savedLeft = graphics.viewLeft, savedTop = graphics.viewTop;
  const int savedRight = graphics.viewRight, savedBottom = graphics.viewBottom;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  PutEdge(across, left, top, right, top);
  if (bottom != top) PutEdge(across, left, bottom, right, bottom);
  if (bottom - top > 1) {
    PutEdge(down, left, top + 1, left, bottom - 1);
    if (right != left) PutEdge(down, right, top + 1, right, bottom - 1);
  }
  // Put back exactly, an empty viewport included.
  graphics.viewLeft = savedLeft;
  graphics.viewTop = savedTop;
  graphics.viewRight = savedRight;
  graphics.viewBottom = savedBottom;
}

// Onto the grid through the start corner's residue, back by one unit when that left the area.
int16_t SnapToGrid(int16_t v, int16_t grid, int16_t residue, int16_t low, int16_t high) {
  int32_t snapped = grid * (v / grid) + residue;
  if (snapped > high) snapped -= grid;
  if (snapped < low) snapped += grid;
  return Narrow(snapped);
}

}  // namespace

void BuildKeyMap() {
  std::array<int16_t, 133>& map = Events.KeyMap;
  map.fill(0);
  map[platform::kScanEsc] = kEscCode;
  map[28] = kEnterCode;
  for (int16_t i = 0; i < 10; ++i) {
    map[static_cast<size_t>(59 + i)] = static_cast<int16_t>(kF1Code + i);
    map[static_cast<size_t>(84 + i)] = static_cast<int16_t>(kShiftF1Code + i);
    map[static_cast<size_t>(94 + i)] = static_cast<int16_t>(kCtrlF1Code + i);
    map[static_cast<size_t>(104 + i)] = static_cast<int16_t>(kAltF1Code + i);
  }
  map[71] = kHomeCode;
  map[72] = kUpCode;
  map[73] = kPgUpCode;
  map[75] = kLeftCode;
  map[77] = kRightCode;
  map[79] = kEndCode;
  map[80] = kDownCode;
  map[81] = kPgDnCode;
  map[82] = kInsCode;
  map[83] = kDelCode;
  map[115] = kCtrlLeftCode;
  map[116] = kCtrlRightCode;
  map[117] = kCtrlEndCode;
  map[118] = kCtrlPgDnCode;
  map[119] = kCtrlHomeCode;
  map[132] = kCtrlPgUpCode;
}

void ReadKey(int16_t& ascii, int16_t& code) {
  int16_t scan = 0, shift = 0;
  platform::KeyPoll(ascii, scan, shift);
  code = scan > 0 && scan <= 132 ? Events.KeyMap[static_cast<size_t>(scan)] : 0;
  if ((shift & kModifierFlags) != 0) {
    if (code > kEnterCode && code < kEnterCode + kShiftCodes) {
      if ((shift & (platform::kRightShiftFlag | platform::kLeftShiftFlag)) != 0) {
        code = static_cast<int16_t>(code + kShiftCodes);
      } else if ((shift & platform::kCtrlFlag) != 0) {
        code = static_cast<int16_t>(code + kCtrlCodes);
      } else {
        code = static_cast<int16_t>(code + kAltCodes);
      }
    }
  } else if (ascii == 0 && code == 0) {
    code = kNoKey;
  }
  // With Num Lock on the keypad types digits.
  if ((shift & platform::kNumLockFlag) != 0 && ascii >= '1' && ascii <= '9') code = 0;
}

void ShowMemoryFigures() {
  const auto field = [](int32_t value) {
    std::string text = FormatInt(value, 6);
    text.resize(6, ' ');
    return text;
  };
  platform::WriteText(3, 1, field(platform::FreeStringSpace()));
  platform::WriteText(4, 1, field(platform::FreeArrayMemory()));
}

void WaitEvent(int16_t& x, int16_t& y, int16_t mode, int16_t& code) {
  if (Run.DebugFlag == 1) ShowMemoryFigures();
  switch (Run.InputMode) {
    case 2: WaitMouse(x, y, mode, code); break;
    case 3: WaitTablet(x, y, mode, code); break;
    default: WaitKeypad(x, y, mode, code); break;
  }
}

void ClampToArea(int16_t& x, int16_t& y) {
  int32_t cx = x, cy = y;
  ClampIntoArea(cx, cy);
  x = static_cast<int16_t>(cx);
  y = static_cast<int16_t>(cy);
}

void DragRectangle(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  const int16_t grid = Run.MenuItem == 6 || Run.MenuItem == 7 ? int16_t{1} : GridUnit();
  const int16_t residueX = static_cast<int16_t>(((x1 % grid) + grid) % grid);
  const int16_t residueY = static_cast<int16_t>(((y1 % grid) + grid) % grid);
  const platform::PlanarImage across = SolidImage(Config.AreaRight - Config.AreaLeft + 1, 1);
  const platform::PlanarImage down = SolidImage(1, Config.AreaBottom - Config.AreaTop + 1);
  // The start corner stays put; the moving corner follows the pointer.
  const int16_t startX = x1, startY = y1;
  int16_t cornerX = x1, cornerY = y1;
  for (;;) {
    ToggleBand(across, down, startX, startY, cornerX, cornerY);
    ShowPointer(cornerX, cornerY);
    int16_t nx = cornerX, ny = cornerY, code = 0;
    do {
      WaitEvent(nx, ny, 1, code);
    } while (code != 0 && code != kEnterCode && std::abs(nx - cornerX) < grid &&
             std::abs(ny - cornerY) < grid);
    HidePointer();
    nx = SnapToGrid(nx, grid, residueX, Config.AreaLeft, Config.AreaRight);
    ny = SnapToGrid(ny, grid, residueY, Config.AreaTop, Config.AreaBottom);
    ToggleBand(across, down, startX, startY, cornerX, cornerY);
    // Enter ends the band as a release does: the keypad has no button to let go.
    if (code == 0 || code == kEnterCode) break;
    cornerX = nx;
    cornerY = ny;
  }
  x1 = std::min(startX, cornerX);
  x2 = std::max(startX, cornerX);
  y1 = std::min(startY, cornerY);
  y2 = std::max(startY, cornerY);
}

void InitPointer(int16_t device, int16_t& mode) {
  mode = 1;
  Events.LastButtons = 0;
  if (device == 2) {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    platform::MouseCall(ax, bx, cx, dx);
    if (ax != -1) {
      MessageBox("", state::kNoMouseDriver);
      state::EndProgram();
    }
    ax = 7, cx = 0, dx = Config.AreaRight;
    platform::MouseCall(ax, bx, cx, dx);
    ax = 8, cx = 0, dx = Config.AreaBottom;
    platform::MouseCall(ax, bx, cx, dx);
    mode = 2;
  } else if (device == 3) {
    // Kept from 0, as the BIOS numbers the ports: 0 COM1, 1 COM2.
    const int16_t port = Config.TabletPort == 1 ? int16_t{1} : int16_t{0};
    int16_t status = 0, error = 0;
    // 9600 baud, no parity, one stop bit, 8 data bits; then odd parity through the line control.
    platform::SerialInit(port, 0xE3, status, error);
    platform::WritePort(port == 0 ? platform::kCom1LineControl : platform::kCom2LineControl, 0x0B);
    platform::SerialSend(0x40, status, error);
    if (Config.TabletWidth == 0.0f || Config.TabletHeight == 0.0f || Config.TabletResolution == 0) {
      return;
    }
    Events.TabletScaleX = static_cast<float>(80 * Config.CellWidth) /
                          (static_cast<float>(Config.TabletResolution) * Config.TabletWidth);
    Events.TabletScaleY = static_cast<float>(Config.CellHeight * Config.TextRows) /
                          (static_cast<float>(Config.TabletResolution) * Config.TabletHeight);
    mode = 3;
  }
}

}  // namespace toolkit
