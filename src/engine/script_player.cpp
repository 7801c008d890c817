#include "engine/script_player.h"

#include <cctype>
#include <chrono>
#include <vector>

#include "base/basic_numbers.h"
#include "engine/command_parser.h"
#include "engine/command_shapes.h"
#include "engine/coordinate_mapping.h"
#include "engine/device_jobs.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/screen_drawing.h"
#include "engine/text_drawing.h"
#include "engine/vector_sink.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "platform/devices/keyboard.h"
#include "platform/dos/dos_drives.h"
#include "platform/video/graphics.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"

namespace engine {

PlayerState Player;
PlayerHooks PlayerReach;

void ResetPlayer() { Player = PlayerState{}; }

namespace {

using state::Config;

constexpr int kIncludeLevels = 2;  // script files opened beside the script at most
constexpr float kTicksPerSecond = 18.2f;
constexpr uint16_t kSolid = 0xFFFF;
constexpr const char* kFontExtension = ".FON";

// What lives for one playback: the caller's names and width, and the values the commands pass on
// to each other.
struct Playback {
  const std::string& directory;
  std::string& viewListName;
  std::string& chartDataName;
  std::string& fontName;
  std::string& fontTitle;
  int16_t& characterWidth;
  int16_t mode = kPlayOnScreen;
  int16_t lineIndex = 1;   // the slot being played, and the line number of every message
  int16_t lineColour = 0;  // what a LineTo draws with
  int16_t lineStyle = 1;
  int16_t lastX = 0, lastY = 0;  // where the last Line or LineTo ended on the screen
  bool ended = false;
  PlaybackEnd end = PlaybackEnd::ScriptEnded;
  int16_t resultCode = 0;
  // When the run context's time limit is passed; the largest time point for none.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct Pixel {
  int16_t x = 0, y = 0;
};

void End(Playback& p, PlaybackEnd end, int16_t resultCode = 0) {
  p.ended = true;
  p.end = end;
  p.resultCode = resultCode;
}

bool EscapePressed();

// How many copies of a repeated command go between two looks at the keyboard: a few
// milliseconds of drawing at most.
constexpr int kCopiesBetweenKeyChecks = 16;

// Every further copy of a repeated command counts as one more executed line, so that the line
// limit bounds the work a playback does and not only the lines it reads; and Esc is looked for
// every few copies as it is between lines, so that a long repeat ends promptly too.
bool NextCopy(Playback& p, int copy) {
  const int32_t limit = toolkit::Context.PlaybackLineLimit;
  ++Player.LinesExecuted;
  if (limit > 0 && Player.LinesExecuted > limit) {
    End(p, PlaybackEnd::LineLimit);
    return false;
  }
  if (copy % kCopiesBetweenKeyChecks == 0 && EscapePressed()) {
    End(p, PlaybackEnd::Escape);
    return false;
  }
  if (std::chrono::steady_clock::now() > p.deadline) {
    End(p, PlaybackEnd::TimeLimit);
    return false;
  }
  return true;
}

// A command's failure: playback ends with its message.
void Fail(Playback& p, int16_t message) { End(p, PlaybackEnd::Message, message); }

bool EscapePressed() {
  int16_t character = 0, scan = 0, shift = 0;
  platform::KeyPoll(character, scan, shift);
  return scan == platform::kScanEsc;
}

Pixel Map(float wx, float wy) {
  Pixel pixel;
  WorldToScreen(wx, wy, pixel.x, pixel.y);
  return pixel;
}

void Line(Pixel from, Pixel to, int16_t colour, uint16_t mask = kSolid) {
  platform::DrawLine(from.x, from.y, to.x, to.y, colour, mask);
}

int16_t Middle(int16_t a, int16_t b) { return base::Cint((a + b) / 2.0); }

uint16_t StyleMask(int16_t style) { return Tables.LineStyles[static_cast<size_t>(style)]; }

const std::string& Field(int n) { return Engine.CommandFields[static_cast<size_t>(n)]; }

std::string Capitals(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return text;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

Pixel Map(WorldPoint w) { return Map(w.x, w.y); }

// A quarter arc in its pieces, each end mapped: the path of arcs and ellipses that turn with the
// picture.
void DrawWorldArc(const QuarterArc& arc, int16_t colour) {
  Pixel previous = Map(arc.q);
  for (size_t i = 1; i <= kQuarterArcSteps; ++i) {
    const Pixel next = Map(QuarterArcPoint(arc, i));
    Line(previous, next, colour);
    previous = next;
  }
}

// The rectangle of the parsed corners: upright while nothing is rotated, else its four mapped
// corners joined, so that it turns with the picture.
void DrawBoxOutline(int16_t colour, uint16_t mask) {
  const EngineState& e = Engine;
  if (e.Rotation == 0) {
    const Pixel a = Map(e.ArgX1, e.ArgY1);
    const Pixel b = Map(e.ArgX2, e.ArgY2);
    platform::DrawBox(a.x, a.y, b.x, b.y, colour, mask);
    return;
  }
  const Pixel corners[4] = {Map(e.ArgX1, e.ArgY1), Map(e.ArgX2, e.ArgY1), Map(e.ArgX2, e.ArgY2),
                            Map(e.ArgX1, e.ArgY2)};
  for (size_t i = 0; i < 4; ++i) Line(corners[i], corners[(i + 1) % 4], colour, mask);
}

// The middle of the first and the third mapped corner, where a box's inside is painted from.
Pixel BoxMiddle() {
  const Pixel a = Map(Engine.ArgX1, Engine.ArgY1);
  const Pixel b = Map(Engine.ArgX2, Engine.ArgY2);
  return {Middle(a.x, b.x), Middle(a.y, b.y)};
}

void PlayLine(Playback& p) {
  const int16_t style = StyleOfField(7);
  const int16_t colour = ColourOfField(8);
  p.lineColour = colour;
  p.lineStyle = style;
  for (int copy = 0; copy <= Engine.RepeatCount; ++copy) {
    if (copy > 0 && !NextCopy(p, copy)) return;
    if (copy > 0) StepArguments(true);
    const Pixel end = Map(Engine.ArgX2, Engine.ArgY2);
    Line(Map(Engine.ArgX1, Engine.ArgY1), end, colour, StyleMask(style));
    p.lastX = end.x;
    p.lastY = end.y;
  }
}

void PlayLineTo(Playback& p) {
  const Pixel end = Map(Engine.ArgX2, Engine.ArgY2);
  Line({p.lastX, p.lastY}, end, p.lineColour, StyleMask(p.lineStyle));
  p.lastX = end.x;
  p.lastY = end.y;
}

void PlayBox(Playback& p) {
  const int16_t style = StyleOfField(7);
  const int16_t colour = ColourOfField(8);
  p.lineColour = colour;
  p.lineStyle = style;
  for (int copy = 0; copy <= Engine.RepeatCount; ++copy) {
    if (copy > 0 && !NextCopy(p, copy)) return;
    if (copy > 0) StepArguments(true);
    DrawBoxOutline(colour, StyleMask(style));
  }
}

void PlayFilledBox(Playback& p) {
  const int16_t colour = ColourOfField(7);
  // Without a pattern the box is filled with its own colour.
  int16_t pattern = BoxPatternOfField(7, colour);
  p.lineColour = colour;
  p.lineStyle = 1;
  for (int copy = 0; copy <= Engine.RepeatCount; ++copy) {
    if (copy > 0 && !NextCopy(p, copy)) return;
    if (copy > 0) StepArguments(true);
    DrawBoxOutline(colour, kSolid);
    const Pixel seed = BoxMiddle();
    PaintArea(seed.x, seed.y, pattern, colour);
  }
}

void PlayEllipse(Playback& p) {
  EngineState& e = Engine;
  const int16_t colour = ColourOfField(7);
  p.lineColour = colour;
  p.lineStyle = 1;
  for (int copy = 0; copy <= e.RepeatCount; ++copy) {
    if (copy > 0 && !NextCopy(p, copy)) return;
    if (copy > 0) StepArguments(true);
    if (e.Rotation == 0) {
      const Pixel centre = Map(e.ArgX1, e.ArgY1);
      DrawEllipse(centre.x, centre.y, base::Cint(e.ArgX2 * e.PixelsPerUnitX),
                  base::Cint(e.ArgY2 * e.PixelsPerUnitY), colour);
      continue;
    }
    for (const QuarterArc& quarter : EllipseQuarters()) DrawWorldArc(quarter, colour);
  }
}

void PlayPaint(Playback& p) {
  int16_t pattern = PaintPatternOfField(4);
  const int16_t border = ColourOfField(5);
  p.lineColour = border;
  for (int copy = 0; copy <= Engine.RepeatCount; ++copy) {
    if (copy > 0 && !NextCopy(p, copy)) return;
    if (copy > 0) StepArguments(false);
    const Pixel seed = Map(Engine.ArgX1, Engine.ArgY1);
    PaintArea(seed.x, seed.y, pattern, border);
  }
}

void PlayArc(Playback& p) {
  const EngineState& e = Engine;
  const int16_t colour = ColourOfField(7);
  p.lineColour = colour;
  p.lineStyle = 1;
  for (int copy = 0; copy <= e.RepeatCount; ++copy) {
    if (copy > 0 && !NextCopy(p, copy)) return;
    const QuarterArc arc = ArcCopy(copy);
    if (e.Rotation == 0) {
      const Pixel a = Map(arc.p);
      const Pixel b = Map(arc.q);
      DrawQuarterArc(a.x, a.y, b.x, b.y, colour);
    } else {
      DrawWorldArc(arc, colour);
    }
  }
}

void PlayClear() {
  const EngineState& e = Engine;
  if (Field(2).empty() && Field(3).empty()) {
    if (Field(4).empty() && Field(5).empty()) {
      platform::FillBox(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom, 0);
    }
    return;
  }
  if (e.Rotation == 0) {
    const Pixel a = Map(e.ArgX1, e.ArgY1);
    const Pixel b = Map(e.ArgX2, e.ArgY2);
    platform::FillBox(a.x, a.y, b.x, b.y, 0);
    return;
  }
  // A turned rectangle is erased by filling it: first in colour 1, so that a fill in colour 0
  // then finds its inside bounded whatever was drawn there.
  for (const int16_t colour : {int16_t{1}, int16_t{0}}) {
    DrawBoxOutline(colour, kSolid);
    const Pixel seed = BoxMiddle();
    platform::FloodFill(seed.x, seed.y, colour, colour);
  }
}

void PlayPie(Playback& p) {
  EngineState& e = Engine;
  const int16_t pattern = FieldInteger(7);
  const int16_t colour = ColourOfField(8);
  p.lineColour = colour;
  e.ArgX2 *= e.PixelsPerUnitX;
  const int16_t radius = base::Cint(e.ArgX2);
  const int16_t start = base::Cint(e.Rotation * 180.0f / kPi + e.ArgY2);
  const int16_t sweep = FieldInteger(6);
  const Pixel centre = Map(e.ArgX1, e.ArgY1);
  DrawPie(centre.x, centre.y, radius, start, sweep, pattern, colour);
}

void PlayText(Playback& p) {
  EngineState& e = Engine;
  const int16_t colour = ColourOfField(4);
  const int16_t size = FieldInteger(5);
  if (size != 0) fonts::SetTextSize(p.characterWidth, size);
  int16_t flag = FieldInteger(6) == 1 ? kDefaultFontText : kCurrentFontText;
  p.lineColour = colour;
  // One character at a time, each at its own mapped point: the advance is in pixels and is added
  // to the world x as it is, so characters keep their spacing whatever the window.
  const std::string text = Field(7);
  for (const char character : text) {
    const Pixel at = Map(e.ArgX1, e.ArgY1);
    int16_t advance = flag;
    DrawText(std::string(1, character), at.x, at.y, colour, advance);
    if (advance > 0) {
      e.ArgX1 += static_cast<float>(advance);
      flag = kDefaultFontText;
    } else {
      e.ArgX1 += static_cast<float>(p.characterWidth);
    }
  }
}

void PlayPause(Playback& p) {
  int16_t ticks = base::Cint(Engine.ArgX1 * kTicksPerSecond);
  toolkit::WaitTicks(ticks);
  if (ticks < 0) End(p, PlaybackEnd::Escape);
}

void PlayWaitKey(Playback& p) {
  toolkit::SoundDone();
  platform::FlushKeyboard();
  if (toolkit::Context.KeyWaitsContinue) return;
  for (;;) {
    int16_t character = 0, scan = 0, shift = 0;
    platform::KeyPoll(character, scan, shift);
    if (scan == platform::kScanEsc) {
      End(p, PlaybackEnd::Escape);
      return;
    }
    if (character != 0 || scan != 0) return;
  }
}

void PlaySetFont(Playback& p) {
  const std::string name = Capitals(Field(2)) + kFontExtension;
  if (name == p.fontName) return;
  int16_t result = 0;
  fonts::LoadFont(files::Checks.StartDirectory, name, p.fontTitle, p.characterWidth, result);
  if (result != 0) {
    Fail(p, state::kFontNotLoaded);
    return;
  }
  p.fontName = name;
}

// The chart data named by field 2 (read again only when it is not the data loaded last), drawn
// as the chart type whose keyword field 3 holds, in the variant of field 4.
void PlayChart(Playback& p) {
  const std::string name = WithoutTrailingBlanks(Capitals(Field(2)));
  if (name != p.chartDataName) {
    int16_t result = 0;
    if (PlayerReach.loadChartTable != nullptr) {
      PlayerReach.loadChartTable(Config.UserDirectory, name, result);
    }
    if (result != 0) {
      Fail(p, state::kChartDataUnreadable);
      return;
    }
    p.chartDataName = name;
  }
  const std::string type = WithoutTrailingBlanks(Capitals(Field(3)));
  int16_t kind = 0;
  for (int16_t k = 1; k <= 8 && kind == 0; ++k) {
    if (type == state::DialogueText(234 + k)) kind = k;
  }
  if (kind == 0) {
    Fail(p, state::kUnknownChartType);
    return;
  }
  int16_t variant = FieldInteger(4);
  if (variant < 1 || variant > 4) variant = 5;
  int16_t result = 0;
  if (PlayerReach.drawChart != nullptr) {
    PlayerReach.drawChart(kind, variant, p.characterWidth, result);
  }
}

// Kinds whose drawing is clipped to the drawing area while they run. LineTo is among them so that
// it keeps to the area as the Line it continues does.
bool DrawsInArea(int16_t kind) {
  switch (kind) {
    case Command::Line:
    case Command::Box:
    case Command::FilledBox:
    case Command::Ellipse:
    case Command::Paint:
    case Command::LineTo:
    case Command::Arc:
    case Command::Clear:
    case Command::Pie: return true;
    default: return false;
  }
}

void CarryOut(Playback& p) {
  EngineState& e = Engine;
  switch (e.CommandKind) {
    case Command::Line: return PlayLine(p);
    case Command::LineTo: return PlayLineTo(p);
    case Command::Box: return PlayBox(p);
    case Command::FilledBox: return PlayFilledBox(p);
    case Command::Ellipse: return PlayEllipse(p);
    case Command::Paint: return PlayPaint(p);
    case Command::Arc: return PlayArc(p);
    case Command::SetColour:
      Config.CurrentColour = base::Cint(e.ArgX1 - 1);
      p.lineColour = Config.CurrentColour;
      return;
    case Command::Clear: return PlayClear();
    case Command::SlideShow: {
      int16_t result = 0;
      if (PlayerReach.playSlideShow != nullptr) {
        PlayerReach.playSlideShow(Field(2), FieldInteger(3), p.viewListName, result);
      }
      // Esc in the show ends the playback too, without a message.
      if (result < 0) End(p, PlaybackEnd::Escape);
      if (result > 0) Fail(p, result);
      return;
    }
    case Command::Pause: return PlayPause(p);
    case Command::Chart: return PlayChart(p);
    case Command::SetFillMode: e.FillMode = base::Cint(e.ArgX1); return;
    case Command::SetFont: return PlaySetFont(p);
    case Command::Text: return PlayText(p);
    case Command::Stop: return Fail(p, state::kStoppedByStop);
    case Command::TextSize: fonts::SetTextSize(p.characterWidth, FieldInteger(2)); return;
    case Command::Goto:
      // The loop of the slots moves on to the target next.
      p.lineIndex = static_cast<int16_t>(base::Cint(e.ArgX1) - 1);
      return;
    case Command::Pie: return PlayPie(p);
    case Command::WaitKey: return PlayWaitKey(p);
    default:
      // Scale, window and rotation took effect while the line was parsed.
      return;
  }
}

void ExecuteOnScreen(Playback& p) {
  const int16_t kind = Engine.CommandKind;
  if (!DrawsInArea(kind)) {
    CarryOut(p);
    return;
  }
  const platform::GraphicsState& g = platform::Graphics;
  const int left = g.viewLeft, top = g.viewTop, right = g.viewRight, bottom = g.viewBottom;
  platform::SetViewport(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom);
  CarryOut(p);
  if (left <= right && top <= bottom) {
    platform::SetViewport(left, top, right, bottom);
  } else {
    platform::SetViewport(-1, -1, -1, -1);  // it clipped everything away before
  }
}

// --- On a vector device ----------------------------------------------------------------------

WorldPoint FirstPoint() { return {Engine.ArgX1, Engine.ArgY1}; }
WorldPoint SecondPoint() { return {Engine.ArgX2, Engine.ArgY2}; }

void SendWorldArc(VectorSink& s, const QuarterArc& arc, int16_t& r) {
  s.ArcStart(arc.q, r);
  for (size_t i = 1; i <= kQuarterArcSteps && r == 0; ++i) s.ArcPiece(QuarterArcPoint(arc, i), r);
  s.ArcEnd(r);
}

// Whether copy is to be sent: the job still going, and a further copy counted (NextCopy).
bool SendCopy(Playback& p, int copy, int16_t r) {
  return r == 0 && (copy == 0 || NextCopy(p, copy));
}

void SendLines(Playback& p, VectorSink& s, int16_t& r) {
  s.LineType(StyleOfField(7), r);
  s.Pen(ColourOfField(8), r);
  for (int copy = 0; copy <= Engine.RepeatCount && SendCopy(p, copy, r); ++copy) {
    if (copy > 0) StepArguments(true);
    s.Line(FirstPoint(), SecondPoint(), r);
  }
}

void SendBoxes(Playback& p, VectorSink& s, bool filled, int16_t& r) {
  const EngineState& e = Engine;
  const int16_t colour = ColourOfField(filled ? 7 : 8);
  const int16_t pattern = BoxPatternOfField(7, colour);
  s.LineType(filled ? int16_t{1} : StyleOfField(7), r);
  s.Pen(colour, r);
  for (int copy = 0; copy <= e.RepeatCount && SendCopy(p, copy, r); ++copy) {
    if (copy > 0) StepArguments(true);
    const WorldBox box{
        {{e.ArgX1, e.ArgY1}, {e.ArgX2, e.ArgY1}, {e.ArgX2, e.ArgY2}, {e.ArgX1, e.ArgY2}}};
    if (filled) {
      s.FilledBox(box, colour, pattern, r);
    } else {
      s.Box(box, r);
    }
  }
}

void SendEllipses(Playback& p, VectorSink& s, int16_t& r) {
  s.Pen(ColourOfField(7), r);
  s.LineType(1, r);
  for (int copy = 0; copy <= Engine.RepeatCount && SendCopy(p, copy, r); ++copy) {
    if (copy > 0) StepArguments(true);
    for (const QuarterArc& quarter : EllipseQuarters()) SendWorldArc(s, quarter, r);
  }
}

void SendArcs(Playback& p, VectorSink& s, int16_t& r) {
  s.LineType(1, r);
  s.Pen(ColourOfField(7), r);
  for (int copy = 0; copy <= Engine.RepeatCount && SendCopy(p, copy, r); ++copy) {
    SendWorldArc(s, ArcCopy(copy), r);
  }
}

void SendPaints(Playback& p, VectorSink& s, int16_t& r) {
  const int16_t pattern = PaintPatternOfField(4);
  std::vector<WorldPoint> seeds;
  for (int copy = 0; copy <= Engine.RepeatCount; ++copy) {
    if (copy > 0 && !NextCopy(p, copy)) return;
    if (copy > 0) StepArguments(false);
    seeds.push_back(FirstPoint());
  }
  s.Paint(seeds, pattern, r);
}

void SendPie(VectorSink& s, int16_t& r) {
  const EngineState& e = Engine;
  WorldPie pie;
  pie.centre = FirstPoint();
  pie.radius = e.ArgX2;
  pie.start = e.Rotation * 180 / kPi + e.ArgY2;
  pie.sweep = Field(6);
  pie.pattern = FieldInteger(7);
  pie.colour = ColourOfField(8);
  s.Pie(pie, r);
}

// What the parsed command sends; the device decides what it takes in the pass.
void SendCommand(Playback& p, VectorSink& s, int16_t& r) {
  switch (Engine.CommandKind) {
    case Command::SetWindow: return s.Window(r);
    case Command::Line: return SendLines(p, s, r);
    case Command::LineTo: return s.LineOn(SecondPoint(), r);
    case Command::Box: return SendBoxes(p, s, false, r);
    case Command::FilledBox: return SendBoxes(p, s, true, r);
    case Command::Ellipse: return SendEllipses(p, s, r);
    case Command::Arc: return SendArcs(p, s, r);
    case Command::Paint: return SendPaints(p, s, r);
    case Command::SetColour: return s.Colour(Engine.ArgX1, r);
    case Command::TextSize: return s.TextSize(FieldInteger(2), p.characterWidth, r);
    case Command::Text:
      return s.Text(FirstPoint(), Field(7), FieldInteger(5),
                    FieldInteger(6) == 1 ? int16_t{1} : int16_t{0}, ColourOfField(4),
                    p.characterWidth, r);
    case Command::Pie: return SendPie(s, r);
    default: return;
  }
}

// A command in mode 2: the device's output, and what changes the drawing state there. Jumps,
// waits, clearing, slide shows and charts are not carried out on a device, but they still reach
// the device, which sends nothing for them: the plotter's pen state counts them too.
void ExecuteOnDevice(Playback& p) {
  EngineState& e = Engine;
  VectorSink& s = *DeviceJobs.Sink;
  const int16_t kind = e.CommandKind;
  int16_t result = 0;
  s.BeginCommand(kind, result);
  if (result == 0) SendCommand(p, s, result);
  if (p.ended) return;  // at the line limit or by Esc between copies
  if (result != 0) {
    // The output layer has shown its message; Esc ends the job without one.
    End(p, result < 0 ? PlaybackEnd::Escape : PlaybackEnd::DeviceFailed,
        result < 0 ? int16_t{0} : result);
    return;
  }
  switch (kind) {
    case Command::Stop:
      // Earlier passes only collect what the device takes first.
      if (DeviceJobs.Pass == s.PassCount()) Fail(p, state::kStoppedByStop);
      return;
    case Command::SetFillMode: s.FillMode(base::Cint(e.ArgX1)); return;
    case Command::SetFont:
      if (s.UsesScreenFonts()) PlaySetFont(p);
      return;
    default: return;
  }
}

void PlayCommand(Playback& p, const std::string& line, int level);

// The script file named by field 2, read to its end one line after the other. level 1 is a file
// the script includes, level 2 one that such a file includes; no deeper.
void PlayInclude(Playback& p, int level) {
  if (level > kIncludeLevels) {
    Fail(p, state::kIncludesTooDeep);
    return;
  }
  const std::string name = Field(2) + PlayerReach.scriptExtension;
  int16_t result = 0;
  files::CheckFileExists(p.directory, name, result);
  if (result != 0) {
    Fail(p, state::kIncludeNotFound);
    return;
  }
  std::vector<std::string> lines;
  if (PlayerReach.readScriptFile == nullptr ||
      PlayerReach.readScriptFile(p.directory, name, lines) != platform::kDosOk) {
    Fail(p, state::kIncludeNotFound);
    return;
  }
  for (const std::string& line : lines) {
    if (EscapePressed()) {
      End(p, PlaybackEnd::Escape);
      return;
    }
    if (line.empty() || line[0] == '*') continue;
    PlayCommand(p, line, level);
    if (p.ended) return;
  }
}

// One line that is neither empty nor a comment, from the script (level 0) or an included file.
void PlayCommand(Playback& p, const std::string& line, int level) {
  const int32_t limit = toolkit::Context.PlaybackLineLimit;
  if (limit > 0 && Player.LinesExecuted >= limit) {
    End(p, PlaybackEnd::LineLimit);
    return;
  }
  if (std::chrono::steady_clock::now() > p.deadline) {
    End(p, PlaybackEnd::TimeLimit);
    return;
  }
  int16_t error = 0;
  ParseCommand(line, p.lineIndex, error);
  if (error != 0) {
    End(p, PlaybackEnd::LineRefused);
    return;
  }
  ++Player.LinesExecuted;
  if (Engine.CommandKind == Command::Include) {
    PlayInclude(p, level + 1);
  } else if (p.mode == kPlayOnDevice) {
    ExecuteOnDevice(p);
  } else {
    ExecuteOnScreen(p);
  }
}

void PlaySlots(Playback& p) {
  const int16_t capacity =
      Engine.ScriptCapacity < kScriptSlots ? Engine.ScriptCapacity : kScriptSlots;
  for (p.lineIndex = 1; p.lineIndex <= capacity; ++p.lineIndex) {
    const std::string& slot = Engine.DrawingScript[static_cast<size_t>(p.lineIndex)];
    if (slot.empty() || slot[0] == '*') continue;
    if (EscapePressed()) {
      End(p, PlaybackEnd::Escape);
      return;
    }
    PlayCommand(p, slot, 0);
    if (p.ended) return;
  }
}

void ShowCommandMessage(const Playback& p) {
  if (p.end == PlaybackEnd::Message && p.resultCode > 0) {
    toolkit::MessageBox(state::DialogueText(91) + base::NumberText(p.lineIndex), p.resultCode);
  }
}

// The job on the vector device: the script once for every pass the device asks for.
void PlayOnDevice(Playback& p) {
  int16_t result = 0;
  PrepareDeviceJob(result);
  if (result != 0) {
    End(p, result < 0 ? PlaybackEnd::Escape : PlaybackEnd::DeviceFailed,
        result < 0 ? int16_t{0} : result);
    EndDeviceJob();
    return;
  }
  VectorSink& sink = *DeviceJobs.Sink;
  const int16_t passes = sink.PassCount();
  for (int16_t pass = 1; pass <= passes && !p.ended; ++pass) {
    DeviceJobs.Pass = pass;
    sink.BeginPass(pass, result);
    if (result == 0) PlaySlots(p);
    if (!p.ended && result == 0) sink.EndPass(pass, result);
    if (result != 0) {
      End(p, result < 0 ? PlaybackEnd::Escape : PlaybackEnd::DeviceFailed,
          result < 0 ? int16_t{0} : result);
    }
  }
  ShowCommandMessage(p);
  EndDeviceJob();
}

}  // namespace

void PlayScript(int16_t mode, const std::string& directory, std::string& viewListName,
                std::string& chartDataName, std::string& fontName, std::string& fontTitle,
                int16_t& characterWidth) {
  Player.LastEnd = PlaybackEnd::ScriptEnded;
  Player.ResultCode = 0;
  Player.LastLine = 0;
  Player.LinesExecuted = 0;
  platform::FlushKeyboard();
  if (mode != kPlayOnScreen && mode != kPlayOnDevice) {
    Player.LastEnd = PlaybackEnd::NotPlayed;
    return;
  }

  Playback p{directory, viewListName, chartDataName, fontName, fontTitle, characterWidth};
  p.mode = mode;
  p.lineColour = Config.CurrentColour;
  if (toolkit::Context.PlaybackTimeLimit > 0) {
    p.deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(toolkit::Context.PlaybackTimeLimit);
  }
  if (mode == kPlayOnDevice) {
    PlayOnDevice(p);
  } else {
    PlaySlots(p);
    ShowCommandMessage(p);
  }
  Player.LastEnd = p.end;
  Player.ResultCode = p.resultCode;
  Player.LastLine = p.ended ? p.lineIndex : int16_t{0};
}

}  // namespace engine
