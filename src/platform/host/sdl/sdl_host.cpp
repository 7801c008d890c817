#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/code_page.h"
#include "platform/devices/keyboard.h"
#include "platform/dos/dos_files.h"
#include "platform/host/host_signals.h"
#include "platform/host/picture_fit.h"
#include "platform/host/tone_samples.h"
#include "platform/host/wall_clock.h"
#include "platform/host/window_place.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// The picture is shown at the monitor's shape.
constexpr int kShownWidth = 640;
constexpr int kShownHeight = 480;
// The smallest window a remembered size gives.
constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 240;
// Idle polls in a row before the host sleeps until the next input or clock tick.
constexpr int kSleepAfterIdlePolls = 30;
constexpr uint32_t kFrameMilliseconds = 16;
constexpr int kAudioRate = 44100;
// How long the audio device stays open after a tune has played.
constexpr int kAudioLingerMilliseconds = 1000;
constexpr uint32_t kSecondCloseMilliseconds = 2000;
// How long an event waits for the program to read what came before it.
constexpr uint32_t kDeliveryPatience = 250;
// How long a notice stands in the window's title.
constexpr uint32_t kNoticeMilliseconds = 5000;

struct ScanEntry {
  SDL_Scancode sdl;
  uint8_t scan;
  bool extended;
};

