// Each drawing call becomes the shapes that cover exactly its pixels: rows and columns of pixels
// as rectangles, slanted lines as strokes through the pixel centres, flood fills as the rectangles
// of their runs. Calls whose result depends on what was on the screen (exclusive-or and the other
// image actions, characters written by the video services) are kept as the pixels they left, as
// squares.
// Colours stay colour numbers until the page is written, since the palette may change later.
#include "apps/tracelin_batch/vector_picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>

#include "platform/dos/dos_files.h"
#include "platform/video/graphics.h"
#include "platform/video/video_state.h"

namespace batch {

namespace {

using platform::Graphics;
using platform::Video;
using Rectangle = VectorPicture::Rectangle;
using Shape = VectorPicture::Shape;

bool StyleBit(uint16_t style, int64_t step) { return ((style >> (15 - (step & 15))) & 1) != 0; }

// The drawn pixels of count steps from (x, y) in unit steps (dx, dy), the style running on from
// index, as rectangles of consecutive drawn steps.
void AddStyledRun(int x, int y, int dx, int dy, int count, int index, uint16_t style,
                  std::vector<Rectangle>& rectangles) {
  int k = 0;
  while (k < count) {
    if (!StyleBit(style, index + k)) {
      ++k;
      continue;
    }
    const int first = k;
    while (k < count && StyleBit(style, index + k)) ++k;
    const int ax = x + first * dx, bx = x + (k - 1) * dx;
    const int ay = y + first * dy, by = y + (k - 1) * dy;
    rectangles.push_back(Rectangle{std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + 1,
                                   std::abs(by - ay) + 1});
  }
}

VectorPicture::Clip Whole() {
  return VectorPicture::Clip{0, 0, Graphics.width - 1, Graphics.height - 1};
}

bool Empty(const VectorPicture::Clip& clip) {
  return clip.left > clip.right || clip.top > clip.bottom;
}

VectorPicture::Clip Cut(const VectorPicture::Clip& a, const VectorPicture::Clip& b) {
  return VectorPicture::Clip{std::max(a.left, b.left), std::max(a.top, b.top),
                             std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The RGB the screen shows for a colour number now, as cairo's fractions.
std::array<double, 3> Rgb(int colour) {
  const uint32_t rgb = platform::AdapterColour(Video.palette[static_cast<size_t>(colour & 15)],
                                               Video.info.cgaColours);
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

void SetColour(cairo_t* cr, int colour) {
  const auto rgb = Rgb(colour);
  cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

void FillRectangles(cairo_t* cr, const std::vector<Rectangle>& rectangles) {
  for (const Rectangle& r : rectangles) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
}

// Pixels as rectangles: runs of one colour along the rows, one path for each colour. The
// colour of (x, y) is colourAt(x, y), -1 for none.
void FillPixelRuns(cairo_t* cr, int left, int top, int width, int height, const auto& colourAt) {
  std::map<int, std::vector<Rectangle>> runs;
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      const int colour = colourAt(x, y);
      const int first = x;
      while (x < width && colourAt(x, y) == colour) ++x;
      if (colour >= 0) runs[colour].push_back(Rectangle{left + first, top + y, x - first, 1});
    }
  }
  for (const auto& [colour, rectangles] : runs) {
    SetColour(cr, colour);
    FillRectangles(cr, rectangles);
  }
}

// A slanted line of pixels: the stroke through the pixel centres, reaching half a step beyond
// each end so that the end pixels are covered, with the style's drawn steps as dashes.
void StrokeLine(cairo_t* cr, const Shape& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double steps = std::max(std::abs(dx), std::abs(dy));
  const double length = std::hypot(dx, dy);
  const double step = length / steps;  // the stroke's length of one step
  const double ux = dx / length * step / 2, uy = dy / length * step / 2;
  cairo_move_to(cr, s.x1 + 0.5 - ux, s.y1 + 0.5 - uy);
  cairo_line_to(cr, s.x2 + 0.5 + ux, s.y2 + 0.5 + uy);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  if (s.style != 0xFFFF) {
    // Start the dash pattern at a drawn step that follows an undrawn one, so that it alternates
    // drawn and undrawn lengths and ends undrawn.
    int start = 0;
    while (!(StyleBit(s.style, start) && !StyleBit(s.style, start + 15))) ++start;
    std::vector<double> dashes;
    int k = 0;
    while (k < 16) {
      const bool drawn = StyleBit(s.style, start + k);
      int run = 0;
      while (k < 16 && StyleBit(s.style, start + k) == drawn) ++k, ++run;
      dashes.push_back(run * step);
    }
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), ((16 - start) % 16) * step);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  cairo_stroke(cr);
}

// The tile is drawn once as squares and repeated, aligned to the screen; image tiles would be
// smoothed by some viewers.
void FillRegion(cairo_t* cr, const Shape& s) {
  const platform::FillPaint& paint = s.paint;
  const cairo_rectangle_t extents{0, 0, 8, static_cast<double>(paint.rows)};
  cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extents);
  cairo_t* tileCr = cairo_create(tile);
  FillPixelRuns(tileCr, 0, 0, 8, paint.rows, [&paint](int x, int y) {
    return static_cast<int>(paint.colours[static_cast<size_t>(8 * y + x)]);
  });
  cairo_destroy(tileCr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr, pattern);
  FillRectangles(cr, s.rectangles);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
}

void FillPixels(cairo_t* cr, const Shape& s) {
  const Rectangle& b = s.block;
  FillPixelRuns(cr, b.x, b.y, b.width, b.height, [&s, &b](int x, int y) {
    return static_cast<int>(
        s.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)]);
  });
}

