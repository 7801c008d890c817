// The tools draw with the viewport cut to the drawing area, so that nothing a tool draws reaches
// the panels or the menu; the whole screen is the viewport again when a tool returns.
#include "tools/drawing_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/basic_numbers.h"
#include "engine/screen_drawing.h"
#include "platform/video/graphics.h"
#include "state/program_state.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"
#include "tools/side_panels.h"

namespace tools {

namespace {

using state::Config;

constexpr int16_t kReleased = 0;
constexpr int16_t kEraserItemLabel = 5;  // the eraser's own item of the menu bar

void LimitToArea() {
  platform::SetViewport(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom);
}

// The code of a held button: the stroke goes on while it stays.
bool ButtonHeld(int16_t code) { return code >= 1 && code <= toolkit::kLastButtonCode; }

bool StrokeEnds(int16_t code) { return code == kReleased || code == toolkit::kEnterCode; }

// Waits while the pointer stays where it is and the button stays down.
void WaitForMove(int16_t& x, int16_t& y, int16_t& code) {
  const int16_t startX = x, startY = y;
  do {
    toolkit::WaitEvent(x, y, 1, code);
  } while (x == startX && y == startY && ButtonHeld(code));
}

void DrawBrushStep(const BrushPen& pen, int16_t fromX, int16_t fromY, int16_t x, int16_t y) {
  const int16_t colour = Config.CurrentColour;
  switch (pen.kind) {
    case BrushPen::Line:
      engine::DrawRectangle(fromX, fromY, x, y, engine::kRectangleLine, 1, colour);
      return;
    case BrushPen::Square: platform::FillBox(x, y, x + pen.Size, y + pen.Size, colour); return;
    case BrushPen::Strokes:
      for (int l = 0; l < pen.Size; ++l) {
        const int ox = l * pen.StepX, oy = l * pen.StepY;
        platform::DrawLine(fromX + ox, fromY + oy, x + ox, y + oy, colour);
      }
      return;
  }
}

}  // namespace

BrushPen PenOfBrush(int16_t brush) {
  if (brush < 1 || brush > 20) brush = 1;
  if (brush == 20) return {BrushPen::Line, 0, 0, 0};
  const bool firstColumn = brush <= 10;
  const bool odd = brush % 2 == 1;
  const int16_t size = firstColumn ? (odd ? 12 : 6) : (odd ? 9 : 3);
  // Pairs of brushes share a pen: vertical, horizontal, rising, falling, square.
  switch ((firstColumn ? brush - 1 : brush - 11) / 2) {
    case 0: return {BrushPen::Strokes, size, 0, 1};
    case 1: return {BrushPen::Strokes, size, 1, 0};
    case 2: return {BrushPen::Strokes, size, -1, 1};
    case 3: return {BrushPen::Strokes, size, 1, 1};
    default: return {BrushPen::Square, size, 0, 0};
  }
}

void RectangleTool(int16_t& x, int16_t& y) {
  int16_t x1 = x, y1 = y, x2 = 0, y2 = 0;
  toolkit::DragRectangle(x1, y1, x2, y2);
  // The pointer goes to the corner where the drag ended, the one opposite the start.
  x = x == x1 ? x2 : x1;
  y = y == y1 ? y2 : y1;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);

  toolkit::HidePointer();
  LimitToArea();
  const int16_t colour = Config.CurrentColour;
  const int16_t style = Choices.LineStyleChoice;
  if (Choices.BoxFillChoice == 2) {
    engine::DrawRectangle(x1, y1, x2, y2, engine::kRectangleFilled, 1, colour);
  } else if (Choices.LineWidth == 1) {
    engine::DrawRectangle(x1, y1, x2, y2, engine::kRectangleOutline, style, colour);
  } else {
    for (int16_t i = 0; i < Choices.LineWidth; ++i) {
      engine::DrawRectangle(static_cast<int16_t>(x1 + i), static_cast<int16_t>(y1 + i),
                            static_cast<int16_t>(x2 - i), static_cast<int16_t>(y2 - i),
                            engine::kRectangleOutline, style, colour);
    }
  }
  platform::ResetViewport();
}

void BrushTool(int16_t& x, int16_t& y) {
  const BrushPen pen = PenOfBrush(Choices.BrushChoice);
  int16_t previousX = x, previousY = y;
  // A stroke follows the hand exactly: no speed-up of large moves.
  const int16_t keptSpeed = Config.MouseSpeed;
  Config.MouseSpeed = 1;
  for (;;) {
    int16_t code = 0;
    WaitForMove(x, y, code);
    if (x != previousX || y != previousY) {
      toolkit::HidePointer();
      LimitToArea();
      DrawBrushStep(pen, previousX, previousY, x, y);
      previousX = x;
      previousY = y;
      platform::ResetViewport();
      toolkit::ShowPointer(x, y);
    }
    // Command keys do not end a stroke.
    if (StrokeEnds(code)) break;
  }
  Config.MouseSpeed = keptSpeed;
}

