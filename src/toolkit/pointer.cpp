#include "toolkit/pointer.h"

#include "state/program_state.h"

namespace toolkit {

PointerState Pointer;
bool (*DefaultGlyphPixelHook)(int, int, int) = nullptr;

void ResetPointer() { Pointer = PointerState{}; }

namespace {

using state::Config;

// The glyph of each shape 1..8 and the offset of its image from the pointer.
struct ShapeEntry {
  int16_t glyph;
  int16_t dx;
  int16_t dy;
};
constexpr ShapeEntry kShapes[9] = {{0, 0, 0},   {1, 0, 0}, {2, -15, 0}, {3, 0, -15}, {4, -15, -15},
                                   {5, -7, -7}, {6, 0, 0}, {8, -7, -7}, {9, -8, -15}};

int16_t ValidShape(int16_t shape) { return shape >= 1 && shape <= 8 ? shape : 1; }

}  // namespace

void BuildPointerImages() {
  const int planes = Config.PlaneCount > 0 ? Config.PlaneCount : 1;
  const int all = (1 << planes) - 1;
  for (int glyph = 1; glyph <= 9; ++glyph) {
    const int rows = glyph == 6 ? Config.CellHeight : glyph == 7 ? 12 : 16;
    platform::PlanarImage image = platform::PlanarImage::Blank(16, rows, planes);
    for (int row = 0; row < rows && row < 16; ++row) {
      for (int column = 0; column < 16; ++column) {
        if (DefaultGlyphPixelHook != nullptr && DefaultGlyphPixelHook(glyph, row, column)) {
          image.SetPixelColour(column, row, all);
        }
      }
    }
    Pointer.Images[static_cast<size_t>(glyph)] = image;
  }
}

const platform::PlanarImage& ShapeImage(int16_t shape) {
  return Pointer.Images[static_cast<size_t>(kShapes[ValidShape(shape)].glyph)];
}

void ShapeCorner(int16_t shape, int16_t x, int16_t y, int16_t& left, int16_t& top) {
  const ShapeEntry& entry = kShapes[ValidShape(shape)];
  left = static_cast<int16_t>(x + entry.dx);
  top = static_cast<int16_t>(y + entry.dy);
}

void ShowPointer(int16_t x, int16_t y) {
  int16_t shape = 0;
  if (Config.AreaLeft <= x && x <= Config.AreaRight && Config.AreaTop <= y &&
      y < Config.AreaBottom - 15) {
    shape = state::Run.AreaCursorShape;
  } else {
    shape = y > Config.AreaBottom - 16 ? 3 : 1;
    if (x > Config.AreaRight) ++shape;
  }
  HidePointer();
  shape = ValidShape(shape);
  ShapeCorner(shape, x, y, Pointer.DrawnX, Pointer.DrawnY);
  platform::PutImage(Pointer.DrawnX, Pointer.DrawnY, ShapeImage(shape),
                     platform::PutAction::ExclusiveOr);
  Pointer.ShapeDrawn = shape;
}

void HidePointer() {
  if (Pointer.ShapeDrawn == 0) return;
  platform::PutImage(Pointer.DrawnX, Pointer.DrawnY, ShapeImage(Pointer.ShapeDrawn),
                     platform::PutAction::ExclusiveOr);
  Pointer.ShapeDrawn = 0;
}

void ShowBusyPointer() {
  if (state::Run.CurrentMode == Config.TextMode) return;  // no pointer on the text screen
  const int16_t kept = state::Run.AreaCursorShape;
  state::Run.AreaCursorShape = 7;
  ShowPointer(static_cast<int16_t>(40 * Config.CellWidth),
              static_cast<int16_t>(13 * Config.CellHeight));
  state::Run.AreaCursorShape = kept;
}

}  // namespace toolkit
