// make_icon: cuts a square out of a picture the batch program drew and scales it to an icon.
//   make_icon IN.png X Y SIZE N OUT.png
// The square of SIZE pixels at (X, Y) becomes an N x N PNG, smoothed, as icon themes want.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Number(const char* text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || parsed < 0 || parsed > 65536) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int x = 0, y = 0, size = 0, icon = 0;
  if (argc != 7 || !Number(argv[2], x) || !Number(argv[3], y) || !Number(argv[4], size) ||
      !Number(argv[5], icon) || size == 0 || icon == 0) {
    std::fprintf(stderr, "usage: make_icon IN.png X Y SIZE N OUT.png\n");
    return 2;
  }
  cairo_surface_t* picture = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "make_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  if (x + size > cairo_image_surface_get_width(picture) ||
      y + size > cairo_image_surface_get_height(picture)) {
    std::fprintf(stderr, "make_icon: the square leaves %s\n", argv[1]);
    return 1;
  }
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon, icon);
  cairo_t* cr = cairo_create(out);
  const double factor = static_cast<double>(icon) / size;
  cairo_scale(cr, factor, factor);
  cairo_set_source_surface(cr, picture, -x, -y);
  // Shrinking by a box filter keeps a thin line as a faint one instead of dropping it.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, size, size);
  cairo_fill(cr);
  cairo_destroy(cr);
  const cairo_status_t written = cairo_surface_write_to_png(out, argv[6]);
  cairo_surface_destroy(out);
  cairo_surface_destroy(picture);
  if (written != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[6]);
    return 1;
  }
  return 0;
}
