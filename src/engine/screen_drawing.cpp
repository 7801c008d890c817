/*
 * Draws arcs, ellipses, pies, rectangles and fills as pixels through the platform calls, then
 * hands the recorder one command with the arguments. Curves are chains of short straight lines,
 * taken from the quarter sine and cosine tables or, for pies, from direct trigonometry. Fills
 * branch on Engine.FillMode: mode 2 floods with a plain colour, other modes flood with a tile from
 * Tables. The pie uses the shared Engine.ArgX1 to ArgY2 as working storage, so their earlier
 * values are lost.
 */
#include "engine/screen_drawing.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/basic_numbers.h"
#include "engine/command_recorder.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "platform/video/graphics.h"
#include "state/program_state.h"

namespace engine {

namespace {

using state::Config;

// The action each rectangle variant records itself as.
constexpr int16_t kRectangleActions[4] = {kRecordLine, kRecordBox, kRecordFilledBox,
                                          kRecordErasedBox};

int16_t Round(float value) { return base::Cint(value); }

// A fill pattern of the plain-colour mode is a colour + 1; it is kept to the screen's colours.
void BringIntoColours(int16_t& pattern) {
  // With BackColour 0 and MaxColour 15, for example, pattern 0 becomes 1 and pattern 20 becomes
  // 16, so that pattern - 1 stays within 0 to 15.
  if (pattern - 1 < Config.BackColour) pattern = static_cast<int16_t>(Config.BackColour + 1);
  if (pattern - 1 > Config.MaxColour) pattern = static_cast<int16_t>(Config.MaxColour + 1);
}

// The tiles of the current fill mode (grey or hatch).
const std::array<std::vector<uint8_t>, 17>& CurrentTiles() {
  // Any mode but 3 gets the hatch tiles; callers deal with mode 2 before they come here.
  return Engine.FillMode == 3 ? Tables.GreyTiles : Tables.HatchTiles;
}

uint16_t StyleMask(int16_t style) {
  // A style that no table entry has draws solid rather than reading past the table.
  return style >= 0 && style <= 8 ? Tables.LineStyles[static_cast<size_t>(style)] : 0xFFFF;
}

}  // namespace

void DrawQuarterArc(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  RecordCommand(kRecordArc, x1, y1, x2, y2, 0, Config.CurrentColour, "");
  const float dx = static_cast<float>(x2 - x1);
  const float dy = static_cast<float>(y1 - y2);
  int16_t previousX = x2;
  int16_t previousY = y2;
  for (size_t i = 1; i <= 30; ++i) {
    // Both offsets carry their sign, so one formula serves all four quadrants. From (200, 100) to
    // (100, 50), dx is 100 and dy is -50; where the cosine is 0.5, x is 150.
    const int16_t x = Round(static_cast<float>(x1) + dx * Tables.QuarterCosine[i]);
    const int16_t y = Round(static_cast<float>(y2) + dy * Tables.QuarterSine[i]);
    platform::DrawLine(x, y, previousX, previousY, colour);
    previousX = x;
    previousY = y;
  }
}

void DrawEllipse(int16_t cx, int16_t cy, int16_t rx, int16_t ry, int16_t colour) {
  // k stretches the vertical radius; without one the circle is corrected for the pixel shape.
  float k = 1;
  // The ratio moves into k and both radii become rx: 40 by 20 gives k 0.5 and ry 40. With rx 0
  // there is no ratio to divide by, so ry and k 1 stay.
  if (rx != 0) {
    k = ry == 0 ? Config.AspectRatio : static_cast<float>(ry) / static_cast<float>(rx);
    ry = rx;
  }
  int px = rx;
  int py = 0;
  for (size_t i = 1; i <= 30; ++i) {
    const int dx = Round(static_cast<float>(rx) * Tables.QuarterCosine[i]);
    const int dy = Round(static_cast<float>(ry) * Tables.QuarterSine[i] * k);
    // One table step is mirrored into the four quadrants, each piece joining the previous point to
    // the new one.
    platform::DrawLine(cx + dx, cy + dy, cx + px, cy + py, colour);
    platform::DrawLine(cx - dx, cy + dy, cx - px, cy + py, colour);
    platform::DrawLine(cx + dx, cy - dy, cx + px, cy - py, colour);
    platform::DrawLine(cx - dx, cy - dy, cx - px, cy - py, colour);
    px = dx;
    py = dy;
  }
  // Multiplying by k restores the vertical radius: 40 times 0.5 records 20. A circle given with ry
  // 0 is recorded with its corrected radius.
  RecordCommand(kRecordEllipse, cx, cy, rx, Round(static_cast<float>(ry) * k), 0, colour, "");
}

void DrawPie(int16_t cx, int16_t cy, int16_t r, int16_t start, int16_t sweep, int16_t pattern,
             int16_t colour) {
  EngineState& e = Engine;
  const float a = static_cast<float>(start) * kPi / 180.0f;
  const float w = static_cast<float>(sweep) * kPi / 180.0f;
  const float centreX = cx;
  const float centreY = cy;
  const float radius = r;
  const float aspect = Config.AspectRatio;
  // Screen y grows downwards, so the sine is subtracted to make angles run counter-clockwise.
  auto rim = [&](float t, float& x, float& y) {
    x = centreX + std::cos(t) * radius;
    y = centreY - std::sin(t) * radius * aspect;
  };
  auto line = [&](float x1, float y1, float x2, float y2) {
    platform::DrawLine(Round(x1), Round(y1), Round(x2), Round(y2), colour);
  };

  rim(a, e.ArgX1, e.ArgY1);
  line(centreX, centreY, e.ArgX1, e.ArgY1);
  const float end = a + w;
  for (float t = a; t < end; t += 0.05f) {
    rim(t, e.ArgX2, e.ArgY2);
    line(e.ArgX1, e.ArgY1, e.ArgX2, e.ArgY2);
    e.ArgX1 = e.ArgX2;
    e.ArgY1 = e.ArgY2;
  }
  // The 0.05 radian steps stop short of the end angle, so a last chord closes the rim; a gap would
  // let the fill run out.
  rim(end, e.ArgX2, e.ArgY2);
  line(e.ArgX1, e.ArgY1, e.ArgX2, e.ArgY2);
  line(centreX, centreY, e.ArgX2, e.ArgY2);

  if (sweep > 0 && pattern != 0) {
    // The seed lies halfway out on the bisector: radius 100, start 0, sweep 90 and aspect 1 put it
    // 35 pixels right of and 35 above the centre.
    const float middle = a + w / 2.0f;
    const int16_t seedX = Round(centreX + std::cos(middle) * radius / 2.0f);
    const int16_t seedY = Round(centreY - std::sin(middle) * radius * aspect / 2.0f);
    if (e.FillMode == 2) {
      BringIntoColours(pattern);
      platform::FloodFill(seedX, seedY, pattern - 1, colour);
    } else if (pattern >= 1 && pattern <= 16) {
      // The tools and the parser give 1..16; another number has no tile to fill with.
      platform::FloodFillTile(seedX, seedY,
                              ScreenTile(CurrentTiles()[static_cast<size_t>(pattern)]), colour);
    }
  }
  // The pattern travels as text of at most two characters, in mode 2 after it was brought into the
  // colours.
  RecordCommand(kRecordPie, cx, cy, r, start, sweep, colour,
                base::TrimmedNumberText(pattern).substr(0, 2));
}

void DrawRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t variant, int16_t style,
                   int16_t colour) {
  switch (variant) {
    case kRectangleLine: platform::DrawLine(x1, y1, x2, y2, colour, StyleMask(style)); break;
    case kRectangleOutline: platform::DrawBox(x1, y1, x2, y2, colour, StyleMask(style)); break;
    case kRectangleFilled: platform::FillBox(x1, y1, x2, y2, colour); break;
    case kRectangleErased: platform::FillBox(x1, y1, x2, y2, 0); break;
    // Leaving here records nothing and keeps the index into the four actions in range.
    default: return;
  }
  RecordCommand(kRectangleActions[variant], x1, y1, x2, y2, style, colour, "");
}

void PaintArea(int16_t x, int16_t y, int16_t& pattern, int16_t border) {
  if (Engine.FillMode == 2) {
    BringIntoColours(pattern);
    platform::FloodFill(x, y, pattern - 1, border);
  } else {
    // The order matters: 0 becomes 16 and -3 becomes 13, while -20 only reaches -4 and ends as 1.
    if (pattern < 1) pattern = static_cast<int16_t>(pattern + 16);
    if (pattern > 16) pattern = 16;
    if (pattern < 1) pattern = 1;  // far below 0: still a tile of the table
    platform::FloodFillTile(x, y, ScreenTile(CurrentTiles()[static_cast<size_t>(pattern)]), border);
  }
  RecordCommand(kRecordPaint, x, y, pattern, static_cast<int16_t>(border + 1), 0, 0, "");
}

}  // namespace engine
