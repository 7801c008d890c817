// Copy and move carry the block as a ghost drawn by exclusive-or: drawing it again at the same
// place removes it, so the picture under the ghost needs no saving while the block travels, and
// the last drawing stays as the drop.
#include "tools/area_operations.h"

#include <algorithm>
#include <string>

#include "base/basic_numbers.h"
#include "output/picture_capture.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace tools {

namespace {

using state::Config;
using state::Run;

constexpr int16_t kCopyField = 1;
constexpr int16_t kMoveField = 2;
constexpr int16_t kMagnifierField = 3;
constexpr int16_t kFlipField = 4;
constexpr int16_t kReleased = 0;
constexpr int kMagnifierTitle = 173;
constexpr int16_t kBlockSize = 32;

// The picture buffers at (x, y): the upper one and, for a block of more than 240 rows, the lower
// one 240 rows further down.
void PutBlock(int16_t x, int16_t y, platform::PutAction action) {
  const toolkit::SavedAreaSlot& buffers = output::PictureBuffers();
  platform::PutImage(x, y, buffers.upper, action);
  if (buffers.lower.height > 0) {
    platform::PutImage(x, y + toolkit::kRowsPerBuffer, buffers.lower, action);
  }
}

// Copy (move false) or move the rectangle dragged from (x, y).
void CarryBlock(int16_t& x, int16_t& y, bool move) {
  int16_t x1 = x, y1 = y, x2 = 0, y2 = 0, height = 0, width = 0;
  output::CapturePicture(x1, y1, x2, y2, height, width, output::CaptureKind::DragExact);
  x = x1;
  y = y1;
  toolkit::ShowPointer(x, y);
  int16_t code = 0;
  toolkit::WaitEvent(x, y, 0, code);
  // Esc before the block is picked up leaves the picture as it was.
  if (code == toolkit::kEscCode) {
    toolkit::HidePointer();
    output::ReleasePictureBuffers();
    return;
  }
  toolkit::ClampToArea(x, y);
  // A move starts by removing a "ghost" at the source, which clears it to colour 0; a copy leaves
  // the source alone on the first pass.
  bool ghostDrawn = move;
  int16_t lastX = x1, lastY = y1;
  for (;;) {
    toolkit::HidePointer();
    if (ghostDrawn) PutBlock(lastX, lastY, platform::PutAction::ExclusiveOr);
    x = std::min<int16_t>(x, static_cast<int16_t>(Config.AreaRight - width + 1));
    y = std::min<int16_t>(y, static_cast<int16_t>(Config.AreaBottom - height + 1));
    PutBlock(x, y, platform::PutAction::ExclusiveOr);
    ghostDrawn = true;
    lastX = x;
    lastY = y;
    toolkit::ShowPointer(x, y);
    // Enter drops the block as a release does: the keypad has no button to let go.
    do {
      toolkit::WaitEvent(x, y, 1, code);
    } while (x == lastX && y == lastY && code > kReleased && code != toolkit::kEnterCode);
    if (code == kReleased || code == toolkit::kEnterCode) break;
  }
  toolkit::HidePointer();
  output::ReleasePictureBuffers();
}

void TurnUpsideDown(int16_t& x, int16_t& y) {
  int16_t x1 = x, y1 = y, x2 = 0, y2 = 0, height = 0, width = 0;
  output::CapturePicture(x1, y1, x2, y2, height, width, output::CaptureKind::DragWidened);
  x = x1;
  y = y1;
  FlipArea(height, width);
  toolkit::HidePointer();
  PutBlock(x1, y1, platform::PutAction::Replace);
  output::ReleasePictureBuffers();
}

// Plane row i of the picture buffers, counted through the upper buffer on into the lower one.
uint8_t* PlaneRow(toolkit::SavedAreaSlot& buffers, int i) {
  const int planes = buffers.upper.planes;
  const int upperRows = buffers.upper.height * planes;
  if (i < upperRows) return buffers.upper.PlaneRow(i / planes, i % planes);
  i -= upperRows;
  return buffers.lower.PlaneRow(i / planes, i % planes);
}

// The magnifier's grid: 32 x 32 cells of CellWidth by INT(0.4 CellHeight) pixels.
struct Grid {
  int16_t left, top, cellWidth, cellHeight;

