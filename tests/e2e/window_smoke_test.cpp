// The window host end to end: the screen harness and the drawing program in a real window under
// a virtual X display, driven by real X events, must do exactly what the headless host does for
// the same input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/png_file.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The picture of an X window dump (the virtual X server's display), as 0x00RRGGBB pixels. Its
// header is big-endian words; the pixels are in the byte order the header gives.
bool ReadXwd(const fs::path& path, host::Frame& frame) {
  const std::string bytes = ReadText(path);
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  if (bytes.size() < 100) return false;
  const uint32_t headerSize = word(0), width = word(16), height = word(20);
  const uint32_t byteOrder = word(28), bitsPerPixel = word(44), bytesPerLine = word(48);
  const uint32_t colours = word(76);
  const size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || start + size_t{bytesPerLine} * height > bytes.size()) return false;
  frame.width = static_cast<int>(width);
  frame.height = static_cast<int>(height);
  frame.pixels.assign(size_t{width} * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = start + size_t{y} * bytesPerLine + size_t{x} * 4;
      uint32_t value = 0;
      for (size_t i = 0; i < 4; ++i) {
        const auto byte = static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
        value |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
      }
      frame.pixels[size_t{y} * width + x] = value & 0xFFFFFF;
    }
  }
  return true;
}

fs::path FreshDirectory(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The headless harness in mode 16 given the events, with its key log.
void RunHeadlessHarness(const fs::path& dir, const std::string& events) {
  std::ofstream(dir / "events.txt") << events;
  const std::string headless = std::string(SCREEN_HARNESS) + " --headless --events " +
                               (dir / "events.txt").string() + " --drive C=" + dir.string() +
                               " 16 --key-log " + (dir / "headless-keys.txt").string();
  ASSERT_EQ(std::system(headless.c_str()), 0);
}

TEST(WindowSmoke, RealKeysAndClicksGiveWhatTheHeadlessHostGives) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("window_smoke_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The same keys as X key names and as event-script names.
  const std::pair<const char*, const char*> keys[] = {{"a", "a"},
                                                      {"A", "A"},
                                                      {"5", "5"},
                                                      {"shift+F1", "Shift+F1"},
                                                      {"ctrl+F1", "Ctrl+F1"},
                                                      {"alt+F3", "Alt+F3"},
                                                      {"F2", "F2"},
                                                      {"ctrl+Right", "Ctrl+Right"},
                                                      {"shift+Up", "Shift+Up"},
                                                      {"Up", "Up"},
                                                      {"KP_Up", "Kp8"},
                                                      {"KP_Home", "Kp7"},
                                                      {"ctrl+a", "Ctrl+a"},
                                                      {"alt+x", "Alt+x"},
                                                      {"Return", "Enter"},
                                                      {"Tab", "Tab"},
                                                      {"BackSpace", "Backspace"},
                                                      {"space", "Space"},
                                                      {"exclam", "!"},
                                                      {"shift+Delete", "Shift+Del"},
                                                      {"KP_Enter", "KpEnter"},
                                                      {"KP_Divide", "KpSlash"}};
  const std::string x = "300", y = "150";
  std::string window =
      std::string(WINDOW_SMOKE) + " " + SCREEN_HARNESS + " " + dir.string() + " " + x + " " + y;
  std::string script;
  for (const auto& [xName, scriptName] : keys) {
    window += std::string(" ") + xName;
    script += std::string("key ") + scriptName + "\n";
  }
  window += " > " + (dir / "log").string() + " 2>&1";
  ASSERT_EQ(std::system(window.c_str()), 0) << "see " << (dir / "log").string();

  std::ofstream(dir / "events.txt") << script << "click " << x << " " << y << "\nshot "
                                    << (dir / "headless.png").string() << "\nkey Esc\n";
  const std::string headless = std::string(SCREEN_HARNESS) + " --headless --events " +
                               (dir / "events.txt").string() + " --drive C=" + dir.string() +
                               " 18 --key-log " + (dir / "headless-keys.txt").string();
  ASSERT_EQ(std::system(headless.c_str()), 0);

  EXPECT_EQ(ReadText(dir / "window-keys.txt"), ReadText(dir / "headless-keys.txt"));
  host::Frame inWindow, withoutWindow;
  ASSERT_TRUE(platform::ReadPng((dir / "window.png").string(), inWindow));
  ASSERT_TRUE(platform::ReadPng((dir / "headless.png").string(), withoutWindow));
  EXPECT_EQ(inWindow.width, 640);
  EXPECT_EQ(inWindow.height, 480);
  EXPECT_TRUE(inWindow.pixels == withoutWindow.pixels)
      << "the window run differs from the headless run: compare " << (dir / "window.png")
      << " with " << (dir / "headless.png");
}

// A window of 1366 x 768 shows the 640 x 350 screen as the 4:3 picture of 1024 x 768 in its
// middle, every window pixel showing the screen pixel nearest-neighbour scaling puts there; a
// click reaches the program at the pixel it shows; the screenshot key writes the screen into the
// pictures folder exactly as the headless host's screenshot has it.
TEST(WindowSmoke, AFullDisplayWindowShowsTheLargestPictureAndClicksLandOnItsPixels) {
  const fs::path dir = FreshDirectory("window_fit");
  constexpr int kLeft = (1366 - 1024) / 2;
  const std::pair<int, int> points[] = {{kLeft, 0}, {kLeft + 1023, 767}, {700, 400}, {172, 2}};
  std::string window = std::string(WINDOW_FIT) + " " + SCREEN_HARNESS + " " + dir.string();
  for (const auto& [x, y] : points) window += " " + std::to_string(x) + "," + std::to_string(y);
  window += " > " + (dir / "log").string() + " 2>&1";
  ASSERT_EQ(std::system(window.c_str()), 0) << "see " << (dir / "log").string();

  RunHeadlessHarness(dir, "shot " + (dir / "headless.png").string() + "\nkey Esc\n");
  host::Frame screen;
  ASSERT_TRUE(platform::ReadPng((dir / "headless.png").string(), screen));
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 350);

  // The screenshot key's file, named by date and time, told on standard error.
  const fs::path folder = dir / "pictures" / "tracelin";
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(folder)) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(std::regex_match(shots[0].filename().string(),
                               std::regex(R"(tracelin-\d{4}-\d\d-\d\d-\d{6}\.png)")))
      << shots[0];
  EXPECT_NE(ReadText(dir / "stderr.txt").find(shots[0].string()), std::string::npos);
  host::Frame shot;
  ASSERT_TRUE(platform::ReadPng(shots[0].string(), shot));
  EXPECT_EQ(shot.width, screen.width);
  EXPECT_EQ(shot.height, screen.height);
  EXPECT_TRUE(shot.pixels == screen.pixels)
      << "compare " << shots[0] << " with " << (dir / "headless.png");

  host::Frame display;
  ASSERT_TRUE(ReadXwd(dir / "display.xwd", display));
  ASSERT_EQ(display.width, 1366);
  ASSERT_EQ(display.height, 768);
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1366; ++x) {
      const bool inside = x >= kLeft && x < kLeft + 1024;
      const uint32_t expected =
          inside ? screen.pixels[size_t(y * 350 / 768) * 640 + size_t((x - kLeft) * 640 / 1024)]
                 : 0;
      if (display.pixels[size_t(y) * 1366 + size_t(x)] == expected) continue;
      if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(wrong, 0) << "window pixels not showing their screen pixel, the first at " << first;

  std::string clicks;
  for (const auto& [x, y] : points) {
    clicks +=
        std::to_string((x - kLeft) * 640 / 1024) + " " + std::to_string(y * 350 / 768) + " 1\n";
  }
  EXPECT_EQ(ReadText(dir / "clicks.txt"), clicks);
}

