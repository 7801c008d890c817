#include "engine/plotter_output.h"

#include <cmath>

#include "base/basic_numbers.h"
#include "engine/coordinate_mapping.h"
#include "engine/device_jobs.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/script_player.h"
#include "engine/vector_sink.h"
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

void SendEdges(const WorldBox& box, int16_t& result) {
  const Point first = Map(box.corners[0]);
  Send(P(first) + PenDownText() + P(Map(box.corners[1])) + P(Map(box.corners[2])) +
           P(Map(box.corners[3])) + P(first) + PenUpText(),
       result);
}

// The colour as a click on its slot of the left panel chooses it, so the panel shows it too.
void SetColour(float value, int16_t& result) {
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
  const float base =
      Plotter.SpacingFlag == 1 ? kDefaultFontAdvance : static_cast<float>(characterWidth);
  const float w = base * 0.66f * Engine.ScaleX;
  h = base * Engine.ScaleY;
  Send(E(CharacterSize) + R(w / (Plotter.WindowRight - Plotter.WindowLeft) * 100) + E(Separator) +
           R(h / (Plotter.WindowTop - Plotter.WindowBottom) * 100) + E(Terminator),
       result);
}

// The plotter's own characters for the codes the screen font draws as symbols.
char PlotterCharacter(char character) {
  static constexpr char kSymbols[] = "x+*o=-v#";
  const auto code = static_cast<unsigned char>(character);
  return code >= 10 && code <= 17 ? kSymbols[code - 10] : character;
}

void SendWedge(const std::string& text, int16_t& result) {
  const EngineState& e = Engine;
  // The wedge is drawn in a window of the paper's proportions, so that it comes out round.
  SendScaling(e.WindowBottom + (e.WindowRight - e.WindowLeft) * 8 / 11, result);
  Send(text, result);
  SendScaling(e.WindowTop, result);
}

class PlotterDevice final : public VectorSink {
 public:
  void DriverRead() override { ReadPenTable(); }
  void BeginJob(int16_t& result) override {
    ResetPlotter();
    InitialisePlotter(result);
  }
  bool CanWriteFile() const override { return true; }
  void BeginPass(int16_t, int16_t&) override {}
  void EndPass(int16_t, int16_t&) override {}
  // Text is spaced by the screen font's widths.
  bool UsesScreenFonts() const override { return true; }

  // A Line leaves the pen up at its end; the LineTo lines after it draw on with the pen down.
  void BeginCommand(int16_t kind, int16_t& result) override {
    if (kind == Command::LineTo && Plotter.LastDeviceKind == Command::Line) {
      Send(PenDownText(), result);
    } else if (kind != Command::LineTo && Plotter.LastDeviceKind == Command::LineTo) {
      Send(PenUpText(), result);
    }
    Plotter.LastDeviceKind = kind;
  }

  void LineType(int16_t style, int16_t& result) override { SendLineType(style, result); }
  void Pen(int16_t colour, int16_t& result) override { SelectPen(colour, result); }

  void Line(WorldPoint from, WorldPoint to, int16_t& result) override {
    Send(P(Map(from)) + PenDownText() + P(Map(to)) + PenUpText(), result);
  }
  void LineOn(WorldPoint to, int16_t& result) override { Send(P(Map(to)), result); }

  void Box(const WorldBox& box, int16_t& result) override {
    KeepRectangle(box);
    SendEdges(box, result);
  }

  // The fill goes first, in the pen of the box's colour.
  void FilledBox(const WorldBox& box, int16_t colour, int16_t, int16_t& result) override {
    KeepRectangle(box);
    SendFill(static_cast<int16_t>(colour + 1), result);
    SendEdges(box, result);
  }

  void ArcStart(WorldPoint from, int16_t& result) override {
    Send(P(Map(from)) + PenDownText(), result);
  }
  void ArcPiece(WorldPoint to, int16_t& result) override { Send(P(Map(to)), result); }
  void ArcEnd(int16_t& result) override { Send(PenUpText(), result); }

