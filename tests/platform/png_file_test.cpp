#include "platform/image/png_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("png_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  static std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A frame whose every pixel differs from its neighbours in each channel.
  static host::Frame Pattern(int width, int height) {
    host::Frame frame{width, height, {}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        frame.pixels.push_back(static_cast<uint32_t>(((x * 37) & 0xFF) << 16 |
                                                     ((y * 53) & 0xFF) << 8 | ((x ^ y) & 0xFF)));
      }
    }
    return frame;
  }
  std::filesystem::path dir_;
};

TEST_F(PngFileTest, AFrameComesBackAsItWasWritten) {
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1, 1}, std::pair{3, 7}}) {
    const host::Frame frame = Pattern(width, height);
    ASSERT_TRUE(WritePng(PathOf("frame.png"), frame));
    host::Frame read;
    ASSERT_TRUE(ReadPng(PathOf("frame.png"), read));
    EXPECT_EQ(read.width, width);
    EXPECT_EQ(read.height, height);
    EXPECT_EQ(read.pixels, frame.pixels) << width << " x " << height;
  }
}

TEST_F(PngFileTest, EqualFramesGiveEqualFiles) {
  const host::Frame frame = Pattern(64, 32);
  ASSERT_TRUE(WritePng(PathOf("first.png"), frame));
  ASSERT_TRUE(WritePng(PathOf("second.png"), frame));
  EXPECT_EQ(Bytes(PathOf("first.png")), Bytes(PathOf("second.png")));
  const std::vector<char> bytes = Bytes(PathOf("first.png"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("tIME"), std::string::npos);
}

// Frames of few colours, as screens are, are written with a palette and read back the same.
TEST_F(PngFileTest, FramesOfFewColoursGoThroughAPalette) {
  struct Case {
    int colours;
    int colourType;  // of the file's header: 3 palette, 2 RGB
  };
  for (const Case& k :
       {Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{16, 3}, Case{17, 3}, Case{256, 3}, Case{257, 2}}) {
    host::Frame frame{97, 41, {}};
    for (int i = 0; i < frame.width * frame.height; ++i) {
      const auto colour = static_cast<uint32_t>((i * 7 + i / 97) % k.colours);
      frame.pixels.push_back((colour & 0xFF) << 16 | (colour >> 8) << 8 | ((colour * 3) & 0xFF));
    }
    ASSERT_TRUE(WritePng(PathOf("few.png"), frame)) << k.colours;
    host::Frame read;
    ASSERT_TRUE(ReadPng(PathOf("few.png"), read)) << k.colours;
    EXPECT_EQ(read.width, frame.width);
    EXPECT_EQ(read.pixels, frame.pixels) << k.colours << " colours";
    const std::vector<char> bytes = Bytes(PathOf("few.png"));
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(bytes[25], k.colourType) << k.colours << " colours";
  }
}

TEST_F(PngFileTest, RefusesWhatIsNotAFrameOrNotAPicture) {
  EXPECT_FALSE(WritePng(PathOf("empty.png"), host::Frame{}));
  EXPECT_FALSE(WritePng(PathOf("short.png"), host::Frame{4, 4, std::vector<uint32_t>(15)}));
  EXPECT_FALSE(WritePng(PathOf("missing/dir.png"), Pattern(2, 2)));

  std::ofstream(PathOf("text.png")) << "not a picture\n";
  host::Frame kept = Pattern(2, 2);
  EXPECT_FALSE(ReadPng(PathOf("text.png"), kept));
  EXPECT_FALSE(ReadPng(PathOf("absent.png"), kept));
  ASSERT_TRUE(WritePng(PathOf("cut.png"), Pattern(64, 64)));
  std::filesystem::resize_file(PathOf("cut.png"), Bytes(PathOf("cut.png")).size() / 2);
  EXPECT_FALSE(ReadPng(PathOf("cut.png"), kept));
  EXPECT_EQ(kept.pixels, Pattern(2, 2).pixels);
}

}  // namespace
}  // namespace platform