// Draws a shape, clipped only where its clip cuts into the page (current: the clip in force).
void DrawShape(cairo_t* cr, const Shape& s, const VectorPicture::Clip& page,
               VectorPicture::Clip& current) {
  const VectorPicture::Clip clip = Cut(s.clip, page);
  if (Empty(clip)) return;
  if (clip.left != current.left || clip.top != current.top || clip.right != current.right ||
      clip.bottom != current.bottom) {
    cairo_reset_clip(cr);
    if (clip.left != page.left || clip.top != page.top || clip.right != page.right ||
        clip.bottom != page.bottom) {
      cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left + 1,
                      clip.bottom - clip.top + 1);
      cairo_clip(cr);
    }
    current = clip;
  }
  switch (s.kind) {
    case VectorPicture::ShapeKind::Rectangles:
      SetColour(cr, s.colour);
      FillRectangles(cr, s.rectangles);
      break;
    case VectorPicture::ShapeKind::Stroke:
      SetColour(cr, s.colour);
      StrokeLine(cr, s);
      break;
    case VectorPicture::ShapeKind::Region: FillRegion(cr, s); break;
    case VectorPicture::ShapeKind::Pixels: FillPixels(cr, s); break;
  }
}

}  // namespace

VectorPicture::VectorPicture(int left, int top, int right, int bottom)
    : area_{left, top, right - left + 1, bottom - top + 1}, screenHeight_(Graphics.height) {
  viewport_ = Clip{Graphics.viewLeft, Graphics.viewTop, Graphics.viewRight, Graphics.viewBottom};
  // The pages as they stand: colour 0 as the background, whatever else is there as pixels.
  for (int page = 0; page < std::min(Video.info.pages, 2); ++page) {
    if (Video.pixels[static_cast<size_t>(page)].empty()) continue;
    AddRectangles(page, 0, {area_}, Whole());
    const Rectangle block = area_;
    std::vector<bool> touched(static_cast<size_t>(block.width) * static_cast<size_t>(block.height));
    const std::vector<uint8_t>& pixels = Video.pixels[static_cast<size_t>(page)];
    for (int y = 0; y < block.height; ++y) {
      for (int x = 0; x < block.width; ++x) {
        touched[static_cast<size_t>(y * block.width + x)] =
            pixels[static_cast<size_t>((block.y + y) * Graphics.width + block.x + x)] != 0;
      }
    }
    if (std::find(touched.begin(), touched.end(), true) != touched.end()) {
      AddPixels(page, block, touched, Whole());
    }
  }
  previous_ = platform::CurrentGraphicsObserver();
  platform::SetGraphicsObserver(this);
}