// Alt+Enter and F11 toggle fullscreen and give the window back its size; a window left in
// fullscreen starts in it again and leaves it for the size it had; --no-fullscreen-keys gives
// Alt+Enter to the program.
TEST(WindowSmoke, AltEnterAndF11ToggleFullscreenWhichTheNextStartRemembers) {
  const fs::path dir = FreshDirectory("window_fullscreen");
  const std::string window = std::string(WINDOW_FULLSCREEN) + " " + SCREEN_HARNESS + " " +
                             dir.string() + " > " + (dir / "log").string() + " 2>&1";
  ASSERT_EQ(std::system(window.c_str()), 0) << "see " << (dir / "log").string();
  EXPECT_EQ(ReadText(dir / "geometry.txt"),
            "sized 800x600\n"
            "fullscreen 1366x768\n"
            "windowed 800x600\n"
            "fullscreen 1366x768\n"
            "restarted 1366x768\n"
            "windowed 800x600\n"
            "kept 640x480\n");
  // The last run's keys: Alt, Enter under it, Esc, as the headless host gives them.
  const std::string inWindow = ReadText(dir / "keys.txt");
  RunHeadlessHarness(dir, "key Alt+Enter\nkey Esc\n");
  EXPECT_EQ(inWindow, ReadText(dir / "headless-keys.txt"));
}

// The drawing program in a real window: a rectangle and a line dragged with the real mouse are
// recorded and saved with exactly the coordinates the same events give on the headless host,
// and the title follows the drawing.
TEST(WindowSmoke, TheDrawingProgramRecordsRealMouseDragsExactly) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("tracelin_window_" + std::to_string(getpid()));
  fs::remove_all(dir);
  for (const char* drive : {"window", "headless"}) {
    fs::create_directories(dir / drive);
    fs::copy_file(fs::path(FIXTURES_DIR) / "config" / "adapter1" / "TRACELIN.CFG",
                  dir / drive / "TRACELIN.CFG");
  }
  // The shipped files, as a first start would copy them.
  const std::string install = std::string(TRACELIN_BIN) + " --headless --events /dev/null " +
                              "--install-files --drive C=" + (dir / "window").string() +
                              " > /dev/null 2>&1";
  ASSERT_EQ(std::system(install.c_str()) >> 8, 3);
  const std::string window = std::string(TRACELIN_WINDOW) + " " + TRACELIN_BIN + " " +
                             (dir / "window").string() + " > " + (dir / "log").string() + " 2>&1";
  ASSERT_EQ(std::system(window.c_str()), 0) << "see " << (dir / "log").string();

  std::ofstream(dir / "events.txt")
      << "wait 200\nkey Space\nclick 460 8\nclick 500 24\nclick 60 8\ndrag 150 100 300 200\n"
         "click 420 8\ndrag 350 300 450 250\nclick 460 8\nclick 600 24\ntype window\n"
         "key Enter\nkey Enter\nkey F10\nkey Enter\n";
  const std::string headless = std::string(TRACELIN_BIN) + " --headless --events " +
                               (dir / "events.txt").string() +
                               " --install-files --drive C=" + (dir / "headless").string();
  ASSERT_EQ(std::system(headless.c_str()), 0);
  const std::string saved = ReadText(dir / "window" / "WINDOW.OBY");
  EXPECT_NE(saved.find("BOX,86,378,236,278,,1\r\n"), std::string::npos) << saved;
  EXPECT_EQ(saved, ReadText(dir / "headless" / "WINDOW.OBY"));
  // The title marks the recorded drawing as unsaved, and names it once it is saved.
  EXPECT_EQ(ReadText(dir / "window.titles"), "*tracelin\nWINDOW.OBY - tracelin\n");
}

}  // namespace