void EllipseTool(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, int16_t& x3, int16_t& y3) {
  toolkit::HidePointer();
  LimitToArea();
  int16_t rx = 0, ry = 0;
  if ((x2 == x1 && y2 == y1) || (x3 == x2 && y3 == y2)) {
    // A circle through the third point; DrawEllipse corrects it for the pixel shape.
    const float dx = static_cast<float>(x1 - x3);
    const float dy = static_cast<float>(y1 - y3) / Config.AspectRatio;
    rx = base::Cint(base::Fix(std::sqrt(dx * dx + dy * dy)));
  } else {
    rx = static_cast<int16_t>(std::max(std::abs(x3 - x1), std::abs(x2 - x1)));
    ry = static_cast<int16_t>(std::max(std::abs(y3 - y1), std::abs(y2 - y1)));
  }
  int16_t a = rx, b = ry;
  for (int16_t t = 1; t <= Choices.LineWidth; ++t) {
    engine::DrawEllipse(x1, y1, a, b, Config.CurrentColour);
    if (a > 0) --a;
    if (ry > 0 && b > 0) --b;
  }
  platform::ResetViewport();
}

void EraserTool(int16_t& x, int16_t& y) {
  const int width = 4 * Config.CellWidth;
  const int height = Config.CellHeight;
  platform::PlanarImage kept = platform::PlanarImage::Blank(width, height, Config.PlaneCount);
  const int itemWidth = 5 * Config.CellWidth;
  if (y < Config.CellHeight && (kEraserItemLabel - 1) * itemWidth < x &&
      x < kEraserItemLabel * itemWidth) {
    toolkit::HidePointer();
    platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom,
                      Config.BackColour);
    y = Config.AreaTop;
    return;
  }
  toolkit::ClampToArea(x, y);
  const int16_t keptSpeed = Config.MouseSpeed;
  Config.MouseSpeed = 1;
  for (;;) {
    const int left = x, top = y;
    const int right = std::min<int>(x + width - 1, Config.AreaRight);
    const int bottom = std::min<int>(y + height - 1, Config.AreaBottom);
    toolkit::HidePointer();
    platform::GetImage(left, top, right, bottom, kept);
    platform::DrawBox(left, top, right, bottom, Config.CurrentColour);
    toolkit::ShowPointer(x, y);

    int16_t code = 0;
    WaitForMove(x, y, code);
    toolkit::HidePointer();
    platform::FillBox(left, top, right, bottom, Config.BackColour);
    if (StrokeEnds(code)) {
      // The box's last place is not erased.
      platform::PutImage(left, top, kept, platform::PutAction::Replace);
      Config.MouseSpeed = keptSpeed;
      return;
    }
  }
}

void LineTool(int16_t& x, int16_t& y) {
  int16_t x1 = x, y1 = y, x2 = 0, y2 = 0;
  toolkit::DragRectangle(x1, y1, x2, y2);
  // The corners come back ordered; the pointer still holds the start, which decides the ends.
  if (x == x2) std::swap(x1, x2);
  if (y == y2) std::swap(y1, y2);
  x = x2;
  y = y2;

  toolkit::HidePointer();
  LimitToArea();
  const int16_t colour = Config.CurrentColour;
  const int16_t style = Choices.LineStyleChoice;
  if (Choices.LineWidth == 1) {
    engine::DrawRectangle(x1, y1, x2, y2, engine::kRectangleLine, style, colour);
  } else {
    const int16_t slope = x2 == x1 ? int16_t{10}
                                   : base::Cint(static_cast<float>(std::abs(y2 - y1)) /
                                                static_cast<float>(std::abs(x2 - x1)));
    // Thickened across the line: vertically when it is flat, horizontally when it is steep.
    int16_t ox = 1, oy = 1;
    if (slope < 0.41) {
      ox = 0;
    } else if (slope >= 2.42) {
      oy = 0;
    }
    const int16_t n = static_cast<int16_t>(Choices.LineWidth / 2);
    auto line = [&](int ax, int ay, int bx, int by) {
      engine::DrawRectangle(static_cast<int16_t>(ax), static_cast<int16_t>(ay),
                            static_cast<int16_t>(bx), static_cast<int16_t>(by),
                            engine::kRectangleLine, style, colour);
    };
    for (int16_t o = 0; o <= n; ++o) {
      const int a = o * ox, b = o * oy;
      line(x1 + a, y1, x2 + a, y2);
      line(x1 - a, y1, x2 - a, y2);
      line(x1, y1 + b, x2, y2 + b);
      line(x1, y1 - b, x2, y2 - b);
    }
  }
  platform::ResetViewport();
}

}  // namespace tools
