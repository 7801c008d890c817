/*
 * Draws sheets of printer dots and vector marks with Cairo, either into an RGB picture or as PDF
 * pages. Both ways walk a sheet's marks in order and scale the context so that drawing is done in
 * inches, with DrawVector serving lines, areas and labels for both. Dots go two ways: RenderSheet
 * darkens the surface's pixels itself by area coverage, while WritePdf places them as an image
 * with the multiply operator. WritePng encodes the picture RenderSheet returns.
 */
#include "paper/sheets.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/code_page.h"

namespace paper {

// The second bound matters because inks may be shorter than width * height, for instance empty
// before the first Add; such dots read as bare paper.
uint8_t Dots::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const size_t index = static_cast<size_t>(y) * width + x;
  return index < inks.size() ? inks[index] : 0;
}

void Dots::Add(int x, int y, uint8_t ink) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t index = static_cast<size_t>(y) * width + x;
  // The grid gets its storage on the first dot that lands inside it, so a Dots with only its size
  // set is ready for use. The cast to size_t keeps the product out of int range trouble.
  if (inks.size() < static_cast<size_t>(width) * height) {
    inks.resize(static_cast<size_t>(width) * height, 0);
  }
  inks[index] |= ink;
}

namespace {

// How much of each primary a dot's inks let through: each colour ink takes away its complement,
// black takes everything.
struct Transmission {
  float r = 1, g = 1, b = 1;
};

// Black returns early because nothing can show through it. The other inks combine: cyan with
// yellow clears r and b and leaves {0, 1, 0}, green.
Transmission InkTransmission(uint8_t inks) {
  Transmission t;
  if (inks & kInkBlack) return {0, 0, 0};
  if (inks & kInkCyan) t.r = 0;
  if (inks & kInkMagenta) t.g = 0;
  if (inks & kInkYellow) t.b = 0;
  return t;
}

// The overlap of one output pixel with the dots of one axis: which dots, and how much of the
// pixel each covers.
struct Overlap {
  int first = 0;
  // One weight per consecutive dot from first on. They add up to 1 for a pixel wholly inside the
  // grid, to less at its edges, and the list is empty for a pixel outside it.
  std::vector<float> weights;
};

// Works out one axis at a time, since the share of a pixel under a dot is the product of its
// column and row shares. With 100 dpi output, 60 dpi dots and start 0, pixel 1 runs from 0.6 to
// 1.2 in dot units: dot 0 covers 0.4 / 0.6 = 0.67 of it and dot 1 covers 0.2 / 0.6 = 0.33.
std::vector<Overlap> AxisOverlaps(int pixels, double dpi, double start, double dotDpi, int dots) {
  std::vector<Overlap> overlaps(pixels);
  for (int p = 0; p < pixels; ++p) {
    // The pixel's extent in dot units of the canvas.
    const double from = (p / dpi - start) * dotDpi;
    const double to = ((p + 1) / dpi - start) * dotDpi;
    const double span = to - from;
    const int first = std::max(0, static_cast<int>(std::floor(from)));
    // ceil(to) - 1 leaves out a dot that merely begins where the pixel ends: to = 2.0 gives last =
    // 1.
    const int last = std::min(dots - 1, static_cast<int>(std::ceil(to)) - 1);
    Overlap& overlap = overlaps[p];
    overlap.first = first;
    for (int d = first; d <= last; ++d) {
      const double covered = std::min<double>(to, d + 1) - std::max<double>(from, d);
      overlap.weights.push_back(covered > 0 ? static_cast<float>(covered / span) : 0.f);
    }
  }
  return overlaps;
}

// Lays the dots over what the picture holds: each pixel is darkened by the inks of the dots it
// overlaps, in proportion to the part of the pixel they cover.
void OverprintDots(const Dots& dots, double dpi, unsigned char* data, int stride, int width,
                   int height) {
  if (dots.width <= 0 || dots.height <= 0 || dots.dpiX <= 0 || dots.dpiY <= 0) return;
  // The loops below index inks by raw pointer without At's bounds check, so a grid with too little
  // storage is skipped as a whole.
  if (dots.inks.size() < static_cast<size_t>(dots.width) * dots.height) return;
  // The pixel box is rounded outwards so that partly covered edge pixels are included, then cut to
  // the picture.
  const int x0 = std::max(0, static_cast<int>(std::floor(dots.left * dpi)));
  const int y0 = std::max(0, static_cast<int>(std::floor(dots.top * dpi)));
  const int x1 =
      std::min(width, static_cast<int>(std::ceil((dots.left + dots.width / dots.dpiX) * dpi)));
  const int y1 =
      std::min(height, static_cast<int>(std::ceil((dots.top + dots.height / dots.dpiY) * dpi)));
  if (x0 >= x1 || y0 >= y1) return;
  // The tables start at pixel 0, not x0, so that they can be indexed directly by picture
  // coordinates.
  std::vector<Overlap> columns = AxisOverlaps(x1, dpi, dots.left, dots.dpiX, dots.width);
  std::vector<Overlap> rows = AxisOverlaps(y1, dpi, dots.top, dots.dpiY, dots.height);
  for (int y = y0; y < y1; ++y) {
    const Overlap& row = rows[y];
    uint32_t* line = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = x0; x < x1; ++x) {
      const Overlap& column = columns[x];
      float r = 0, g = 0, b = 0, inked = 0;
      for (size_t j = 0; j < row.weights.size(); ++j) {
        const uint8_t* inks =
            dots.inks.data() + static_cast<size_t>(row.first + j) * dots.width + column.first;
        for (size_t i = 0; i < column.weights.size(); ++i) {
          // Bare dots add nothing here; their share comes back below as 1 - inked.
          if (inks[i] == 0) continue;
          const float w = row.weights[j] * column.weights[i];
          const Transmission t = InkTransmission(inks[i]);
          r += w * t.r;
          g += w * t.g;
          b += w * t.b;
          inked += w;
        }
      }
      // Leaving untouched pixels alone also skips a needless round trip through float.
      if (inked == 0) continue;
      // The uninked part of the pixel lets everything through. Half covered by cyan, a white pixel
      // gets r = 0 + 0.5 and g = b = 0.5 + 0.5, so it becomes (128, 255, 255).
      r += 1 - inked;
      g += 1 - inked;
      b += 1 - inked;
      const uint32_t pixel = line[x];
      // The clamp absorbs float rounding in the summed weights, which could otherwise push a
      // channel past 255 and into its neighbour's bits.
      auto darken = [](uint32_t channel, float t) {
        return static_cast<uint32_t>(
            std::lround(static_cast<float>(channel) * std::clamp(t, 0.f, 1.f)));
      };
      line[x] = 0xFF000000u | darken((pixel >> 16) & 0xFF, r) << 16 |
                darken((pixel >> 8) & 0xFF, g) << 8 | darken(pixel & 0xFF, b);
    }
  }
}

