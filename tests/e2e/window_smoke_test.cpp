// The window host end to end: the screen harness and the drawing program in a real window under
// a virtual X display, driven by real X events, must do exactly what the headless host does for
// the same input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/image/png_file.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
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

// The drawing program in a real window: a rectangle and a line dragged with the real mouse are
// recorded and saved with exactly the coordinates the same events give on the headless host.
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
}

}  // namespace
