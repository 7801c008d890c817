#include "engine/page_device.h"

#include <cmath>

#include "base/basic_numbers.h"
#include "engine/command_parser.h"
#include "engine/coordinate_mapping.h"
#include "engine/device_jobs.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "fonts/font_files.h"
#include "output/device_output.h"
#include "toolkit/messages.h"

namespace engine {

namespace {

constexpr char kEsc = '\x1B';
constexpr char kReturn = '\r';
constexpr int16_t kPaintWaitTicks = 90;
constexpr size_t kPageStartEntry = 16;
constexpr int16_t kTextPass = 1;
constexpr int16_t kDrawingPass = 2;

constexpr const char* kLinePatterns[8] = {
    "&hFFFFFFFFFFFFFFFF", "&HCCCCCCCCCCCCCCCC", "&HFFFF0000FFFF0000", "&HFFFFFFFF00000000",
    "&HF0F0F0F0F0F0F0F0", "&HFFFFFFFFFFFF0000", "&H00FF00FF00FF00FF", "&HFFFFFFFF00FFFF00"};

std::string N(double value) { return base::NumberText(base::Clng(value)); }

std::string Byte(int value) { return std::string(1, static_cast<char>(value & 0xFF)); }

struct PagePoint {
  int16_t x = 0, y = 0;
};

PagePoint Map(WorldPoint w) {
  PagePoint p;
  WorldToPage(w.x, w.y, p.x, p.y);
  return p;
}

void Send(const std::string& text, int16_t& result) {
  if (result != 0) return;
  output::SendToDevice(text, result);
}

bool Drawing() { return DeviceJobs.Pass == kDrawingPass; }
bool Writing() { return DeviceJobs.Pass == kTextPass; }

bool OnPage(float x, float y) { return x >= 1 && x <= kPageWidth && y >= 1 && y <= kPageHeight; }

bool Between(float value, float a, float b) {
  return (value >= a && value <= b) || (value >= b && value <= a);
}

// Moves an end that lies beside the page to the first crossing of the line with an edge that
// lies between the two ends; with none it stays.
void CutEnd(float& x, float& y, float otherX, float otherY, float m, float q) {
  if (OnPage(x, y)) return;
  for (const float edge : {1.0f, static_cast<float>(kPageHeight)}) {
    const float crossing = (edge - q) / m;
    if (Between(crossing, x, otherX)) {
      x = crossing;
      y = edge;
      return;
    }
  }
  for (const float edge : {1.0f, static_cast<float>(kPageWidth)}) {
    const float crossing = m * edge + q;
    if (Between(crossing, y, otherY)) {
      x = edge;
      y = crossing;
      return;
    }
  }
}

float Clamp(float value, float low, float high) {
  return value < low ? low : value > high ? high : value;
}

void SendPagePaint(int16_t x, int16_t y, int16_t pattern, int16_t& result) {
  if (result != 0) return;
  if (pattern < 1) pattern = 1;
  while (pattern > 8) pattern = static_cast<int16_t>(pattern - 8);
  Send("paint (" + N(x) + "," + N(y) + ")," + N(pattern) + kReturn, result);
  if (result != 0) return;
  // The device paints slowly; it gets time before the next command.
  int16_t ticks = kPaintWaitTicks;
  toolkit::WaitTicks(ticks);
  if (ticks < 0) result = output::kOutputEscaped;
}

// The font selection of the page's text mode; size is the text size asked for, 0 for the job's.
void SendFontSelection(int16_t size, int16_t flag, int16_t& characterWidth, int16_t& result) {
  DeviceJobState& d = DeviceJobs;
  int16_t n = size != 0 ? size : d.PageTextSize;
  if (n == 0) n = 1;
  d.PageTextSize = n;
  fonts::SetTextSize(characterWidth, n);
  d.PageSpacingFlag = flag;
  char letter = 'G';
  if (flag == 1) {
    d.PageTextSize = 1;
    letter = 'H';
  }
  const char* sizes[] = {"\x01\x01", "\x01\x02", "\x02\x03", "\x03\x03"};
  const int which = d.PageTextSize >= 2 && d.PageTextSize <= 4 ? d.PageTextSize - 1 : 0;
  Send(std::string{kEsc, letter, kEsc, 'z'} + sizes[which], result);
}

class PageDevice final : public VectorSink {
 public:
  void BeginJob(int16_t& result) override {
    DeviceJobState& d = DeviceJobs;
    for (size_t style = 1; style <= 8; ++style) {
      d.DeviceLinePatterns[style] = kLinePatterns[style - 1];
    }
    Send(d.Keys[kPageStartEntry] + Byte(d.Options.Copies) + kEsc + "o" + Byte(1) + kEsc + "." +
             Byte(225) + Byte(1) + Byte(155) + Byte(1),
         result);
  }
  // Only the plotter can write to a file; the page device always goes to the port.
  bool CanWriteFile() const override { return false; }
  int16_t PassCount() const override { return kDrawingPass; }