// clang-format off
constexpr ScanEntry kScanTable[] = {
  {SDL_SCANCODE_ESCAPE, 0x01, false},
  {SDL_SCANCODE_1, 0x02, false}, {SDL_SCANCODE_2, 0x03, false}, {SDL_SCANCODE_3, 0x04, false},
  {SDL_SCANCODE_4, 0x05, false}, {SDL_SCANCODE_5, 0x06, false}, {SDL_SCANCODE_6, 0x07, false},
  {SDL_SCANCODE_7, 0x08, false}, {SDL_SCANCODE_8, 0x09, false}, {SDL_SCANCODE_9, 0x0A, false},
  {SDL_SCANCODE_0, 0x0B, false}, {SDL_SCANCODE_MINUS, 0x0C, false},
  {SDL_SCANCODE_EQUALS, 0x0D, false}, {SDL_SCANCODE_BACKSPACE, 0x0E, false},
  {SDL_SCANCODE_TAB, 0x0F, false},
  {SDL_SCANCODE_Q, 0x10, false}, {SDL_SCANCODE_W, 0x11, false}, {SDL_SCANCODE_E, 0x12, false},
  {SDL_SCANCODE_R, 0x13, false}, {SDL_SCANCODE_T, 0x14, false}, {SDL_SCANCODE_Y, 0x15, false},
  {SDL_SCANCODE_U, 0x16, false}, {SDL_SCANCODE_I, 0x17, false}, {SDL_SCANCODE_O, 0x18, false},
  {SDL_SCANCODE_P, 0x19, false}, {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
  {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false}, {SDL_SCANCODE_RETURN, 0x1C, false},
  {SDL_SCANCODE_LCTRL, 0x1D, false}, {SDL_SCANCODE_RCTRL, 0x1D, false},
  {SDL_SCANCODE_A, 0x1E, false}, {SDL_SCANCODE_S, 0x1F, false}, {SDL_SCANCODE_D, 0x20, false},
  {SDL_SCANCODE_F, 0x21, false}, {SDL_SCANCODE_G, 0x22, false}, {SDL_SCANCODE_H, 0x23, false},
  {SDL_SCANCODE_J, 0x24, false}, {SDL_SCANCODE_K, 0x25, false}, {SDL_SCANCODE_L, 0x26, false},
  {SDL_SCANCODE_SEMICOLON, 0x27, false}, {SDL_SCANCODE_APOSTROPHE, 0x28, false},
  {SDL_SCANCODE_GRAVE, 0x29, false}, {SDL_SCANCODE_LSHIFT, 0x2A, false},
  {SDL_SCANCODE_BACKSLASH, 0x2B, false}, {SDL_SCANCODE_NONUSBACKSLASH, 0x2B, false},
  {SDL_SCANCODE_Z, 0x2C, false}, {SDL_SCANCODE_X, 0x2D, false}, {SDL_SCANCODE_C, 0x2E, false},
  {SDL_SCANCODE_V, 0x2F, false}, {SDL_SCANCODE_B, 0x30, false}, {SDL_SCANCODE_N, 0x31, false},
  {SDL_SCANCODE_M, 0x32, false}, {SDL_SCANCODE_COMMA, 0x33, false},
  {SDL_SCANCODE_PERIOD, 0x34, false}, {SDL_SCANCODE_SLASH, 0x35, false},
  {SDL_SCANCODE_RSHIFT, 0x36, false}, {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
  // The right Alt key is left to the host's layout (AltGr types characters).
  {SDL_SCANCODE_LALT, 0x38, false}, {SDL_SCANCODE_SPACE, 0x39, false}, {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
  {SDL_SCANCODE_F1, 0x3B, false}, {SDL_SCANCODE_F2, 0x3C, false}, {SDL_SCANCODE_F3, 0x3D, false},
  {SDL_SCANCODE_F4, 0x3E, false}, {SDL_SCANCODE_F5, 0x3F, false}, {SDL_SCANCODE_F6, 0x40, false},
  {SDL_SCANCODE_F7, 0x41, false}, {SDL_SCANCODE_F8, 0x42, false}, {SDL_SCANCODE_F9, 0x43, false},
  {SDL_SCANCODE_F10, 0x44, false}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
  {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
  {SDL_SCANCODE_KP_7, 0x47, false}, {SDL_SCANCODE_KP_8, 0x48, false},
  {SDL_SCANCODE_KP_9, 0x49, false}, {SDL_SCANCODE_KP_MINUS, 0x4A, false},
  {SDL_SCANCODE_KP_4, 0x4B, false}, {SDL_SCANCODE_KP_5, 0x4C, false},
  {SDL_SCANCODE_KP_6, 0x4D, false}, {SDL_SCANCODE_KP_PLUS, 0x4E, false},
  {SDL_SCANCODE_KP_1, 0x4F, false}, {SDL_SCANCODE_KP_2, 0x50, false},
  {SDL_SCANCODE_KP_3, 0x51, false}, {SDL_SCANCODE_KP_0, 0x52, false},
  {SDL_SCANCODE_KP_PERIOD, 0x53, false},
  {SDL_SCANCODE_KP_ENTER, 0x1C, true}, {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
  {SDL_SCANCODE_HOME, 0x47, true}, {SDL_SCANCODE_UP, 0x48, true},
  {SDL_SCANCODE_PAGEUP, 0x49, true}, {SDL_SCANCODE_LEFT, 0x4B, true},
  {SDL_SCANCODE_RIGHT, 0x4D, true}, {SDL_SCANCODE_END, 0x4F, true},
  {SDL_SCANCODE_DOWN, 0x50, true}, {SDL_SCANCODE_PAGEDOWN, 0x51, true},
  {SDL_SCANCODE_INSERT, 0x52, true}, {SDL_SCANCODE_DELETE, 0x53, true},
};
// clang-format on

const ScanEntry* FindScan(SDL_Scancode code) {
  for (const ScanEntry& entry : kScanTable) {
    if (entry.sdl == code) return &entry;
  }
  return nullptr;
}

bool IsModifierScan(uint8_t scan) {
  return scan == 0x1D || scan == 0x2A || scan == 0x36 || scan == 0x38 || scan == 0x3A ||
         scan == 0x45 || scan == 0x46;
}

// Decodes one UTF-8 character; advances pos.
char32_t NextCharacter(const char* text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return text[pos++];
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t value = lead & (0x3F >> extra);
  ++pos;
  while (extra-- > 0 && (byte(pos) & 0xC0) == 0x80) value = (value << 6) | (byte(pos++) & 0x3F);
  return value;
}

uint32_t NowMilliseconds() { return SDL_GetTicks(); }

// The audio libraries behind SDL tell standard error about every sound device they do not find;
// a machine without one simply plays its tunes silently, so they talk to /dev/null meanwhile.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// Whether a program of that name is on the PATH.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The user's pictures folder, or empty when there is none of its own: xdg-user-dir names the
// home folder for a pictures folder that was never set up.
std::string UserPicturesFolder() {
  std::string found;
  if (OnPath("xdg-user-dir")) {
    if (FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
      char line[4096];
      if (std::fgets(line, sizeof line, pipe) != nullptr) found = line;
      pclose(pipe);
    }
    while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
  }
  if (found.empty()) {
    const char* named = std::getenv("XDG_PICTURES_DIR");
    if (named != nullptr) found = named;
  }
  if (found.empty() || found.front() != '/') return "";
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(found).lexically_normal() == fs::path(home).lexically_normal()) {
    return "";
  }
  return found;
}

// Whether a window at (x, y) of that size would show its top on some display.
bool OnSomeDisplay(int x, int y, int width) {
  const int displays = SDL_GetNumVideoDisplays();
  for (int display = 0; display < displays; ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
    const SDL_Point top{x + std::min(width, 100) / 2, y};
    if (SDL_PointInRect(&top, &bounds)) return true;
  }
  return false;
}

// Drivers that draw into memory: a window there would be one nobody sees.
bool InvisibleVideoDriver(const char* name) {
  return name == nullptr || SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0;
}

class WindowHost final : public Host,
                         public Display,
                         public Input,
                         public Clock,
                         public Sound,
                         public Shell {
 public:
  bool Open(const WindowOptions& options, std::string& error);
  ~WindowHost() override;

  Display& GetDisplay() override { return *this; }
  Input& GetInput() override { return *this; }
  Clock& GetClock() override { return *this; }
  Sound& GetSound() override { return *this; }
  Shell& GetShell() override { return *this; }
  void Finish(int status) override;

  bool WantsFrame() override;
  void Present(const Frame& frame) override;
  void MovePointer(int x, int y) override;
  void ShowNotice(const std::string& text) override;
  void SetDocument(const std::string& name, bool unsaved) override;

  void Poll(Device device, MachineInput& machine) override;
  void Idle(MachineInput& machine) override;
  void Active() override { idlePolls_ = 0; }
  void ClockRead() override {}

  uint32_t TicksSinceMidnight() override;
  void Play(const std::vector<Tone>& tones, bool background, const std::string& text) override;
  int Run(const std::string& dir) override;
  bool Available() const override { return isatty(STDIN_FILENO) != 0; }

 private:
  void PumpEvents(MachineInput& machine);
  void HandleEvent(const SDL_Event& event, MachineInput& machine);
  void DeliverEvents(MachineInput& machine);
  void HandleKey(const SDL_KeyboardEvent& key, MachineInput& machine);
  void HandleText(const char* text, MachineInput& machine);
  void SettleDeferredKey(MachineInput& machine);
  void SyncLocks(MachineInput& machine, uint16_t mod);
  void WindowClosed(MachineInput& machine);
  bool HostKey(const SDL_KeyboardEvent& key);
  bool Fullscreen() const;
  void ToggleFullscreen();
  void KeepWindowedPlace();
  void WriteScreenshot();
  std::string Title() const;
  PictureRect Shown() const;
  bool ScreenPoint(int wx, int wy, int& x, int& y) const;
  bool PrepareTexture(const PictureRect& shown);
  void Draw();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool textureStale_ = true;  // the texture does not hold the frame yet
  Frame frame_;               // the frame last presented
  int frameWidth_ = 640, frameHeight_ = 400;
  std::vector<int> columns_;  // the frame column each column of the sharp picture shows
  WindowPlace windowed_;      // the window's place before fullscreen
  std::string documentName_;
  bool documentUnsaved_ = false;
  // Keys the host took: their release is the host's too.
  std::array<bool, SDL_NUM_SCANCODES> hostKeysDown_{};
  bool OpenAudio();
  void CloseAudioWhenPlayed();
  SDL_AudioDeviceID audio_ = 0;  // open only while a tune plays
  bool audioUsable_ = false;
  uint32_t tuneEnd_ = 0;  // when the queued samples will have played
  int idlePolls_ = 0;
  uint32_t lastPresent_ = 0;
  uint32_t lastClose_ = 0;
  bool closedOnce_ = false;
  uint32_t noticeSince_ = 0;
  bool noticeShown_ = false;
  // A key whose character is still to come from the host's text event.
  struct Deferred {
    bool active = false;
    uint8_t scan = 0;
    bool keypad = false;
  };
  Deferred deferred_;
  bool locksTaken_ = false;
  int buttons_ = 0;
  std::deque<SDL_Event> pending_;  // taken from SDL, not yet given to the machine
  uint32_t waitingSince_ = 0;
  bool finished_ = false;
};

bool WindowHost::Open(const WindowOptions& options, std::string& error) {
  options_ = options;
  // The signals are ours (host_signals.h): SDL would make SIGTERM a mere close of the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int initialised = 0;
  {
    // The display libraries SDL tries in turn complain about the ones that are not there.
    const QuietStandardError quiet;
    initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (initialised != 0 || InvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (initialised == 0 && asked != nullptr && *asked != '\0') {
      error = std::string("SDL_VIDEODRIVER=") + asked + " shows nothing";
    } else if (x11 == nullptr && wayland == nullptr) {
      error = "DISPLAY and WAYLAND_DISPLAY are not set";
    } else {
      error = std::string("cannot reach the display ") + (x11 != nullptr ? x11 : wayland);
    }
    return false;
  }
  WindowPlace remembered;
  const bool known = !options.placeFile.empty() && ReadWindowPlace(options.placeFile, remembered);
  int width = 0, height = 0;
  if (options.scale > 0) {
    width = kShownWidth * options.scale;
    height = kShownHeight * options.scale;
  } else if (known) {
    width = std::max(remembered.width, kSmallestWidth);
    height = std::max(remembered.height, kSmallestHeight);
  } else {
    SDL_DisplayMode mode;
    int scale = 1;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      while ((scale + 1) * kShownWidth <= mode.w * 9 / 10 &&
             (scale + 1) * kShownHeight <= mode.h * 9 / 10 && scale < 3) {
        ++scale;
      }
    }
    width = kShownWidth * scale;
    height = kShownHeight * scale;
  }
  // A remembered place on a display that is gone would put the window out of sight.
  const bool placed = known && OnSomeDisplay(remembered.x, remembered.y, width);
  const int x = placed ? remembered.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = placed ? remembered.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const bool fullscreen = options.fullscreen || (known && remembered.fullscreen);
  window_ =
      SDL_CreateWindow(options.title.c_str(), x, y, width, height,
                       SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  windowed_ = WindowPlace{x, y, width, height, false};
  SDL_Rect bounds;
  if (!placed && SDL_GetDisplayBounds(0, &bounds) == 0) {
    // Started in fullscreen: the window it leaves for stands in the middle of the display.
    windowed_.x = bounds.x + (bounds.w - width) / 2;
    windowed_.y = bounds.y + (bounds.h - height) / 2;
  }
  if (!fullscreen) KeepWindowedPlace();
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);  // over the window only: the program draws its own pointer
  SDL_StartTextInput();
  // Sound is welcome but not needed: without an audio device tunes take their time silently.
  const QuietStandardError quiet;
  audioUsable_ = options.sound && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return true;
}

// The device is open only while a tune plays: an open device takes samples, silent or not, all
// the time, which would be most of what a waiting program costs.
bool WindowHost::OpenAudio() {
  if (audio_ != 0) return true;
  if (!audioUsable_) return false;
  const QuietStandardError quiet;
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  // Without a device now there will be none later either: tunes go on silently.
  if (audio_ == 0) audioUsable_ = false;
  return audio_ != 0;
}

void WindowHost::CloseAudioWhenPlayed() {
  if (audio_ == 0 || SDL_GetQueuedAudioSize(audio_) != 0) return;
  // The device still sounds the last samples it took; a tune soon after reuses it.
  if (static_cast<int32_t>(NowMilliseconds() - tuneEnd_) < kAudioLingerMilliseconds) return;
  const QuietStandardError quiet;
  SDL_CloseAudioDevice(audio_);
  audio_ = 0;
}

WindowHost::~WindowHost() { Finish(0); }

void WindowHost::Finish(int) {
  if (finished_) return;
  finished_ = true;
  if (!options_.screenshot.empty()) {
    platform::ReplacePng(options_.screenshot, platform::ComposeVisibleFrame(true));
  }
  if (window_ != nullptr && !options_.placeFile.empty()) {
    // In fullscreen the place is the one it left; events of the change may still be on the way.
    const bool fullscreen = Fullscreen();
    if (!fullscreen) KeepWindowedPlace();
    WindowPlace place = windowed_;
    place.fullscreen = fullscreen;
    WriteWindowPlace(options_.placeFile, place);
  }
  const QuietStandardError quiet;
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void WindowHost::ShowNotice(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  if (window_ == nullptr) return;
  SDL_SetWindowTitle(window_, (Title() + " - " + text).c_str());
  noticeSince_ = NowMilliseconds();
  noticeShown_ = true;
}

void WindowHost::SetDocument(const std::string& name, bool unsaved) {
  documentName_ = name;
  documentUnsaved_ = unsaved;
  // A notice standing in the title gives way to the new title when its time is up.
  if (window_ != nullptr && !noticeShown_) SDL_SetWindowTitle(window_, Title().c_str());
}

// "*NAME - program" while there are changes not saved; the program alone before a name.
std::string WindowHost::Title() const {
  const std::string title =
      documentName_.empty() ? options_.title : documentName_ + " - " + options_.title;
  return documentUnsaved_ ? "*" + title : title;
}

bool WindowHost::WantsFrame() {
  return idlePolls_ >= kSleepAfterIdlePolls - 1 ||
         NowMilliseconds() - lastPresent_ >= kFrameMilliseconds;
}

void WindowHost::Present(const Frame& frame) {
  lastPresent_ = NowMilliseconds();
  frame_ = frame;
  frameWidth_ = frame.width;
  frameHeight_ = frame.height;
  textureStale_ = true;
  Draw();
}

PictureRect WindowHost::Shown() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return FitPicture(w, h, frameWidth_, frameHeight_, options_.smooth);
}

// Sharp pixels are scaled here, one output pixel for one texture pixel, so that each window pixel
// shows the screen pixel FramePixelAt says; smooth ones by the renderer from the frame itself.
bool WindowHost::PrepareTexture(const PictureRect& shown) {
  const int width = options_.smooth ? frame_.width : shown.width;
  const int height = options_.smooth ? frame_.height : shown.height;
  if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureWidth_ = width;
    textureHeight_ = height;
    textureStale_ = true;
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, options_.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  if (!textureStale_) return true;
  textureStale_ = false;
  if (options_.smooth) {
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
    return true;
  }
  void* data = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &data, &pitch) != 0) return false;
  columns_.resize(static_cast<size_t>(width));
  for (int column = 0; column < width; ++column) {
    columns_[static_cast<size_t>(column)] = FramePixelAt(column, width, frame_.width);
  }
  auto* bytes = static_cast<uint8_t*>(data);
  int previous = -1;
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(bytes + static_cast<ptrdiff_t>(row) * pitch);
    const int source = FramePixelAt(row, height, frame_.height);
    if (source == previous) {
      std::memcpy(out, bytes + static_cast<ptrdiff_t>(row - 1) * pitch,
                  static_cast<size_t>(width) * 4);
      continue;
    }
    const uint32_t* in = frame_.pixels.data() + static_cast<ptrdiff_t>(source) * frame_.width;
    for (int column = 0; column < width; ++column)
      out[column] = in[columns_[static_cast<size_t>(column)]];
    previous = source;
  }
  SDL_UnlockTexture(texture_);
  return true;
}

void WindowHost::Draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const bool framed = frame_.width > 0 && frame_.height > 0 &&
                      frame_.pixels.size() == static_cast<size_t>(frame_.width) * frame_.height;
  if (framed) {
    const PictureRect shown = Shown();
    if (PrepareTexture(shown)) {
      const SDL_Rect dest{shown.x, shown.y, shown.width, shown.height};
      SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    }
  }
  SDL_RenderPresent(renderer_);
}

