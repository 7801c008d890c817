#include "platform/image/png_file.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/dos/dos_files.h"

namespace platform {

bool WritePng(const std::string& path, const host::Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height) {
    return false;
  }
  std::vector<uint8_t> rgb(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t pixel = frame.pixels[i];
    rgb[3 * i] = static_cast<uint8_t>(pixel >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(pixel >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(pixel);
  }
  // The simplified interface writes no time chunk, and it keeps libpng's error jumps inside.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  const int written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  png_image_free(&image);
  return written != 0;
}

bool ReplacePng(const std::string& path, const host::Frame& frame) {
  const auto png = [&frame](int, const std::string& temporary) {
    return WritePng(temporary, frame);
  };
  return ReplaceHostFile(path, png) == Replacement::Done;
}

bool ReadPng(const std::string& path, host::Frame& frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  host::Frame read;
  read.width = static_cast<int>(image.width);
  read.height = static_cast<int>(image.height);
  read.pixels.resize(static_cast<size_t>(read.width) * read.height);
  for (size_t i = 0; i < read.pixels.size(); ++i) {
    read.pixels[i] = (static_cast<uint32_t>(rgb[3 * i]) << 16) |
                     (static_cast<uint32_t>(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
  }
  frame = std::move(read);
  return true;
}

bool ReadPngSize(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return true;
}

}  // namespace platform