// The dots as an opaque picture of one pixel per dot, paper white, to be multiplied onto the
// page so that inks overprint as they do on paper.
cairo_surface_t* DotsImage(const Dots& dots) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dots.width, dots.height);
  // An error surface has no pixel data to write to. It is still returned, and the caller destroys
  // it like any other.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < dots.height; ++y) {
    uint32_t* line = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < dots.width; ++x) {
      // At supplies 0 for dots beyond the stored inks, so a short grid gives white here, which
      // multiplying leaves without effect.
      const Transmission t = InkTransmission(dots.At(x, y));
      line[x] = 0xFF000000u | static_cast<uint32_t>(t.r * 255) << 16 |
                static_cast<uint32_t>(t.g * 255) << 8 | static_cast<uint32_t>(t.b * 255);
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

void SetColour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
}

void DrawPenLine(cairo_t* cr, const PenLine& line) {
  if (line.points.empty()) return;
  cairo_new_path(cr);
  cairo_move_to(cr, line.points[0].x, line.points[0].y);
  // A single point is a dot of the pen.
  if (line.points.size() == 1) cairo_line_to(cr, line.points[0].x, line.points[0].y);
  for (size_t i = 1; i < line.points.size(); ++i) {
    cairo_line_to(cr, line.points[i].x, line.points[i].y);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The width is in inches like the points, because the callers have already scaled the context.
  cairo_set_line_width(cr, std::max(line.width, 0.0));
  SetColour(cr, line.colour);
  cairo_stroke(cr);
}

void DrawFilledArea(cairo_t* cr, const FilledArea& area) {
  // Fewer than three points enclose no area.
  if (area.outline.size() < 3) return;
  cairo_new_path(cr);
  cairo_move_to(cr, area.outline[0].x, area.outline[0].y);
  for (size_t i = 1; i < area.outline.size(); ++i) {
    cairo_line_to(cr, area.outline[i].x, area.outline[i].y);
  }
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColour(cr, area.colour);
  cairo_fill(cr);
}

// Each character is set in its own cell, so the cells stay where the device put them whatever
// the face's own advance.
void DrawLabel(cairo_t* cr, const Label& label) {
  if (label.text.empty() || label.width <= 0 || label.height <= 0) return;
  cairo_save(cr);
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 1);
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  // Measured at font size 1, these turn the cell size into scale factors. The constants stand in
  // when the face reports no usable extents, so that the divisions below never meet zero.
  const double advance = capital.x_advance > 0 ? capital.x_advance : 0.6;
  // y_bearing is negative for a glyph rising above the baseline, hence the sign change.
  const double capitalHeight = -capital.y_bearing > 0 ? -capital.y_bearing : 0.73;
  cairo_translate(cr, label.at.x, label.at.y);
  // With y pointing down, Cairo's positive angles turn clockwise on the page, so the anticlockwise
  // direction is negated. Scaling comes after rotating so that the stretch follows the text line
  // and does not skew the letters.
  cairo_rotate(cr, -label.direction);
  cairo_scale(cr, label.width / advance, label.height / capitalHeight);
  SetColour(cr, label.colour);
  for (size_t i = 0; i < label.text.size(); ++i) {
    const auto code = static_cast<uint8_t>(label.text[i]);
    // Printable characters of the PC's set; spaces and control codes leave their cell blank.
    if (code < 0x21 || code == 0x7F) continue;
    const std::string glyph = base::CodePage437Text(code);
    // Positions are in unscaled font units: with advance 0.6 and width 0.1, character 3 starts at
    // 1.8 units, which the scale turns into 0.3 inches. Blank characters still count in i and so
    // keep their cell.
    cairo_move_to(cr, static_cast<double>(i) * advance, 0);
    cairo_show_text(cr, glyph.c_str());
  }
  cairo_restore(cr);
}