bool WindowHost::ScreenPoint(int wx, int wy, int& x, int& y) const {
  // Window coordinates are in points; the renderer may have more pixels (high density).
  int windowW = 0, windowH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (windowW > 0 && windowH > 0) {
    wx = wx * outW / windowW;
    wy = wy * outH / windowH;
  }
  const PictureRect shown = Shown();
  x = FramePixelAt(wx - shown.x, shown.width, frameWidth_);
  y = FramePixelAt(wy - shown.y, shown.height, frameHeight_);
  return true;
}

void WindowHost::MovePointer(int x, int y) {
  if (SDL_GetMouseFocus() != window_) return;
  int windowW = 0, windowH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const PictureRect shown = Shown();
  // The middle of the window pixels that show the screen pixel, back in window points.
  int wx = shown.x + ShownPixelOf(x, shown.width, frameWidth_);
  int wy = shown.y + ShownPixelOf(y, shown.height, frameHeight_);
  if (outW > 0 && outH > 0) {
    wx = wx * windowW / outW;
    wy = wy * windowH / outH;
  }
  SDL_WarpMouseInWindow(window_, wx, wy);
  // The warp comes back as motion: drop it, the driver is already there.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
}

void WindowHost::Poll(Device, MachineInput& machine) { PumpEvents(machine); }