VectorPicture::~VectorPicture() { platform::SetGraphicsObserver(previous_); }

std::vector<Shape>& VectorPicture::PageShapes(int page) { return pages_[std::clamp(page, 0, 1)]; }

void VectorPicture::AddRectangles(int page, int colour, std::vector<Rectangle> rectangles,
                                  const Clip& clip) {
  if (rectangles.empty() || Empty(clip)) return;
  Shape s;
  s.kind = ShapeKind::Rectangles;
  s.clip = clip;
  s.colour = colour;
  s.rectangles = std::move(rectangles);
  PageShapes(page).push_back(std::move(s));
}

void VectorPicture::AddPixels(int page, Rectangle block, const std::vector<bool>& touched,
                              const Clip& clip) {
  // Only what the output shows is kept.
  const Clip kept =
      Cut(Cut(Clip{block.x, block.y, block.x + block.width - 1, block.y + block.height - 1},
              Clip{area_.x, area_.y, area_.x + area_.width - 1, area_.y + area_.height - 1}),
          clip);
  if (Empty(kept)) return;
  Shape s;
  s.kind = ShapeKind::Pixels;
  s.clip = Whole();
  s.block = Rectangle{kept.left, kept.top, kept.right - kept.left + 1, kept.bottom - kept.top + 1};
  s.pixels.assign(static_cast<size_t>(s.block.width) * static_cast<size_t>(s.block.height), -1);
  const std::vector<uint8_t>& pixels = Video.pixels[static_cast<size_t>(page)];
  bool any = false;
  for (int y = kept.top; y <= kept.bottom; ++y) {
    for (int x = kept.left; x <= kept.right; ++x) {
      if (!touched[static_cast<size_t>((y - block.y) * block.width + (x - block.x))]) continue;
      s.pixels[static_cast<size_t>((y - kept.top) * s.block.width + (x - kept.left))] =
          pixels[static_cast<size_t>(y) * static_cast<size_t>(Graphics.width) +
                 static_cast<size_t>(x)];
      any = true;
    }
  }
  if (any) PageShapes(page).push_back(std::move(s));
}

void VectorPicture::ViewportSet(int left, int top, int right, int bottom) {
  viewport_ = Clip{left, top, right, bottom};
}

void VectorPicture::PixelPut(int x, int y, int colour) {
  AddRectangles(Video.drawingPage, colour, {Rectangle{x, y, 1, 1}}, viewport_);
}

void VectorPicture::LineDrawn(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (style == 0) return;
  const int dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 || dy == 0) {
    // Along a row or a column the pixels are rectangles exactly.
    std::vector<Rectangle> rectangles;
    AddStyledRun(x1, y1, dx > 0 ? 1 : (dx < 0 ? -1 : 0), dy > 0 ? 1 : (dy < 0 ? -1 : 0),
                 std::max(std::abs(dx), std::abs(dy)) + 1, 0, style, rectangles);
    AddRectangles(Video.drawingPage, colour, std::move(rectangles), viewport_);
    return;
  }
  if (Empty(viewport_)) return;
  Shape s;
  s.kind = ShapeKind::Stroke;
  s.clip = viewport_;
  s.colour = colour;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  s.style = style;
  PageShapes(Video.drawingPage).push_back(std::move(s));
}

void VectorPicture::BoxDrawn(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  const int across = right - left, down = bottom - top;
  // One style running on around the box from the top-left corner, as the library traces it.
  std::vector<Rectangle> rectangles;
  AddStyledRun(left, top, 1, 0, across + 1, 0, style, rectangles);
  AddStyledRun(right, top + 1, 0, 1, down, across + 1, style, rectangles);
  AddStyledRun(right - 1, bottom, -1, 0, across, across + 1 + down, style, rectangles);
  AddStyledRun(left, bottom - 1, 0, -1, down - 1, 2 * across + 1 + down, style, rectangles);
  AddRectangles(Video.drawingPage, colour, std::move(rectangles), viewport_);
}

