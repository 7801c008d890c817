// The side panels draw their markers by exclusive-or (the panel marker) or by inverting a cell
// (the brush), so moving a marker needs nothing saved: the old place is drawn once more.
#include "tools/side_panels.h"

#include <algorithm>

#include "base/basic_numbers.h"
#include "engine/command_recorder.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "tools/drawing_tools.h"

namespace tools {

PanelChoices Choices;
bool (*IsDrawingItemHook)(int16_t) = nullptr;

void ResetChoices() { Choices = PanelChoices{}; }

namespace {

using state::Config;

constexpr size_t kMarkerImage = 7;  // the pointer image built from glyph 7
constexpr int16_t kSnapshotSlot = 2;

float Slot() { return static_cast<float>(Config.PanelSlot); }
int Cw() { return Config.CellWidth; }
int Half() { return base::Cint(Cw() / 2.0); }

bool TwoColourScreen() { return Config.GraphicsMode == 6 || Config.GraphicsMode == 17; }

void ToggleMarker(int x, int y) {
  platform::PutImage(x, y, toolkit::Pointer.Images[kMarkerImage], platform::PutAction::ExclusiveOr);
}

void ToggleWidthMarker(int16_t width) {
  const float top = static_cast<float>(Config.AreaTop) + 4.0f +
                    static_cast<float>(width - 1) * 0.75f * Slot() / 2.0f;
  ToggleMarker(6 * Cw() + 2, base::Cint(top));
}

void ToggleStyleMarker(int16_t style) {
  const float top =
      static_cast<float>(Config.AreaTop) + 4.0f + static_cast<float>(style - 1) * 0.8f * Slot();
  ToggleMarker(Config.AreaRight + 7, base::Cint(top));
}

void TogglePatternMarker(int16_t pattern) {
  ToggleMarker(Config.AreaRight + 7, (9 + pattern) * Config.PanelSlot - 12);
}

struct CellBounds {
  int left, top, right, bottom;
};

CellBounds BrushCell(int16_t brush) {
  const int slot = Config.PanelSlot;
  if (brush <= 10) return {Half(), (brush + 4) * slot, 4 * Cw(), (brush + 5) * slot};
  return {4 * Cw(), (brush - 6) * slot, base::Cint(7.5 * Cw()), (brush - 5) * slot};
}

void InvertBrushCell(int16_t brush) {
  const CellBounds cell = BrushCell(brush);
  platform::PlanarImage image;
  toolkit::HidePointer();
  platform::GetImage(cell.left, cell.top, cell.right, cell.bottom, image);
  platform::PutImage(cell.left, cell.top, image, platform::PutAction::Complement);
}

// The drawing area complemented, its picture from before kept in the undo snapshot's buffers.
void InvertDrawingArea() {
  toolkit::HidePointer();
  toolkit::SaveArea(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom,
                    kSnapshotSlot);
  const toolkit::SavedAreaSlot& buffers = toolkit::Screen.Slots[kSnapshotSlot];
  platform::PutImage(Config.AreaLeft, Config.AreaTop, buffers.upper,
                     platform::PutAction::Complement);
  if (buffers.lower.height > 0) {
    platform::PutImage(Config.AreaLeft, Config.AreaTop + toolkit::kRowsPerBuffer, buffers.lower,
                       platform::PutAction::Complement);
  }
  // Only a drawing item's undo brings the old picture back; elsewhere the buffers are not needed.
  if (IsDrawingItemHook == nullptr || !IsDrawingItemHook(state::Run.MenuItem)) {
    toolkit::ReleaseArea(kSnapshotSlot);
  }
}

void ChooseColour(int16_t x, int16_t y) {
  int16_t colour = Config.MaxColour;
  for (int16_t k = 1; k <= 8; ++k) {
    if (y < (16 + k) * Config.PanelSlot) {
      colour = static_cast<int16_t>(k - 1);
      break;
    }
  }
  if (x > 4 * Cw()) colour = static_cast<int16_t>(colour + 8);
  colour = std::min(colour, Config.MaxColour);

  toolkit::HidePointer();
  Config.CurrentColour = colour;
  platform::FillBox(Cw() / 2 + 1, 15 * Config.PanelSlot + 1, static_cast<int>(7.5 * Cw()) - 1,
                    16 * Config.PanelSlot - 1, colour);
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  engine::RecordCommand(engine::kRecordColour, colour, 0, 0, 0, 0, 0, "");
}

// --- The artwork -----------------------------------------------------------------------------

void DrawWidthSamples() {
  const int v = base::Cint(Config.CellHeight * Config.TextRows / 50.0);
  int bottom = Config.AreaTop + v - 2;
  for (int i = 1; i <= 4; ++i) {
    platform::FillBox(Half(), bottom - 2 * (i - 1), 5 * Cw() + Half(), bottom,
                      Config.MessageColour);
    bottom = base::Cint(static_cast<float>(bottom) + 0.85f * Slot());
  }
}

void DrawGrid() {
  const int slot = Config.PanelSlot;
  const int left = Half();
  const int right = 7 * Cw() + Half();
  const int colour = Config.ShadeColour1;
  platform::DrawBox(left, 5 * slot, right, 24 * slot, colour);
  for (int row = 6; row <= 23; ++row)
    platform::DrawLine(left, row * slot, right, row * slot, colour);
  platform::DrawLine(4 * Cw(), 5 * slot, 4 * Cw(), 15 * slot, colour);
  platform::DrawLine(4 * Cw(), 16 * slot, 4 * Cw(), 24 * slot, colour);
}

// A short stroke of the brush's pen inside its cell, the pen scaled down to fit the slot.
void DrawBrushSample(int16_t brush) {
  const CellBounds cell = BrushCell(brush);
  const BrushPen pen = PenOfBrush(brush);
  const int colour = Config.MessageColour;
  const int size = std::max(1, std::min<int>(pen.Size, pen.Size * (Config.PanelSlot - 3) / 12));
  const int middleX = (cell.left + cell.right) / 2;
  const int middleY = (cell.top + cell.bottom) / 2;
  switch (pen.kind) {
    case BrushPen::Line:
      platform::DrawLine(cell.left + 4, cell.bottom - 2, cell.right - 4, cell.top + 2, colour);
      return;
    case BrushPen::Square: {
      const int x = middleX - size / 2;
      const int y = middleY - size / 2;
      platform::FillBox(x, y, x + size, y + size, colour);
      return;
    }
    case BrushPen::Strokes: break;
  }
  if (pen.StepY == 0) {
    // A horizontal pen moved down shows its width.
    const int x = middleX - (size - 1) / 2;
    for (int l = 0; l < size; ++l) {
      platform::DrawLine(x + l, cell.top + 2, x + l, cell.bottom - 2, colour);
    }
    return;
  }
  const int y = middleY - (size - 1) / 2;
  const int startX = cell.left + 4 + (pen.StepX < 0 ? size - 1 : 0);
  const int endX = cell.right - 4 - (pen.StepX > 0 ? size - 1 : 0);
  for (int l = 0; l < size; ++l) {
    platform::DrawLine(startX + l * pen.StepX, y + l, endX + l * pen.StepX, y + l, colour);
  }
}

void FillColourSwatches() {
  const int slot = Config.PanelSlot;
  const int border = Config.ShadeColour1;
  const int16_t last = TwoColourScreen() ? int16_t{1} : int16_t{15};
  for (int16_t k = 1; k <= last; ++k) {
    const bool left = k <= 7;
    const int x = left ? 2 * Cw() : 6 * Cw();
    const double row = left ? 16.5 + k : 16.5 + k - 8;
    platform::FloodFill(x, static_cast<int>(base::Int(row * slot)), k, border);
  }
}

void DrawStyleSamples() {
  const int v = base::Cint(Config.CellHeight * Config.TextRows / 50.0);
  int y = Config.AreaTop + v + 2;
  for (size_t s = 1; s <= 8; ++s) {
    platform::DrawLine(74 * Cw() + Half(), y, 79 * Cw() + Half(), y, Config.MessageColour,
                       engine::Tables.LineStyles[s]);
    y = base::Cint(static_cast<float>(y) + 0.8f * Slot());
  }
}

// --- Points inside a choice's region, for showing the current choices ------------------------

void ShowWidth(int16_t width) {
  const int k = std::clamp((width + 1) / 2, 1, 4);
  const float y =
      static_cast<float>(Config.AreaTop) + 0.75f * (static_cast<float>(k) - 0.5f) * Slot();
  LeftPanelClick(static_cast<int16_t>(2 * Cw()), static_cast<int16_t>(base::Int(y)));
}

void ShowBrush(int16_t brush) {
  const bool right = brush > 10;
  const int row = right ? brush - 10 : brush;
  const int y = (row + 4) * Config.PanelSlot + Config.PanelSlot / 2;
  LeftPanelClick(static_cast<int16_t>((right ? 6 : 2) * Cw()), static_cast<int16_t>(y));
}

void ShowColour(int16_t colour) {
  const bool right = colour > 7;
  const int n = right ? colour - 8 : colour;
  const double y = base::Int((16.5 + n) * Config.PanelSlot);
  LeftPanelClick(static_cast<int16_t>((right ? 6 : 2) * Cw()), static_cast<int16_t>(y));
}

void ShowStyle(int16_t style) {
  const float y = static_cast<float>(Config.AreaTop) + base::Fix(Slot() / 2.0f) +
                  0.8f * (static_cast<float>(style) - 0.5f) * Slot();
  RightPanelClick(static_cast<int16_t>(Config.AreaRight + 8), static_cast<int16_t>(base::Int(y)));
}

void ShowPattern(int16_t pattern) {
  const int y = (8 + pattern) * Config.PanelSlot + Config.PanelSlot / 2;
  RightPanelClick(static_cast<int16_t>(77 * Cw()), static_cast<int16_t>(y));
}

}  // namespace

void LeftPanelClick(int16_t x, int16_t y) {
  const int slot = Config.PanelSlot;
  if (y < 5 * slot) {
    int16_t width = 7;
    for (int16_t k = 1; k <= 4; ++k) {
      if (static_cast<float>(y) <
          static_cast<float>(Config.AreaTop) + 0.75f * static_cast<float>(k) * Slot()) {
        width = static_cast<int16_t>(2 * k - 1);
        break;
      }
    }
    toolkit::HidePointer();
    if (Choices.LineWidth != 0) ToggleWidthMarker(Choices.LineWidth);
    Choices.LineWidth = width;
    ToggleWidthMarker(width);
  } else if (y < 15 * slot) {
    int16_t brush = 1;
    for (int16_t k = 1; k <= 10; ++k) {
      if (y < (k + 5) * slot) {
        brush = k;
        break;
      }
    }
    if (x > 4 * Cw()) brush = static_cast<int16_t>(brush + 10);
    if (Choices.BrushChoice > 0) InvertBrushCell(Choices.BrushChoice);
    Choices.BrushChoice = brush;
    InvertBrushCell(brush);
  } else if (y < 16 * slot) {
    InvertDrawingArea();
  } else {
    ChooseColour(x, y);
  }
}

void RightPanelClick([[maybe_unused]] int16_t x, int16_t y) {
  toolkit::HidePointer();
  const int slot = Config.PanelSlot;
  if (y < 9 * slot) {
    int16_t style = 8;
    const float first = static_cast<float>(Config.AreaTop) + base::Fix(Slot() / 2.0f);
    for (int16_t k = 1; k <= 8; ++k) {
      if (static_cast<float>(y) < first + 0.8f * static_cast<float>(k) * Slot()) {
        style = k;
        break;
      }
    }
    if (Choices.LineStyleChoice != 0) ToggleStyleMarker(Choices.LineStyleChoice);
    Choices.LineStyleChoice = style;
    ToggleStyleMarker(style);
  } else {
    int16_t pattern = 1;
    for (int16_t k = 1; k <= 16; ++k) {
      if (y < (9 + k) * slot) {
        pattern = k;
        break;
      }
    }
    if (Choices.CurrentPattern != 0) TogglePatternMarker(Choices.CurrentPattern);
    Choices.CurrentPattern = pattern;
    TogglePatternMarker(pattern);
  }
}

void RedrawPatternColumn() {
  const int slot = Config.PanelSlot;
  const int left = 74 * Cw() + Half();
  const int right = 79 * Cw() + Half();
  const int border = Config.ShadeColour1;
  toolkit::HidePointer();
  platform::FillBox(left, 9 * slot, 80 * Cw() - 2, Config.CellHeight * Config.TextRows - 2,
                    Config.BackColour);
  for (int k = 1; k <= 16; ++k)
    platform::DrawBox(left, (8 + k) * slot, right, (9 + k) * slot, border);
  const int16_t fillMode = engine::Engine.FillMode;
  for (size_t k = 1; k <= 16; ++k) {
    const int x = 77 * Cw();
    const int y = static_cast<int>(base::Int(9.5 * slot)) + static_cast<int>(k - 1) * slot;
    if (fillMode == 2) {
      if (k <= 2 || !TwoColourScreen()) platform::FloodFill(x, y, static_cast<int>(k) - 1, border);
    } else {
      const auto& tiles = fillMode == 3 ? engine::Tables.GreyTiles : engine::Tables.HatchTiles;
      platform::FloodFillTile(x, y, engine::ScreenTile(tiles[k]), border);
    }
  }
}

void DrawSidePanels() {
  toolkit::HidePointer();
  DrawWidthSamples();
  DrawGrid();
  for (int16_t brush = 1; brush <= 20; ++brush) DrawBrushSample(brush);
  FillColourSwatches();
  DrawStyleSamples();
  RedrawPatternColumn();

  // Each choice is shown by its own handler, from 0 so that no old marker is removed.
  const PanelChoices shown = Choices;
  Choices.LineWidth = 0;
  ShowWidth(shown.LineWidth);
  Choices.BrushChoice = 0;
  ShowBrush(std::clamp<int16_t>(shown.BrushChoice, 1, 20));
  ShowColour(std::clamp<int16_t>(Config.CurrentColour, 0, Config.MaxColour));
  Choices.LineStyleChoice = 0;
  ShowStyle(std::clamp<int16_t>(shown.LineStyleChoice, 1, 8));
  Choices.CurrentPattern = 0;
  ShowPattern(std::clamp<int16_t>(shown.CurrentPattern, 1, 16));
}

}  // namespace tools
