// Writing 640 x 480 screens of 16 colours (boxes, then boxes with speckles) as PNG files, as
// screenshots and rendered pictures are written, against writing the same frame as 8-bit RGB with
// the same library.
//   png_bench [ROUNDS]
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_rounds.h"
#include "platform/host/host.h"
#include "platform/image/png_file.h"

namespace fs = std::filesystem;

namespace {

bool WriteRgb(const std::string& path, const host::Frame& frame) {
  std::vector<uint8_t> rgb(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(frame.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(frame.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(frame.pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  const int written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return written != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bench::Rounds(argc, argv, 7);
  // Boxes, bands and speckles of the 16 colours of the adapter's palette.
  const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  host::Frame frame{640, 480, std::vector<uint32_t>(640 * 480)};
  uint32_t seed = 3;
  const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int box = 0; box < 300; ++box) {
    const int x = static_cast<int>(next() % 600), y = static_cast<int>(next() % 440);
    const int w = static_cast<int>(next() % 120), h = static_cast<int>(next() % 90);
    const uint32_t colour = palette[next() % 16];
    for (int yy = y; yy < std::min(480, y + h); ++yy) {
      for (int xx = x; xx < std::min(640, x + w); ++xx) frame.pixels[yy * 640 + xx] = colour;
    }
  }
  host::Frame drawing = frame;
  for (int i = 0; i < 20000; ++i) frame.pixels[next() % (640 * 480)] = palette[next() % 16];

  const fs::path directory = fs::temp_directory_path() / ("png_bench-" + std::to_string(getpid()));
  fs::create_directories(directory);
  const std::string ours = (directory / "ours.png").string();
  const std::string peer = (directory / "rgb.png").string();
  bool same = true;
  for (const auto& [what, shown] :
       {std::pair<const char*, const host::Frame*>{"of boxes", &drawing},
        {"of boxes and 20000 speckles", &frame}}) {
    const host::Frame& picture = *shown;
    const bench::Result result = bench::Interleaved(
        rounds,
        [&] {
          if (!platform::WritePng(ours, picture)) std::abort();
        },
        [&] {
          if (!WriteRgb(peer, picture)) std::abort();
        });
    bench::Print(std::string("PNG of a 640 x 480 screen ") + what, "the same frame as 8-bit RGB",
                 rounds, result);
    host::Frame back;
    const bool equal = platform::ReadPng(ours, back) && back.pixels == picture.pixels;
    same = same && equal;
    std::printf("  files: ours %.1f KiB, RGB %.1f KiB; ours reads back the same pixels: %s\n",
                static_cast<double>(fs::file_size(ours)) / 1024,
                static_cast<double>(fs::file_size(peer)) / 1024, equal ? "yes" : "NO");
  }
  fs::remove_all(directory);
  return same ? 0 : 1;
}
