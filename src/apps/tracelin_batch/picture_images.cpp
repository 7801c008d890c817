#include "apps/tracelin_batch/picture_images.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "output/picture_file.h"
#include "platform/video/video_services.h"
#include "platform/video/video_state.h"
#include "resources/config_file.h"
#include "state/program_state.h"
#include "toolkit/screen.h"

namespace batch {

namespace {

constexpr int16_t kAdapterChoices = 6;
constexpr double kPointsPerInch = 72;
constexpr double kPageWidth = 8 * kPointsPerInch;
constexpr double kMostPageHeight = 10 * kPointsPerInch;

using Rgb = std::array<int, 3>;

Rgb Channels(uint32_t colour) {
  return {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
          static_cast<int>(colour & 0xFF)};
}

int Nearest(const Rgb& wanted, const std::vector<Rgb>& colours) {
  int best = 0;
  long bestDistance = -1;
  for (size_t n = 0; n < colours.size(); ++n) {
    long distance = 0;
    for (size_t c = 0; c < 3; ++c) {
      const long d = wanted[c] - colours[n][c];
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(n);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

Screen ScreenOf(int16_t adapter) {
  resources::SetAdapterValues(adapter);
  const state::Configuration& c = state::Config;
  // The palette is the one the program's graphics start loads for the mode.
  int16_t failed = 0;
  platform::SetVideoMode(c.GraphicsMode, failed);
  toolkit::LoadPalette();
  Screen screen;
  screen.adapter = adapter;
  screen.mode = c.GraphicsMode;
  screen.planes = c.PlaneCount;
  screen.width = platform::Video.info.width;
  screen.height = platform::Video.info.height;
  for (int n = 0; n <= c.MaxColour; ++n) {
    screen.colours.push_back(platform::AdapterColour(
        platform::Video.palette[static_cast<size_t>(n)], platform::Video.info.cgaColours));
  }
  return screen;
}

int16_t AdapterOfMode(int16_t mode) {
  for (int16_t adapter = 1; adapter <= kAdapterChoices; ++adapter) {
    resources::SetAdapterValues(adapter);
    if (state::Config.GraphicsMode == mode) return adapter;
  }
  return 0;
}

host::Frame ShownPicture(const platform::PlanarImage& picture, const Screen& screen) {
  const platform::PlanarImage shown = output::PlanesForScreen(picture, screen.planes);
  host::Frame frame;
  frame.width = shown.width;
  frame.height = shown.height;
  frame.pixels.reserve(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const size_t colour = static_cast<size_t>(shown.PixelColour(x, y));
      frame.pixels.push_back(colour < screen.colours.size() ? screen.colours[colour] : 0);
    }
  }
  return frame;
}

platform::PlanarImage MatchedPicture(const host::Frame& image, const Screen& screen, bool dither) {
  platform::PlanarImage picture =
      platform::PlanarImage::Blank(image.width, image.height, screen.planes);
  std::vector<Rgb> colours;
  for (uint32_t colour : screen.colours) colours.push_back(Channels(colour));
  // The differences carried into this row and the next, in sixteenths, at x + 1 for pixel x.
  const size_t width = static_cast<size_t>(image.width);
  std::vector<Rgb> here(width + 2, Rgb{}), below(width + 2, Rgb{});
  for (int y = 0; y < image.height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      Rgb wanted = Channels(image.pixels[static_cast<size_t>(y) * width + x]);
      if (dither) {
        for (size_t c = 0; c < 3; ++c)
          wanted[c] = std::clamp(wanted[c] + here[x + 1][c] / 16, 0, 255);
      }
      const int colour = Nearest(wanted, colours);
      picture.SetPixelColour(static_cast<int>(x), y, colour);
      if (!dither) continue;
      for (size_t c = 0; c < 3; ++c) {
        const int difference = wanted[c] - colours[static_cast<size_t>(colour)][c];
        here[x + 2][c] += 7 * difference;
        below[x][c] += 3 * difference;
        below[x + 1][c] += 5 * difference;
        below[x + 2][c] += difference;
      }
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), Rgb{});
  }
  return picture;
}

bool WritePicturePdf(const std::string& path, const host::Frame& image, const Screen& screen) {
  if (image.width <= 0 || image.height <= 0) return false;
  const double stretch = screen.width * 3.0 / 4.0 / screen.height;
  double pageWidth = kPageWidth;
  double pageHeight = pageWidth * image.height * stretch / image.width;
  if (pageHeight > kMostPageHeight) {
    pageWidth *= kMostPageHeight / pageHeight;
    pageHeight = kMostPageHeight;
  }

  cairo_surface_t* pixels =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  bool written = cairo_surface_status(pixels) == CAIRO_STATUS_SUCCESS;
  if (written) {
    cairo_surface_flush(pixels);
    unsigned char* data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    for (int y = 0; y < image.height; ++y) {
      std::memcpy(data + static_cast<size_t>(y) * static_cast<size_t>(stride),
                  image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width),
                  static_cast<size_t>(image.width) * sizeof(uint32_t));
    }
    cairo_surface_mark_dirty(pixels);
  }
  cairo_surface_t* page = cairo_pdf_surface_create(path.c_str(), pageWidth, pageHeight);
  cairo_t* cr = cairo_create(page);
  if (written) {
    cairo_scale(cr, pageWidth / image.width, pageHeight / image.height);
    cairo_set_source_surface(cr, pixels, 0, 0);
    // The screen's pixels stay sharp squares (or bars) at any size.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    written = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  }
  cairo_destroy(cr);
  cairo_surface_finish(page);
  written = written && cairo_surface_status(page) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(page);
  cairo_surface_destroy(pixels);
  return written;
}

}  // namespace batch
