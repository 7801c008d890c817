#include "platform/image/png_file.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/dos/dos_files.h"

namespace platform {

namespace {

// Up to this many colours a frame is written with a palette: one index per pixel, which the
// library packs into 1, 2 or 4 bits for small palettes, far less to compress than RGB.
constexpr size_t kMostPaletteColours = 256;

// Each pixel's index into palette (RGB triples); false when the frame has too many colours.
bool PaletteOf(const host::Frame& frame, std::vector<uint8_t>& indices,
               std::vector<uint8_t>& palette) {
  std::vector<uint32_t> colours;
  indices.resize(frame.pixels.size());
  uint32_t lastColour = 0;
  uint8_t lastIndex = 0;
  bool any = false;
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t pixel = frame.pixels[i] & 0xFFFFFF;
    if (!any || pixel != lastColour) {
      size_t k = 0;
      while (k < colours.size() && colours[k] != pixel) ++k;
      if (k == colours.size()) {
        if (colours.size() == kMostPaletteColours) return false;
        colours.push_back(pixel);
      }
      lastColour = pixel;
      lastIndex = static_cast<uint8_t>(k);
      any = true;
    }
    indices[i] = lastIndex;
  }
  palette.clear();
  for (const uint32_t colour : colours) {
    palette.push_back(static_cast<uint8_t>(colour >> 16));
    palette.push_back(static_cast<uint8_t>(colour >> 8));
    palette.push_back(static_cast<uint8_t>(colour));
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const host::Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height) {
    return false;
  }
  // The simplified interface writes no time chunk, and it keeps libpng's error jumps inside.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  std::vector<uint8_t> indices, palette;
  int written = 0;
  if (PaletteOf(frame, indices, palette)) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // Quicker compression: for few colours the file is still far smaller than in RGB.
    image.flags = PNG_IMAGE_FLAG_FAST;
    image.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
    written = png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, palette.data());
  } else {
    std::vector<uint8_t> rgb(frame.pixels.size() * 3);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
      const uint32_t pixel = frame.pixels[i];
      rgb[3 * i] = static_cast<uint8_t>(pixel >> 16);
      rgb[3 * i + 1] = static_cast<uint8_t>(pixel >> 8);
      rgb[3 * i + 2] = static_cast<uint8_t>(pixel);
    }
    image.format = PNG_FORMAT_RGB;
    written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  }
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