  // The plotter cannot paint from a point: it fills the rectangle of the last box, once.
  void Paint(const std::vector<WorldPoint>&, int16_t pattern, int16_t& result) override {
    SendFill(pattern, result);
  }

  void Pie(const WorldPie& pie, int16_t& result) override {
    const Point centre = Map(pie.centre);
    const float radius = pie.radius * Engine.ScaleX;
    const std::string shape = R(radius) + E(Separator) + R(pie.start) + E(Separator) + pie.sweep;
    if (pie.pattern > 0) {
      SendFillType(pie.pattern, result);
      SelectPen(static_cast<int16_t>(pie.pattern - 1), result);
      Send(P(centre), result);
      SendWedge(E(FilledWedge) + shape + E(Terminator), result);
    }
    SelectPen(pie.colour, result);
    Send(P(centre), result);
    SendWedge(PenDownText() + E(EdgeWedge) + shape + E(Terminator) + PenUpText(), result);
  }

  // Each character on its own, drawn over again a few times a little to the right to make it
  // bolder (not into a file, where nobody would see the difference).
  void Text(WorldPoint at, const std::string& text, int16_t size, int16_t spacing, int16_t colour,
            int16_t& characterWidth, int16_t& result) override {
    SelectPen(colour, result);
    if (size != 0) Plotter.TextSize = size;
    Plotter.SpacingFlag = spacing;
    const int extra = DeviceJobs.Options.PlotToFile == 1 ? 0 : Plotter.TextSize;
    float h = 0;
    SendCharacterSize(Plotter.TextSize == 0 ? int16_t{1} : Plotter.TextSize, characterWidth, h,
                      result);
    const float stroke = (Plotter.WindowRight - Plotter.WindowLeft) /
                         (1000.0f * static_cast<float>(DeviceJobs.Options.OptionB));
    for (const char character : text) {
      if (result != 0) return;
      Point p = Map(at);
      p.y -= h;
      for (int k = 0; k <= extra; ++k) {
        const Point stroked{p.x + static_cast<float>(k) * stroke, p.y};
        Send(P(stroked) + E(Label) + PlotterCharacter(character) + kLabelEnd, result);
      }
      at.x += Plotter.SpacingFlag == 1 ? kDefaultFontAdvance : static_cast<float>(characterWidth);
    }
  }

  void TextSize(int16_t size, int16_t& characterWidth, int16_t& result) override {
    const int16_t n = size == 0 ? int16_t{1} : size;
    Plotter.TextSize = n;
    float h = 0;
    SendCharacterSize(n, characterWidth, h, result);
  }

  void Colour(float value, int16_t& result) override { SetColour(value, result); }

  // The pattern column shows the hatching the fills now take.
  void FillMode(int16_t mode) override {
    Engine.FillMode = mode;
    if (PlayerReach.redrawPatternColumn != nullptr) PlayerReach.redrawPatternColumn();
  }

  void Window(int16_t& result) override { SendScaling(Engine.WindowTop, result); }

 private:
  // Two corners in plotter units: what a paint fills.
  static void KeepRectangle(const WorldBox& box) {
    const Point first = Map(box.corners[0]);
    Plotter.RectangleX1 = first.x;
    Plotter.RectangleY1 = first.y;
    Plotter.RectangleX2 = Map(box.corners[1]).x;
    Plotter.RectangleY2 = Map(box.corners[3]).y;
  }
};

}  // namespace

void ResetPlotter() {
  const std::array<int16_t, 17> pens = Plotter.PenTable;
  Plotter = PlotterState{};
  Plotter.PenTable = pens;
}

void ReadPenTable() {
  Plotter.PenTable.fill(0);
  for (size_t index = 1; index <= 16; ++index) {
    Plotter.PenTable[index] =
        base::Cint(toolkit::NumberValue(DeviceJobs.Keys[kFirstPenEntry + index - 1]));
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

VectorSink& PlotterSink() {
  static PlotterDevice device;
  return device;
}

}  // namespace engine
