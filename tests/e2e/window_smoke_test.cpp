// The window host end to end: the screen harness in a real window under a virtual X display,
// driven by real X events, must show exactly what the headless host shows for the same input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/image/png_file.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowSmoke, RealKeysAndClicksGiveTheHeadlessPicture) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("window_smoke_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string x = "300", y = "150";
  const std::string window = std::string(WINDOW_SMOKE) + " " + SCREEN_HARNESS + " " +
                             dir.string() + " " + x + " " + y + " > " + (dir / "log").string() +
                             " 2>&1";
  ASSERT_EQ(std::system(window.c_str()), 0) << "see " << (dir / "log").string();

  std::ofstream(dir / "events.txt") << "key q\nclick " << x << " " << y << "\nshot "
                                    << (dir / "headless.png").string() << "\nkey Esc\n";
  const std::string headless = std::string(SCREEN_HARNESS) + " --headless --events " +
                               (dir / "events.txt").string() + " --drive C=" + dir.string() +
                               " 18";
  ASSERT_EQ(std::system(headless.c_str()), 0);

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