  int16_t Right() const { return static_cast<int16_t>(left + kBlockSize * cellWidth); }
  int16_t Bottom() const { return static_cast<int16_t>(top + kBlockSize * cellHeight); }
  bool Inside(int16_t x, int16_t y) const {
    return left <= x && x < Right() && top <= y && y < Bottom();
  }
  void FillCell(int c, int r, int colour) const {
    const int x = left + c * cellWidth, y = top + r * cellHeight;
    platform::FillBox(x, y, x + cellWidth - 1, y + cellHeight - 1, colour);
  }
};

Grid MagnifierGrid() {
  return {static_cast<int16_t>(24 * Config.CellWidth), static_cast<int16_t>(7 * Config.CellHeight),
          Config.CellWidth, static_cast<int16_t>(base::Int(0.4 * Config.CellHeight))};
}

// The block's corner on one axis: the 32 pixels from v - 16, moved inside low..high.
int16_t BlockStart(int16_t v, int16_t low, int16_t high) {
  int16_t start = static_cast<int16_t>(v - kBlockSize / 2);
  if (start < low) start = low;
  if (start + kBlockSize - 1 > high) start = static_cast<int16_t>(high - kBlockSize + 1);
  return start;
}

void DrawGrid(const Grid& grid, const platform::PlanarImage& block) {
  platform::DrawBox(grid.left - 4, grid.top - 3, grid.Right() + 4, grid.Bottom() + 3,
                    Config.MaxColour);
  for (int r = 0; r < kBlockSize; ++r) {
    for (int c = 0; c < kBlockSize; ++c) grid.FillCell(c, r, block.PixelColour(c, r));
  }
}

// One stroke over the grid from (x, y), with the mouse at its plain speed so that every cell
// under the pointer's path is reached. The first cell decides: a coloured pixel makes the stroke
// erase to BackColour, a pixel of colour 0 makes it paint in CurrentColour.
void PaintStroke(const Grid& grid, platform::PlanarImage& block, int16_t& x, int16_t& y) {
  const int16_t savedSpeed = Config.MouseSpeed;
  Config.MouseSpeed = 1;
  int paint = -1;
  int lastColumn = -1, lastRow = -1;
  while (grid.Inside(x, y)) {
    const int c = (x - grid.left) / grid.cellWidth;
    const int r = (y - grid.top) / grid.cellHeight;
    if (c != lastColumn || r != lastRow) {
      if (paint < 0) paint = block.PixelColour(c, r) > 0 ? Config.BackColour : Config.CurrentColour;
      block.SetPixelColour(c, r, paint);
      toolkit::HidePointer();
      grid.FillCell(c, r, paint);
      toolkit::ShowPointer(x, y);
      lastColumn = c;
      lastRow = r;
    }
    int16_t code = 0;
    toolkit::WaitEvent(x, y, 1, code);
    // A command key ends the stroke too: the keypad has no button to let go.
    if (code == kReleased || code >= toolkit::kEnterCode) break;
  }
  Config.MouseSpeed = savedSpeed;
}

}  // namespace

void AreaTool(int16_t& x, int16_t& y) {
  switch (Run.OptionField) {
    case kCopyField: CarryBlock(x, y, false); break;
    case kMoveField: CarryBlock(x, y, true); break;
    case kMagnifierField: MagnifierEditor(x, y); break;
    case kFlipField: TurnUpsideDown(x, y); break;
    default: break;
  }
}

void FlipArea(int16_t height, int16_t width) {
  toolkit::SavedAreaSlot& buffers = output::PictureBuffers();
  if (!buffers.upper.Whole()) return;
  // The buffers were sized by the capture; a larger rectangle than they hold is cut to them.
  int rows = std::min<int>(
      height, buffers.upper.height + (buffers.lower.Whole() ? buffers.lower.height : 0));
  const int words = std::min((width + 15) / 16, buffers.upper.WordsPerPlaneRow());
  const int planes = buffers.upper.planes;
  const auto bytes = static_cast<size_t>(2 * words);
  // Pixel rows change places with their planes in order: reversing the plane rows as one run
  // would also reverse the planes of every row and change the colours (1 would become 8).
  for (int row = 0; row < rows / 2; ++row) {
    const int mirror = rows - 1 - row;
    for (int plane = 0; plane < planes; ++plane) {
      std::swap_ranges(PlaneRow(buffers, row * planes + plane),
                       PlaneRow(buffers, row * planes + plane) + bytes,
                       PlaneRow(buffers, mirror * planes + plane));
    }
  }
}

void MagnifierEditor(int16_t& x, int16_t& y) {
  const int16_t left =
      BlockStart(static_cast<int16_t>(x / 16 * 16), Config.AreaLeft, Config.AreaRight);
  const int16_t top = BlockStart(y, Config.AreaTop, Config.AreaBottom);
  toolkit::HidePointer();
  platform::PlanarImage block;
  platform::GetImage(left, top, left + kBlockSize - 1, top + kBlockSize - 1, block);

  int16_t answerX = 0, answerY = 0;
  toolkit::OpenWindow(22, 4, 57, 21, answerX, answerY);
  const std::string& title = state::DialogueText(kMagnifierTitle);
  platform::WriteText(5, toolkit::CentredColumn(title), title);
  const Grid grid = MagnifierGrid();
  DrawGrid(grid, block);

  x = answerX;
  y = answerY;
  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk) {
      x = static_cast<int16_t>(left + kBlockSize / 2);
      y = static_cast<int16_t>(top + kBlockSize / 2);
      toolkit::HidePointer();
      platform::PutImage(left, top, block, platform::PutAction::Replace);
      return;
    }
    if (answer == toolkit::kAnswerCancel) return;
    // Other command keys do nothing here; only a click in the body starts a stroke.
    if (answer == toolkit::kBodyClick) PaintStroke(grid, block, x, y);
  }
}

}  // namespace tools