void WindowHost::Idle(MachineInput& machine) {
  if (++idlePolls_ < kSleepAfterIdlePolls) return;
  // Nothing is happening: sleep until the next input or the next clock tick, whichever comes
  // first, so that a waiting program costs almost nothing.
  const double now = MillisecondsSinceMidnight();
  const auto toNextTick =
      static_cast<int>(std::ceil(kTickMilliseconds - std::fmod(now, kTickMilliseconds)));
  // Waiting with an event to fill: a peek would return at once for the queue's own markers.
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::clamp(toNextTick, 1, 60)) == 1) pending_.push_back(event);
  PumpEvents(machine);
}

uint32_t WindowHost::TicksSinceMidnight() { return WallTicksSinceMidnight(); }

void WindowHost::PumpEvents(MachineInput& machine) {
  if (TakeCloseRequest()) WindowClosed(machine);
  CloseAudioWhenPlayed();
  if (noticeShown_ && NowMilliseconds() - noticeSince_ >= kNoticeMilliseconds) {
    noticeShown_ = false;
    SDL_SetWindowTitle(window_, Title().c_str());
  }
  if (!locksTaken_) {
    SyncLocks(machine, static_cast<uint16_t>(SDL_GetModState()));
    locksTaken_ = true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) pending_.push_back(event);
  DeliverEvents(machine);
}

