#include "engine/plotter_output.h"

#include <cmath>

#include "base/basic_numbers.h"
#include "engine/command_parser.h"
#include "engine/command_shapes.h"
#include "engine/coordinate_mapping.h"
#include "engine/device_jobs.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "fonts/font_files.h"
#include "output/device_output.h"
#include "state/program_state.h"
#include "toolkit/field_edit.h"
#include "toolkit/number_fields.h"
#include "toolkit/windows.h"

namespace engine {

PlotterState Plotter;

namespace {

using state::Config;

constexpr int16_t kNumberWidth = 8;
constexpr int16_t kPenWidth = 2;
constexpr int16_t kFirstPenEntry = 58;
constexpr char kLabelEnd = '\x03';
constexpr float kDefaultFontAdvance = 6;

// The driver entries by their use.
enum Entry : size_t {
  Terminator = 22,
  Separator = 23,
  EdgeWedge = 33,
  FillType = 34,
  Initialise = 35,
  Label = 38,
  LineType = 39,
  PlotTo = 40,
  PenDown = 41,
  OptionBPrefix = 43,
  PenUp = 45,
  RectangleFill = 46,
  Scaling = 49,
  PenSelect = 52,
  CharacterSize = 53,
  FilledWedge = 55,
  OptionAPrefix = 56,
};

const std::string& E(Entry entry) { return DeviceJobs.Keys[entry]; }

std::string R(float value) { return toolkit::FormatReal(value, kNumberWidth); }

struct Point {
  float x = 0, y = 0;
};

Point Map(float wx, float wy) {
  Point p;
  WorldToPlotter(wx, wy, p.x, p.y);
  return p;
}

Point Map(WorldPoint w) { return Map(w.x, w.y); }

std::string P(Point p) { return E(PlotTo) + R(p.x) + E(Separator) + R(p.y) + E(Terminator); }

std::string PenDownText() { return E(PenDown) + E(Terminator); }
std::string PenUpText() { return E(PenUp) + E(Terminator); }

// A job ends at the first failure: nothing more is sent after it.
void Send(const std::string& text, int16_t& result) {
  if (result != 0) return;
  SendPlotText(text, result);
}

void SelectPen(int16_t colour, int16_t& result) {
  const int16_t index = static_cast<int16_t>(colour + 1);
  if (index == Plotter.LastPen) return;
  Plotter.LastPen = index;
  // A colour outside the table (a pattern beyond 16) has no pen of its own; pen 0 is sent.
  const int16_t pen = index >= 1 && index <= 16 ? Plotter.PenTable[static_cast<size_t>(index)] : 0;
  Send(E(PenSelect) + toolkit::FormatInt(pen, kPenWidth) + E(Terminator), result);
}

void SendLineType(int16_t style, int16_t& result) {
  if (style <= 1) {
    Send(E(LineType) + E(Terminator), result);
    return;
  }
  const int16_t n = style > 7 ? static_cast<int16_t>(style - 2) : style;
  Send(E(LineType) + base::NumberText(n - 1) + E(Separator) + "3" + E(Terminator), result);
}

// The scaling command for the window, with top as its top; the origin shift keeps the plotter's
// coordinates non-negative.
void SendScaling(float top, int16_t& result) {
  EngineState& e = Engine;
  e.PlotOffsetX = e.WindowLeft < 0 ? -e.WindowLeft : 0;
  e.PlotOffsetY = e.WindowBottom < 0 ? -e.WindowBottom : 0;
  Plotter.WindowLeft = e.WindowLeft + e.PlotOffsetX;
  Plotter.WindowRight = e.WindowRight + e.PlotOffsetX;
  Plotter.WindowBottom = e.WindowBottom + e.PlotOffsetY;
  Plotter.WindowTop = top + e.PlotOffsetY;
  Send(E(Scaling) + R(Plotter.WindowLeft) + E(Separator) + R(Plotter.WindowRight) + E(Separator) +
           R(Plotter.WindowBottom) + E(Separator) + R(Plotter.WindowTop) + E(Terminator),
       result);
}

// The world arc from q to p, sent as plot-to commands with the pen down.
void SendArc(const QuarterArc& arc, int16_t& result) {
  Send(P(Map(arc.q)) + PenDownText(), result);
  for (size_t i = 1; i <= kQuarterArcSteps; ++i) Send(P(Map(QuarterArcPoint(arc, i))), result);
  Send(PenUpText(), result);
}

void SendFillType(int16_t pattern, int16_t& result) {
  if (Engine.FillMode != 1) {
    Send(E(FillType) + E(Terminator), result);
    return;
  }
  const int16_t q = pattern > 8 ? static_cast<int16_t>(pattern - 8) : pattern;
  const int type = q == 4 || q == 8 ? 4 : 3;
  const int spacing = q < 5 ? 3 : 6;
  const int angle = q == 3 || q == 7 ? 0 : q == 2 || q == 6 ? -45 : 45;
  Send(E(FillType) + base::NumberText(type) + E(Separator) + base::NumberText(spacing) +
           E(Separator) + base::NumberText(angle) + E(Terminator),
       result);
}

// The plotter fills only upright rectangles: the one of the last box.
void SendFill(int16_t pattern, int16_t& result) {
  const int16_t degrees = base::Cint(Engine.Rotation * 180.0f / kPi);
  if (degrees % 90 != 0) return;
  SendFillType(pattern, result);
  SelectPen(static_cast<int16_t>(pattern - 1), result);
  Send(P({Plotter.RectangleX1, Plotter.RectangleY1}) + E(RectangleFill) + R(Plotter.RectangleX2) +
           E(Separator) + R(Plotter.RectangleY2) + E(Terminator),
       result);
}

void SendLine(int16_t& result) {
  SendLineType(StyleOfField(7), result);
  SelectPen(ColourOfField(8), result);
  for (int copy = 0; copy <= Engine.RepeatCount && result == 0; ++copy) {
    if (copy > 0) StepArguments(true);
    Send(P(Map(Engine.ArgX1, Engine.ArgY1)) + PenDownText() + P(Map(Engine.ArgX2, Engine.ArgY2)) +
             PenUpText(),
         result);
  }
}

void SendBox(bool filled, int16_t& result) {
  EngineState& e = Engine;
  const int16_t colour = ColourOfField(filled ? 7 : 8);
  SendLineType(filled ? int16_t{1} : StyleOfField(7), result);
  SelectPen(colour, result);
  for (int copy = 0; copy <= e.RepeatCount && result == 0; ++copy) {
    if (copy > 0) StepArguments(true);
    const Point first = Map(e.ArgX1, e.ArgY1);
    const Point second = Map(e.ArgX2, e.ArgY1);
    const Point third = Map(e.ArgX2, e.ArgY2);
    const Point fourth = Map(e.ArgX1, e.ArgY2);
    Plotter.RectangleX1 = first.x;
    Plotter.RectangleY1 = first.y;
    Plotter.RectangleX2 = second.x;
    Plotter.RectangleY2 = fourth.y;
    if (filled) SendFill(static_cast<int16_t>(colour + 1), result);
    Send(P(first) + PenDownText() + P(second) + P(third) + P(fourth) + P(first) + PenUpText(),
         result);
  }
}

void SendEllipse(int16_t& result) {
  SelectPen(ColourOfField(7), result);
  Send(E(LineType) + E(Terminator), result);
  for (int copy = 0; copy <= Engine.RepeatCount && result == 0; ++copy) {
    if (copy > 0) StepArguments(true);
    for (const QuarterArc& quarter : EllipseQuarters()) SendArc(quarter, result);
  }
}

void SendArcCommand(int16_t& result) {
  Send(E(LineType) + E(Terminator), result);
  SelectPen(ColourOfField(7), result);
  for (int copy = 0; copy <= Engine.RepeatCount && result == 0; ++copy) {
    SendArc(ArcCopy(copy), result);
  }
}

// The colour as a click on its slot of the left panel chooses it, so the panel shows it too.
void SetColour(int16_t& result) {
  const float value = Engine.ArgX1;
  const bool rightColumn = value > 8;
  const float n = rightColumn ? value - 8 : value;
  const int16_t x = static_cast<int16_t>((rightColumn ? 5 : 2) * Config.CellWidth);
  const int16_t y = base::Cint((15.5f + n) * static_cast<float>(Config.PanelSlot));
  if (toolkit::PanelClickHook != nullptr) toolkit::PanelClickHook(x, y);  // as a click on the slot
  SelectPen(Config.CurrentColour, result);
}

// The character size for text size n; h is the character height in world units.
void SendCharacterSize(int16_t n, int16_t& characterWidth, float& h, int16_t& result) {
  fonts::SetTextSize(characterWidth, n);
  const float base = Plotter.SpacingFlag == 1 ? kDefaultFontAdvance
                                              : static_cast<float>(characterWidth);
  const float w = base * 0.66f * Engine.ScaleX;
  h = base * Engine.ScaleY;
  Send(E(CharacterSize) + R(w / (Plotter.WindowRight - Plotter.WindowLeft) * 100) + E(Separator) +
           R(h / (Plotter.WindowTop - Plotter.WindowBottom) * 100) + E(Terminator),
       result);
}

void SendTextSize(int16_t& characterWidth, int16_t& result) {
  int16_t n = FieldInteger(2);
  if (n == 0) n = 1;
  Plotter.TextSize = n;
  float h = 0;
  SendCharacterSize(n, characterWidth, h, result);
}

// The plotter's own characters for the codes the screen font draws as symbols.
char PlotterCharacter(char character) {
  static constexpr char kSymbols[] = "x+*o=-v#";
  const auto code = static_cast<unsigned char>(character);
  return code >= 10 && code <= 17 ? kSymbols[code - 10] : character;
}

// Each character on its own, drawn over again e times a little to the right to make it bolder
// (not into a file, where nobody would see the difference).
void SendText(int16_t& characterWidth, int16_t& result) {
  EngineState& e = Engine;
  SelectPen(ColourOfField(4), result);
  const int16_t size = FieldInteger(5);
  if (size != 0) Plotter.TextSize = size;
  Plotter.SpacingFlag = FieldInteger(6) == 1 ? int16_t{1} : int16_t{0};
  const int extra = DeviceJobs.Options.PlotToFile == 1 ? 0 : Plotter.TextSize;
  float h = 0;
  SendCharacterSize(Plotter.TextSize == 0 ? int16_t{1} : Plotter.TextSize, characterWidth, h,
                    result);
  const float stroke =
      (Plotter.WindowRight - Plotter.WindowLeft) /
      (1000.0f * static_cast<float>(DeviceJobs.Options.OptionB));
  const std::string text = e.CommandFields[7];
  for (const char character : text) {
    if (result != 0) return;
    Point at = Map(e.ArgX1, e.ArgY1);
    at.y -= h;
    for (int k = 0; k <= extra; ++k) {
      const Point stroked{at.x + static_cast<float>(k) * stroke, at.y};
      Send(P(stroked) + E(Label) + PlotterCharacter(character) + kLabelEnd, result);
    }
    e.ArgX1 += Plotter.SpacingFlag == 1 ? kDefaultFontAdvance : static_cast<float>(characterWidth);
  }
}

void SendWedge(const std::string& text, int16_t& result) {
  const EngineState& e = Engine;
  // The wedge is drawn in a window of the paper's proportions, so that it comes out round.
  SendScaling(e.WindowBottom + (e.WindowRight - e.WindowLeft) * 8 / 11, result);
  Send(text, result);
  SendScaling(e.WindowTop, result);
}

void SendPie(int16_t& result) {
  EngineState& e = Engine;
  const int16_t pattern = FieldInteger(7);
  const int16_t colour = ColourOfField(8);
  const Point centre = Map(e.ArgX1, e.ArgY1);
  e.ArgX2 *= e.ScaleX;
  e.ArgY2 = e.Rotation * 180 / kPi + e.ArgY2;
  const std::string& sweep = e.CommandFields[6];
  const std::string shape = R(e.ArgX2) + E(Separator) + R(e.ArgY2) + E(Separator) + sweep;
  if (pattern > 0) {
    SendFillType(pattern, result);
    SelectPen(static_cast<int16_t>(pattern - 1), result);
    Send(P(centre), result);
    SendWedge(E(FilledWedge) + shape + E(Terminator), result);
  }
  SelectPen(colour, result);
  Send(P(centre), result);
  SendWedge(PenDownText() + E(EdgeWedge) + shape + E(Terminator) + PenUpText(), result);
}

}  // namespace

void ResetPlotter() {
  const std::array<int16_t, 17> pens = Plotter.PenTable;
  Plotter = PlotterState{};
  Plotter.PenTable = pens;
}

void ReadPenTable() {
  Plotter.PenTable.fill(0);
  for (size_t index = 1; index <= 16; ++index) {
    Plotter.PenTable[index] = base::Cint(
        toolkit::NumberValue(DeviceJobs.Keys[kFirstPenEntry + index - 1]));
  }
}

void SendPlotText(const std::string& text, int16_t& result) {
  if (DeviceJobs.Options.PlotToFile == 1) {
    DeviceJobs.FileText += text + "\r\n";
    return;
  }
  output::SendToDevice(text, result);
}

void InitialisePlotter(int16_t& result) {
  const DeviceJobOptions& o = DeviceJobs.Options;
  Send(E(Initialise) + E(Terminator), result);
  if (o.OptionA == 2) Send(E(OptionAPrefix) + "7" + E(Terminator), result);
  if (!E(OptionBPrefix).empty()) {
    Send(E(OptionBPrefix) + (o.OptionB == 1 ? "4" : "3") + E(Terminator), result);
  }
  SendScaling(Engine.WindowTop, result);
}

void SendPlotterCommand(int16_t& characterWidth, int16_t& result) {
  const int16_t kind = Engine.CommandKind;
  // A Line leaves the pen up at its end; the LineTo lines after it draw on with the pen down.
  if (kind == Command::LineTo && Plotter.LastDeviceKind == Command::Line) {
    Send(PenDownText(), result);
  } else if (kind != Command::LineTo && Plotter.LastDeviceKind == Command::LineTo) {
    Send(PenUpText(), result);
  }
  Plotter.LastDeviceKind = kind;
  if (result != 0) return;
  switch (kind) {
    case Command::SetWindow:
      return SendScaling(Engine.WindowTop, result);
    case Command::Line:
      return SendLine(result);
    case Command::LineTo:
      return Send(P(Map(Engine.ArgX2, Engine.ArgY2)), result);
    case Command::Box:
      return SendBox(false, result);
    case Command::FilledBox:
      return SendBox(true, result);
    case Command::Ellipse:
      return SendEllipse(result);
    case Command::Arc:
      return SendArcCommand(result);
    case Command::Paint:
      return SendFill(PaintPatternOfField(4), result);
    case Command::SetColour:
      return SetColour(result);
    case Command::TextSize:
      return SendTextSize(characterWidth, result);
    case Command::Text:
      return SendText(characterWidth, result);
    case Command::Pie:
      return SendPie(result);
    default:
      return;
  }
}

}  // namespace engine
