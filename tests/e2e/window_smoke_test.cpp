// The window host end to end: the screen harness in a real window under a virtual X display,
// driven by real X events, must show exactly what the headless host shows for the same input.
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
  const fs::path dir = fs::path(::testing::TempDir()) / ("window_smoke_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The same keys as X key names and as event-script names.
  const std::pair<const char*, const char*> keys[] = {
      {"a", "a"}, {"A", "A"}, {"5", "5"}, {"shift+F1", "Shift+F1"}, {"ctrl+F1", "Ctrl+F1"},
      {"alt+F3", "Alt+F3"}, {"F2", "F2"}, {"ctrl+Right", "Ctrl+Right"},
      {"shift+Up", "Shift+Up"}, {"Up", "Up"}, {"KP_Up", "Kp8"}, {"KP_Home", "Kp7"},
      {"ctrl+a", "Ctrl+a"}, {"alt+x", "Alt+x"}, {"Return", "Enter"}, {"Tab", "Tab"},
      {"BackSpace", "Backspace"}, {"space", "Space"}, {"exclam", "!"},
      {"shift+Delete", "Shift+Del"}, {"KP_Enter", "KpEnter"}, {"KP_Divide", "KpSlash"}};
  const std::string x = "300", y = "150";
  std::string window = std::string(WINDOW_SMOKE) + " " + SCREEN_HARNESS + " " + dir.string() +
                       " " + x + " " + y;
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

}  // namespace