// The program polls: a click whose press and release, or a Shift+key whose Shift goes up, all
// arrive between two of its readings would reach it as something else. So a button change
// waits until the program has read the mouse since the one before, and a modifier key's release
// until the program has read the keys typed under it; for a moment only, for a program that
// does not read that device at all.
void WindowHost::DeliverEvents(MachineInput& machine) {
  while (!pending_.empty()) {
    const SDL_Event& event = pending_.front();
    const bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    bool modifierUp = false;
    if (event.type == SDL_KEYUP) {
      const ScanEntry* entry = FindScan(event.key.keysym.scancode);
      modifierUp = entry != nullptr && IsModifierScan(entry->scan);
    }
    const bool early =
        (button && !machine.MouseObserved()) || (modifierUp && !machine.KeyBufferEmpty());
    if (early) {
      if (waitingSince_ == 0) waitingSince_ = NowMilliseconds();
      if (NowMilliseconds() - waitingSince_ < kDeliveryPatience) return;
    }
    waitingSince_ = 0;
    const SDL_Event taken = event;
    pending_.pop_front();
    HandleEvent(taken, machine);
  }
}

void WindowHost::HandleEvent(const SDL_Event& event, MachineInput& machine) {
  if (event.type != SDL_TEXTINPUT && event.type != SDL_TEXTEDITING) SettleDeferredKey(machine);
  {
    switch (event.type) {
      case SDL_QUIT: WindowClosed(machine); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Draw();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(event.key, machine); break;
      case SDL_TEXTINPUT: HandleText(event.text.text, machine); break;
      case SDL_MOUSEMOTION: {
        int x = 0, y = 0;
        if (ScreenPoint(event.motion.x, event.motion.y, x, y)) machine.MouseMoveTo(x, y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                        : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                  : 0;
        if (bit == 0) break;
        int x = 0, y = 0;
        if (ScreenPoint(event.button.x, event.button.y, x, y)) machine.MouseMoveTo(x, y);
        buttons_ = event.type == SDL_MOUSEBUTTONDOWN ? (buttons_ | bit) : (buttons_ & ~bit);
        machine.MouseButtons(buttons_);
        break;
      }
      default: break;
    }
  }
}

void WindowHost::SyncLocks(MachineInput& machine, uint16_t mod) {
  uint8_t flags = machine.ShiftFlags();
  flags = static_cast<uint8_t>((flags & ~(platform::kNumLockFlag | platform::kCapsLockFlag)) |
                               ((mod & KMOD_NUM) ? platform::kNumLockFlag : 0) |
                               ((mod & KMOD_CAPS) ? platform::kCapsLockFlag : 0));
  machine.SetShiftFlags(flags);
}

void WindowHost::HandleKey(const SDL_KeyboardEvent& key, MachineInput& machine) {
  if (HostKey(key)) return;
  const ScanEntry* entry = FindScan(key.keysym.scancode);
  if (entry == nullptr) return;
  if (entry->scan == 0x45 || entry->scan == 0x3A) {
    // The lock lights belong to the host keyboard: follow them once the key has toggled them.
    if (key.type == SDL_KEYUP) SyncLocks(machine, key.keysym.mod);
    return;
  }
  if (key.type == SDL_KEYUP) {
    machine.KeyUp(entry->scan, entry->extended);
    return;
  }
  const uint8_t flags = machine.ShiftFlags();
  const bool commandHeld = (flags & (platform::kCtrlFlag | platform::kAltFlag)) != 0;
  const bool keypad = !entry->extended && entry->scan >= 0x47 && entry->scan <= 0x53 &&
                      entry->scan != 0x4A && entry->scan != 0x4E;
  const platform::KeyStroke stroke =
      platform::TranslateKey(platform::PcKey{entry->scan, entry->extended}, flags);
  const bool typing = stroke.valid && stroke.ascii >= 32 && stroke.ascii != 127;
  if (!commandHeld && !IsModifierScan(entry->scan) && (keypad || typing)) {
    // The character comes from the host's layout in the text event that follows; a keypad key
    // that brings no digit is a navigation key (the host's Num Lock is off).
    deferred_ = Deferred{true, entry->scan, keypad};
    return;
  }
  machine.KeyDown(entry->scan, entry->extended);
}

void WindowHost::SettleDeferredKey(MachineInput& machine) {
  if (!deferred_.active) return;
  deferred_.active = false;
  if (!deferred_.keypad) return;  // a dead key: its character comes with the next key
  const uint8_t flags = machine.ShiftFlags();
  if ((flags & (platform::kLeftShiftFlag | platform::kRightShiftFlag)) == 0) {
    machine.SetShiftFlags(static_cast<uint8_t>(flags & ~platform::kNumLockFlag));
  }
  if (deferred_.scan != 0x4C) machine.PushKey(0, deferred_.scan);  // the 5 alone gives nothing
}

void WindowHost::HandleText(const char* text, MachineInput& machine) {
  // Text that no key of ours is waiting for (Alt and Ctrl combinations, which have given their
  // key already) is not typed twice.
  if (!deferred_.active) return;
  for (size_t pos = 0; text[pos] != '\0';) {
    const int code = base::CodePage437Code(NextCharacter(text, pos));
    if (code <= 0) continue;
    if (deferred_.keypad && code >= '0' && code <= '9') {
      machine.SetShiftFlags(static_cast<uint8_t>(machine.ShiftFlags() | platform::kNumLockFlag));
    }
    machine.PushKey(static_cast<uint8_t>(code), deferred_.scan);
  }
  deferred_.active = false;
}

// The host's own keys, which no program of ours reads: fullscreen on Alt+Enter and F11, the
// screenshot on Ctrl+F12. True when the key was one of them.
bool WindowHost::HostKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return false;
  bool& down = hostKeysDown_[static_cast<size_t>(code)];
  if (key.type == SDL_KEYUP) {
    const bool taken = down;
    down = false;
    return taken;
  }
  const uint16_t mod = key.keysym.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool fullscreenKey =
      options_.fullscreenKeys &&
      (code == SDL_SCANCODE_F11 || (code == SDL_SCANCODE_RETURN && alt && !ctrl));
  const bool screenshotKey = code == SDL_SCANCODE_F12 && ctrl && !alt;
  if (!fullscreenKey && !screenshotKey) return false;
  down = true;
  if (key.repeat != 0) return true;
  if (fullscreenKey) ToggleFullscreen();
  if (screenshotKey) WriteScreenshot();
  return true;
}