  void BeginPass(int16_t pass, int16_t& result) override {
    if (pass != kDrawingPass) return;
    const std::string zeros(4, '\0');
    Send(std::string{kEsc, '|', '\0', '\x04'} + zeros + "EXIT" + kReturn + kEsc + "n" + Byte(7) +
             std::string(32, '\xFF') + kEsc + "|" + Byte(1) + Byte(4) + zeros +
             "allocate (2401,1501)" + kReturn + "line (1,1)-(2400,1500),0,1,,0" + kReturn,
         result);
  }

  void EndPass(int16_t pass, int16_t& result) override {
    if (pass != kDrawingPass) return;
    Send(std::string(1, kReturn), result);
    Send(std::string("EXIT") + kReturn + kEsc + "|" + Byte(2) + Byte(4) + std::string(4, '\0') +
             "EXIT" + kReturn + Byte(12),
         result);
  }

  // The page has fonts of its own.
  bool UsesScreenFonts() const override { return false; }
  void BeginCommand(int16_t, int16_t&) override {}

  void LineType(int16_t style, int16_t&) override {
    if (Drawing()) DeviceJobs.PageLineStyle = style;
  }
  void Pen(int16_t, int16_t&) override {}  // one pen

  void Line(WorldPoint from, WorldPoint to, int16_t& result) override {
    if (!Drawing()) return;
    const PagePoint a = Map(from);
    LineTo(a, Map(to), result);
  }

  void LineOn(WorldPoint to, int16_t& result) override {
    if (!Drawing()) return;
    LineTo({DeviceJobs.PageLastX, DeviceJobs.PageLastY}, Map(to), result);
  }

  // The page takes the edges as they map, turned or not.
  void Box(const WorldBox& box, int16_t& result) override {
    if (!Drawing()) return;
    SendEdges(box, result);
  }

  void FilledBox(const WorldBox& box, int16_t, int16_t pattern, int16_t& result) override {
    if (!Drawing()) return;
    const PagePoint a = SendEdges(box, result);
    const PagePoint d = Map(box.corners[2]);
    SendPagePaint(base::Cint((a.x + d.x) / 2.0), base::Cint((a.y + d.y) / 2.0), pattern, result);
  }

  void ArcStart(WorldPoint from, int16_t&) override { arcAt_ = Map(from); }
  void ArcPiece(WorldPoint to, int16_t& result) override {
    if (!Drawing()) return;
    const PagePoint next = Map(to);
    SendPageLine(arcAt_.x, arcAt_.y, next.x, next.y, 1, result);
    arcAt_ = next;
  }
  void ArcEnd(int16_t&) override {}

  void Paint(const std::vector<WorldPoint>& seeds, int16_t pattern, int16_t& result) override {
    if (!Drawing()) return;
    for (size_t i = 0; i < seeds.size() && result == 0; ++i) {
      const PagePoint seed = Map(seeds[i]);
      SendPagePaint(seed.x, seed.y, pattern, result);
    }
  }

  void Pie(const WorldPie& pie, int16_t& result) override {
    if (!Drawing()) return;
    const PagePoint centre = Map(pie.centre);
    const float r = pie.radius * Engine.PixelsPerUnitX * 1950 / 512;
    const float sweepValue = static_cast<float>(ReadNumber(pie.sweep));
    // Angles of any size come to 0..360 as the steps of 360 would bring them there; a value
    // beyond 32 bits is held at the limit, as every conversion here does.
    int64_t a1 = base::Clng(base::Fix(pie.start));
    const int64_t sweep = base::Clng(base::Fix(sweepValue));
    if (sweep == 0) return;
    int64_t a2 = a1 + sweep;
    for (int64_t* angle : {&a1, &a2}) {
      if (*angle < 0) *angle = (*angle % 360 + 360) % 360;
      if (*angle > 360) *angle = (*angle - 1) % 360 + 1;
    }
    a1 = a1 == 0 ? -360 : -a1;
    a2 = -a2;
    Send("circle (" + N(centre.x) + "," + N(centre.y) + ")," + N(r) + ",," +
             N(static_cast<double>(a1)) + "," + N(static_cast<double>(a2)) + kReturn,
         result);
    if (pie.pattern <= 0) return;
    const float m = (sweepValue / 2 + pie.start) * kPi / 180;
    SendPagePaint(base::Cint(centre.x + std::cos(m) * r / 2),
                  base::Cint(centre.y - std::sin(m) * r / 2), pie.pattern, result);
  }

