#include "platform/host/window_place.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace host {
namespace {

namespace fs = std::filesystem;

fs::path PlaceFile() {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("window_place_" + std::to_string(getpid()));
  fs::remove_all(dir);
  return dir / "state" / "tracelin.window";
}

TEST(WindowPlace, WrittenPlaceReadsBack) {
  const fs::path file = PlaceFile();
  const WindowPlace written{-20, 35, 1024, 768, true};
  ASSERT_TRUE(WriteWindowPlace(file.string(), written));
  WindowPlace read;
  ASSERT_TRUE(ReadWindowPlace(file.string(), read));
  EXPECT_EQ(read.x, -20);
  EXPECT_EQ(read.y, 35);
  EXPECT_EQ(read.width, 1024);
  EXPECT_EQ(read.height, 768);
  EXPECT_TRUE(read.fullscreen);
}

// A damaged file is not used: the place stays as it was.
TEST(WindowPlace, DamagedFilesAreIgnored) {
  const char* damaged[] = {
      "",
      "position 1 2\nsize 800 600\n",
      "position 1 2\nsize 800 600\nfullscreen 2\n",
      "position 1 2\nsize 0 600\nfullscreen 0\n",
      "position 1 2\nsize 800 600 7\nfullscreen 0\n",
      "position 1 2\nsize 800 999999\nfullscreen 0\n",
      "position one 2\nsize 800 600\nfullscreen 0\n",
      "position 1 2\nsize 800 600\nfullscreen 0\nzoom 3\n",
      "\x89PNG\r\n\x1a\n",
  };
  const fs::path file = PlaceFile();
  fs::create_directories(file.parent_path());
  for (const char* text : damaged) {
    std::ofstream(file, std::ios::binary) << text;
    WindowPlace place{5, 6, 700, 500, false};
    EXPECT_FALSE(ReadWindowPlace(file.string(), place)) << text;
    EXPECT_EQ(place.width, 700) << text;
    EXPECT_EQ(place.x, 5) << text;
  }
  WindowPlace untouched;
  EXPECT_FALSE(ReadWindowPlace((file.parent_path() / "missing").string(), untouched));
}

}  // namespace
}  // namespace host
