// A fresh machine and engine: the drawing tables built, the keywords and message texts filled in
// and the default window of the drawing area set.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/coordinate_mapping.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "platform/video/graphics.h"
#include "state/text_tables.h"
#include "support/program_fixture.h"

namespace engine_test {

// The keywords of dialogue texts 210..233, as the English installation has them.
inline const std::array<const char*, 24> kKeywords = {
    "ARC",  "FILLBOX",  "INCLUDE", "ELLIPSE", "CLEAR", "COLOR",  "WINDOW",   "PAINT",
    "FONT", "TEXTSIZE", "GOTO",    "CHART",   "LINE",  "LINETO", "PAUSE",    "PIE",
    "TEXT", "WAITKEY",  "BOX",     "ROTATE",  "SCALE", "STOP",   "FILLMODE", "SLIDESHOW"};

class EngineFixture : public testing_support::ProgramFixture {
 protected:
  void StartEngine(int16_t mode, const std::string& script = "") {
    Start(mode, script);
    engine::ResetEngine();
    engine::BuildDrawingTables();
    for (size_t i = 0; i < kKeywords.size(); ++i) {
      state::Texts.DialogueText[210 + i] = kKeywords[i];
    }
    state::Texts.DialogueText[94] = "Error in line";
    for (int n = 1; n <= 64; ++n) state::Texts.ErrorText[n] = "MESSAGE " + std::to_string(n);
    SetWindow(0, 0, static_cast<float>(state::Config.AreaRight - state::Config.AreaLeft),
              static_cast<float>(state::Config.AreaBottom - state::Config.AreaTop));
  }

  static void SetWindow(float left, float bottom, float right, float top) {
    engine::Engine.WindowLeft = left;
    engine::Engine.WindowBottom = bottom;
    engine::Engine.WindowRight = right;
    engine::Engine.WindowTop = top;
    engine::SetTransform(0, 0);
  }

  // The pixels of the message box's cells.
  static std::vector<uint8_t> MessageArea() {
    platform::PlanarImage image;
    const int h = state::Config.CellHeight;
    platform::GetImage(13 * 8, 11 * h, 44 * 8 - 1, 15 * h - 1, image);
    return image.bytes;
  }
};

}  // namespace engine_test