void VectorPicture::BoxFilled(int x1, int y1, int x2, int y2, int colour) {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  AddRectangles(Video.drawingPage, colour,
                {Rectangle{left, top, std::max(x1, x2) - left + 1, std::max(y1, y2) - top + 1}},
                viewport_);
}

void VectorPicture::RegionFilled(const std::vector<platform::FillRun>& runs,
                                 const platform::FillPaint& paint) {
  // Runs of the same columns on rows one below the other make one rectangle.
  std::vector<platform::FillRun> sorted = runs;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (a.left != b.left) return a.left < b.left;
    if (a.right != b.right) return a.right < b.right;
    return a.y < b.y;
  });
  std::vector<Rectangle> rectangles;
  for (size_t i = 0; i < sorted.size();) {
    size_t j = i + 1;
    while (j < sorted.size() && sorted[j].left == sorted[i].left &&
           sorted[j].right == sorted[i].right && sorted[j].y == sorted[j - 1].y + 1) {
      ++j;
    }
    rectangles.push_back(Rectangle{sorted[i].left, sorted[i].y,
                                   sorted[i].right - sorted[i].left + 1, static_cast<int>(j - i)});
    i = j;
  }
  const bool plain = std::all_of(paint.colours.begin(), paint.colours.end(),
                                 [&paint](uint8_t c) { return c == paint.colours.front(); });
  if (plain && !paint.colours.empty()) {
    AddRectangles(Video.drawingPage, paint.colours.front(), std::move(rectangles), Whole());
    return;
  }
  if (rectangles.empty() || paint.rows < 1) return;
  Shape s;
  s.kind = ShapeKind::Region;
  s.clip = Whole();
  s.rectangles = std::move(rectangles);
  s.paint = paint;
  PageShapes(Video.drawingPage).push_back(std::move(s));
}

void VectorPicture::ImagePut(int x, int y, const platform::PlanarImage& image,
                             platform::PutAction action) {
  // Which pixels the action may have changed: all of them when it replaces, else those whose
  // image colour is not the action's identity (0 for exclusive-or and or, all bits for and).
  const int mask = Graphics.colours - 1;
  std::vector<bool> touched(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const int colour = image.PixelColour(column, row) & mask;
      bool changes = true;
      switch (action) {
        case platform::PutAction::Replace:
        case platform::PutAction::Complement: break;
        case platform::PutAction::ExclusiveOr:
        case platform::PutAction::Or: changes = colour != 0; break;
        case platform::PutAction::And: changes = colour != mask; break;
      }
      touched[static_cast<size_t>(row * image.width + column)] = changes;
    }
  }
  AddPixels(Video.drawingPage, Rectangle{x, y, image.width, image.height}, touched, viewport_);
}

void VectorPicture::PixelsWritten(int page, int left, int top, int right, int bottom) {
  const Rectangle block{left, top, right - left + 1, bottom - top + 1};
  AddPixels(
      page, block,
      std::vector<bool>(static_cast<size_t>(block.width) * static_cast<size_t>(block.height), true),
      Whole());
}

bool VectorPicture::Write(const std::string& path, VectorFormat format) const {
  // Pixels of 640 x 350 and 640 x 200 screens are taller than wide: the page gets the monitor's
  // proportions of 4 : 3.
  const double stretch = Graphics.width * 3.0 / 4.0 / screenHeight_;
  const double width = area_.width, height = area_.height * stretch;
  const std::vector<Shape>& shapes = pages_[std::clamp(Video.displayPage, 0, 1)];
  const auto write = [&](int, const std::string& temporary) {
    cairo_surface_t* surface = format == VectorFormat::Svg
                                   ? cairo_svg_surface_create(temporary.c_str(), width, height)
                                   : cairo_pdf_surface_create(temporary.c_str(), width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 1.0, stretch);
    cairo_translate(cr, -area_.x, -area_.y);
    const Clip page{area_.x, area_.y, area_.x + area_.width - 1, area_.y + area_.height - 1};
    Clip current = page;
    for (const Shape& s : shapes) DrawShape(cr, s, page, current);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && finished;
  };
  return platform::ReplaceHostFile(path, write) == platform::Replacement::Done;
}

}  // namespace batch