// get_if gives null for the other alternatives, so at most one branch draws. Dots draw nothing
// here; both callers handle them before coming to this.
void DrawVector(cairo_t* cr, const Mark& mark) {
  if (const auto* line = std::get_if<PenLine>(&mark)) DrawPenLine(cr, *line);
  if (const auto* area = std::get_if<FilledArea>(&mark)) DrawFilledArea(cr, *area);
  if (const auto* label = std::get_if<Label>(&mark)) DrawLabel(cr, *label);
}

int PixelsFor(double inches, double dpi) {
  // The small subtraction keeps rounding noise from adding a pixel: a product of 3300.0000000001
  // stays 3300. Clamping happens before the cast because converting an out-of-range double to int
  // is undefined.
  const double pixels = std::ceil(inches * dpi - 1e-6);
  return static_cast<int>(std::clamp(pixels, 1.0, 64.0 * 1200));
}

}  // namespace

// An empty picture, width 0, is the sign of failure. The negated comparisons also turn away NaN,
// which a plain dpi <= 0 would let through.
Picture RenderSheet(const Sheet& sheet, double dpi) {
  Picture picture;
  if (!(dpi > 0) || !(sheet.width > 0) || !(sheet.height > 0)) return picture;
  const int width = PixelsFor(sheet.width, dpi), height = PixelsFor(sheet.height, dpi);
  // Beyond this the picture would not fit in memory anyway.
  if (static_cast<double>(width) * height > 256e6) return picture;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return picture;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, dpi, dpi);
  for (const Mark& mark : sheet.marks) {
    if (const auto* dots = std::get_if<Dots>(&mark)) {
      // Cairo must finish its pending drawing before the pixels are changed directly, and be told
      // afterwards that they changed, so that dots and vector marks mix in their proper order.
      cairo_surface_flush(surface);
      OverprintDots(*dots, dpi, cairo_image_surface_get_data(surface),
                    cairo_image_surface_get_stride(surface), width, height);
      cairo_surface_mark_dirty(surface);
    } else {
      DrawVector(cr, mark);
    }
  }
  cairo_destroy(cr);
  // Drawing must be complete before the pixels are read back.
  cairo_surface_flush(surface);
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are reached by stride, which Cairo may pad. RGB24 keeps red in bits 16 to 23 of a
    // native 32-bit word, so shifting gives the right bytes on either endianness.
    const uint32_t* line =
        reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint8_t* out = picture.rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      out[3 * x] = static_cast<uint8_t>(line[x] >> 16);
      out[3 * x + 1] = static_cast<uint8_t>(line[x] >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(line[x]);
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

bool WritePdf(const Document& document, const std::string& path, std::string& error) {
  if (document.sheets.empty()) {
    error = "no sheets to write";
    return false;
  }
  constexpr double kPoints = 72;
  const Sheet& first = document.sheets.front();
  cairo_surface_t* surface =
      cairo_pdf_surface_create(path.c_str(), first.width * kPoints, first.height * kPoints);
  cairo_t* cr = cairo_create(surface);
  for (const Sheet& sheet : document.sheets) {
    // The size applies to the current page and has to be set before anything is drawn on it. At 72
    // points per inch, 8.5 by 11 inches becomes 612 by 792.
    cairo_pdf_surface_set_size(surface, sheet.width * kPoints, sheet.height * kPoints);
    // Saved for each sheet so that the inch scale does not build up from page to page.
    cairo_save(cr);
    cairo_scale(cr, kPoints, kPoints);
    for (const Mark& mark : sheet.marks) {
      const auto* dots = std::get_if<Dots>(&mark);
      if (!dots) {
        DrawVector(cr, mark);
        continue;
      }
      if (dots->width <= 0 || dots->height <= 0 || dots->dpiX <= 0 || dots->dpiY <= 0) continue;
      cairo_surface_t* image = DotsImage(*dots);
      cairo_save(cr);
      cairo_translate(cr, dots->left, dots->top);
      // The image has one pixel per dot, so this scale makes a pixel 1 / dpi inches wide and high,
      // separately for each axis.
      cairo_scale(cr, 1 / dots->dpiX, 1 / dots->dpiY);
      cairo_set_source_surface(cr, image, 0, 0);
      // Nearest filtering asks for hard-edged dots, not ones blended with their neighbours.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      // White multiplied onto the page changes nothing, so bare dots leave earlier marks visible
      // and inked ones darken them.
      cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
      cairo_rectangle(cr, 0, 0, dots->width, dots->height);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_surface_destroy(image);
    }
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so the status is read after it, to catch late write
  // errors, and before the surface is destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool WritePng(const Document& document, size_t sheet, const std::string& path, double dpi,
              std::string& error) {
  if (sheet >= document.sheets.size()) {
    error = "no such sheet";
    return false;
  }
  const Picture picture = RenderSheet(document.sheets[sheet], dpi);
  if (picture.width == 0) {
    error = "the sheet cannot be rendered at this resolution";
    return false;
  }
  // libpng requires the structure to be zeroed, with only the version set, before its first use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means tightly packed rows, which is how RenderSheet fills rgb.
  const int written =
      png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr);
  if (!written) error = image.message;
  png_image_free(&image);
  return written != 0;
}

}  // namespace paper