bool WindowHost::Fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowHost::ToggleFullscreen() {
  const bool leaving = Fullscreen();
  if (!leaving) KeepWindowedPlace();
  SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Draw();
}

void WindowHost::KeepWindowedPlace() {
  const uint32_t flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

// The visible screen as the headless host's screenshot has it, into the pictures folder under
// the date and time.
void WindowHost::WriteScreenshot() {
  const std::string pictures = UserPicturesFolder();
  const fs::path folder =
      pictures.empty() ? fs::path(options_.screenshotFallback) : fs::path(pictures) / "tracelin";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string path;
  for (int copy = 1; copy < 1000; ++copy) {
    const std::string name =
        std::string("tracelin-") + stamp + (copy > 1 ? "-" + std::to_string(copy) : "") + ".png";
    path = (folder / name).lexically_normal().string();
    if (!fs::exists(path, ec)) break;
  }
  const Frame frame = platform::ComposeVisibleFrame(true);
  const auto fill = [&frame](int, const std::string& temporary) {
    return platform::WritePng(temporary, frame);
  };
  if (platform::ReplaceHostFile(path, fill) == platform::Replacement::Done) {
    ShowNotice(path);
  } else {
    ShowNotice("cannot write a screenshot into " + folder.string());
  }
}

void WindowHost::WindowClosed(MachineInput& machine) {
  const uint32_t now = NowMilliseconds();
  if (closedOnce_ && now - lastClose_ <= kSecondCloseMilliseconds) {
    Finish(0);
    std::exit(0);
  }
  closedOnce_ = true;
  lastClose_ = now;
  // The program's own exit key: it asks before anything is lost.
  machine.KeyDown(platform::kScanF10, false);
  machine.KeyUp(platform::kScanF10, false);
}

void WindowHost::Play(const std::vector<Tone>& tones, bool background, const std::string& text) {
  if (!options_.soundLog.empty()) {
    platform::AppendHostLine(options_.soundLog, text);
  }
  double totalMs = 0;
  for (const Tone& tone : tones) totalMs += tone.milliseconds;
  const std::vector<int16_t> samples =
      audioUsable_ ? ToneSamples(tones, kAudioRate, options_.volume) : std::vector<int16_t>{};
  if (!samples.empty() && OpenAudio()) {
    SDL_QueueAudio(audio_, samples.data(), static_cast<uint32_t>(samples.size() * 2));
    SDL_PauseAudioDevice(audio_, 0);
    const uint64_t queued = uint64_t{SDL_GetQueuedAudioSize(audio_)} / 2 * 1000 / kAudioRate;
    tuneEnd_ = NowMilliseconds() + static_cast<uint32_t>(queued);
  }
  if (background) return;
  // The foreground waits for the tune, keeping the window alive.
  const uint32_t until = NowMilliseconds() + static_cast<uint32_t>(totalMs);
  while (static_cast<int32_t>(until - NowMilliseconds()) > 0) SDL_Delay(5);
}

int WindowHost::Run(const std::string& dir) {
  std::string program = platform::Config.shellCommand;
  if (program.empty()) {
    const char* shell = std::getenv("SHELL");
    program = shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
  }
  // The interpreter runs in the terminal the program was started from.
  if (!isatty(STDIN_FILENO)) return -1;
  SDL_HideWindow(window_);
  const pid_t child = fork();
  if (child == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  // A Ctrl+C typed in the interpreter was meant for it.
  TakeCloseRequest();
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  if (child < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::unique_ptr<Host> OpenWindowHost(const WindowOptions& options, std::string& error) {
  auto host = std::make_unique<WindowHost>();
  if (!host->Open(options, error)) return nullptr;
  return host;
}

}  // namespace host

// The module's one entry, found by name by the program that loads it.
extern "C" __attribute__((visibility("default"))) host::Host* TracelinOpenWindow(
    const host::WindowOptions* options, std::string* error) {
  return host::OpenWindowHost(*options, *error).release();
}
