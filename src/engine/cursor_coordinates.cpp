#include "engine/cursor_coordinates.h"

#include "engine/coordinate_mapping.h"
#include "engine/engine_state.h"
#include "platform/video/video_services.h"
#include "state/program_state.h"
#include "toolkit/number_fields.h"

namespace engine {

namespace {

constexpr int16_t kReadoutRow = 1;
constexpr int16_t kFieldWidth = 6;
constexpr int16_t kBlankedWidth = 14;

bool ItemShowsCoordinates(int16_t item) {
  return item == 1 || item == 2 || item == 4 || item == 8 || item == 11;
}

void ShowPair(int16_t column, float x, float y) {
  platform::WriteRepeated(kReadoutRow, column, ' ', kBlankedWidth);
  platform::WriteText(kReadoutRow, column, toolkit::FormatReal(x, kFieldWidth));
  platform::WriteText(kReadoutRow, static_cast<int16_t>(column + 8),
                      toolkit::FormatReal(y, kFieldWidth));
}

}  // namespace

void ShowCursorCoordinates(int16_t sx, int16_t sy, int16_t relative) {
  if (Engine.RecordingOn == 0 || !ItemShowsCoordinates(state::Run.MenuItem)) return;
  float wx = 0, wy = 0;
  ScreenToWorld(sx, sy, wx, wy);
  if (relative != 0) {
    ShowPair(53, wx - Engine.ReferenceX, wy - Engine.ReferenceY);
  } else {
    ShowPair(21, wx, wy);
  }
}

}  // namespace engine
