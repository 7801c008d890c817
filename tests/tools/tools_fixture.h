// The drawing program's screen as the configuration lays it out, with the drawing tables, the
// script keywords, a pointer that leaves marks when it is not hidden before drawing, and the
// panel marker of the default font.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/basic_numbers.h"
#include "engine/coordinate_mapping.h"
#include "engine/drawing_tables.h"
#include "engine/engine_fixture.h"
#include "engine/engine_state.h"
#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "platform/video/graphics.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"
#include "toolkit/pointer.h"
#include "tools/side_panels.h"

namespace tools_test {

using state::Config;

// Glyph 7 of the default font: the side panels' marker, 9 x 9 pixels from (1, 1).
inline const std::array<const char*, 12> kMarkerRows = {
    "................", ".....#..........", "....###.........", "...#####........",
    "..#######.......", ".#########......", "..#######.......", "...#####........",
    "....###.........", ".....#..........", "................", "................"};

class ToolsFixture : public testing_support::ProgramFixture {
 protected:
  // The mode's screen with the pointing device (1 keypad, 2 mouse) and the event script.
  void Begin(int16_t mode, const std::string& script = "", int16_t inputMode = 2) {
    Start(mode, script);
    state::Configuration& c = Config;
    const int cw = c.CellWidth, ch = c.CellHeight;
    c.PanelSlot = base::Cint(ch * c.TextRows / 25.0);
    c.AreaLeft = static_cast<int16_t>(8 * cw);
    c.AreaRight = static_cast<int16_t>(72 * cw - 1);
    c.AreaTop = static_cast<int16_t>(2 * ch + 1);
    c.AreaBottom = static_cast<int16_t>(ch * c.TextRows - 2);
    c.AspectRatio = mode == 18 || mode == 17 ? 0.95f : mode == 16 ? 0.75f : 0.43f;
    c.MouseSpeed = 1;
    engine::BuildDrawingTables();
    for (size_t i = 0; i < engine_test::kKeywords.size(); ++i) {
      state::Texts.DialogueText[210 + i] = engine_test::kKeywords[i];
    }
    engine::Engine.WindowRight = static_cast<float>(c.AreaRight - c.AreaLeft);
    engine::Engine.WindowTop = static_cast<float>(c.AreaBottom - c.AreaTop);
    engine::SetTransform(0, 0);
    BuildPointer();
    state::Run.InputMode = inputMode;
    state::Run.AreaCursorShape = 5;
  }

  // Every pointer shape a 3 x 3 block at its corner; glyph 7 the marker.
  static void BuildPointer() {
    for (int glyph = 1; glyph <= 9; ++glyph) {
      for (int row = 0; row < 16; ++row) {
        std::array<bool, 16> pixels{};
        if (glyph == 7) {
          for (int column = 0; column < 16; ++column) {
            pixels[static_cast<size_t>(column)] =
                row < 12 && kMarkerRows[static_cast<size_t>(row)][column] == '#';
          }
        } else if (row < 3) {
          pixels[0] = pixels[1] = pixels[2] = true;
        }
        fonts::Fonts.DefaultGlyphs[static_cast<size_t>(16 * glyph + row)] =
            fonts::GlyphRowWord(pixels);
      }
    }
    toolkit::BuildPointerImages();
  }

  static std::vector<uint8_t> Page() { return platform::Video.pixels[0]; }

  static void ClearScreen() {
    platform::ResetViewport();
    platform::FillBox(0, 0, 639, platform::Graphics.height - 1, 0);
  }

  // Stripes of every colour, so that erasing, inverting or drawing shows anywhere.
  static void FillPattern() {
    platform::ResetViewport();
    for (int y = 0; y < platform::Graphics.height; ++y) {
      for (int x = 0; x < 640; x += 5) platform::DrawLine(x, y, x + 4, y, (x / 5 + y) % 16);
    }
  }

  static int Count(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += platform::GetPixel(x, y) == colour;
    }
    return n;
  }

  static void PutMarker(int x, int y) {
    platform::PutImage(x, y, toolkit::Pointer.Images[7], platform::PutAction::ExclusiveOr);
  }

  static bool WholeScreenViewport() {
    const platform::GraphicsState& g = platform::Graphics;
    return g.viewLeft == 0 && g.viewTop == 0 && g.viewRight == g.width - 1 &&
           g.viewBottom == g.height - 1;
  }
};

// Where two pages differ: empty when they are equal, else the count and the first pixel.
inline std::string Difference(const std::vector<uint8_t>& actual,
                              const std::vector<uint8_t>& expected) {
  if (actual.size() != expected.size()) return "pages of different sizes";
  int count = 0;
  size_t first = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (count++ == 0) first = i;
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % 640) +
         ", " + std::to_string(first / 640) + "): " + std::to_string(actual[first]) +
         " instead of " + std::to_string(expected[first]);
}

}  // namespace tools_test