  void Text(WorldPoint at, const std::string& text, int16_t size, int16_t spacing, int16_t,
            int16_t& characterWidth, int16_t& result) override {
    if (!Writing()) return;
    SendFontSelection(size, spacing, characterWidth, result);
    static constexpr float kAdvance[] = {6, 6, 6, 12, 18};
    const int16_t pageSize = DeviceJobs.PageTextSize;
    const float advance = spacing == 1 || pageSize < 1 || pageSize > 4 ? 6 : kAdvance[pageSize];
    for (const char character : text) {
      if (result != 0) return;
      const PagePoint p = Map(at);
      // A position left of or above the page has no two-byte form; such a character is left out.
      if (p.x >= 0 && p.y >= 0) {
        Send(std::string{kEsc, ')'} + Byte(p.x % 256) + Byte(p.x / 256) + Byte(p.y % 256) +
                 Byte(p.y / 256) + character,
             result);
      }
      at.x += advance;
    }
  }

  void TextSize(int16_t size, int16_t& characterWidth, int16_t& result) override {
    if (Writing()) SendFontSelection(size, DeviceJobs.PageSpacingFlag, characterWidth, result);
  }

  // The page draws in one colour and one fill; its window is the page.
  void Colour(float, int16_t&) override {}
  void FillMode(int16_t) override {}
  void Window(int16_t&) override {}

 private:
  static void LineTo(PagePoint from, PagePoint to, int16_t& result) {
    SendPageLine(from.x, from.y, to.x, to.y, DeviceJobs.PageLineStyle, result);
    DeviceJobs.PageLastX = to.x;
    DeviceJobs.PageLastY = to.y;
  }

  // The four edges; the first corner's page point.
  static PagePoint SendEdges(const WorldBox& box, int16_t& result) {
    const int16_t style = DeviceJobs.PageLineStyle;
    const PagePoint a = Map(box.corners[0]);
    const PagePoint b = Map(box.corners[1]);
    const PagePoint c = Map(box.corners[3]);
    const PagePoint d = Map(box.corners[2]);
    SendPageLine(a.x, a.y, b.x, b.y, style, result);
    SendPageLine(a.x, a.y, c.x, c.y, style, result);
    SendPageLine(b.x, b.y, d.x, d.y, style, result);
    SendPageLine(c.x, c.y, d.x, d.y, style, result);
    return a;
  }

  PagePoint arcAt_;
};

}  // namespace

VectorSink& PageDeviceSink() {
  static PageDevice device;
  return device;
}

void SendPageLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style, int16_t& result) {
  float ax = x1, ay = y1, bx = x2, by = y2;
  if (!OnPage(ax, ay) || !OnPage(bx, by)) {
    if (x1 == x2) {
      if (ax < 1 || ax > kPageWidth) return;
      ay = Clamp(ay, 1, kPageHeight);
      by = Clamp(by, 1, kPageHeight);
    } else if (y1 == y2) {
      if (ay < 1 || ay > kPageHeight) return;
      ax = Clamp(ax, 1, kPageWidth);
      bx = Clamp(bx, 1, kPageWidth);
    } else {
      const float m = (by - ay) / (bx - ax);
      const float q = ay - m * ax;
      CutEnd(ax, ay, bx, by, m, q);
      CutEnd(bx, by, ax, ay, m, q);
    }
  }
  const size_t pattern = style >= 1 && style <= 8 ? static_cast<size_t>(style) : 1;
  const std::string& mask = DeviceJobs.DeviceLinePatterns[pattern].empty()
                                ? std::string(kLinePatterns[pattern - 1])
                                : DeviceJobs.DeviceLinePatterns[pattern];
  const int width = LineWidthHook != nullptr && LineWidthHook() > 1 ? 2 : 1;
  Send("line (" + N(ax) + "," + N(ay) + ")-(" + N(bx) + "," + N(by) + "),0,0," + mask + "," +
           N(width) + kReturn,
       result);
}

}  // namespace engine
