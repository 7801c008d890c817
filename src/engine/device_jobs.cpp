#include "engine/device_jobs.h"

#include <cmath>

#include "base/basic_numbers.h"
#include "engine/command_parser.h"
#include "engine/command_shapes.h"
#include "engine/coordinate_mapping.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/plotter_output.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/program_state.h"
#include "output/device_output.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/video/video_services.h"
#include "resources/message_numbers.h"
#include "resources/text_tables.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"
#include "tools/side_panels.h"

namespace engine {

DeviceJobState DeviceJobs;

void ResetDeviceJobs() { DeviceJobs = DeviceJobState{}; }

namespace {

using frame::Config;

constexpr char kEsc = '\x1B';
constexpr char kReturn = '\r';
constexpr int32_t kPlotFileEstimate = 50000;
constexpr int16_t kPaintWaitTicks = 90;
constexpr size_t kPageStartEntry = 16;

constexpr int kOptionsTitle = 195;
constexpr int kCopiesText = 196;
constexpr int kToFileText = 90;
constexpr int kOptionAText = 95;  // and 96
constexpr int kOptionBText = 97;  // and 98
constexpr int kStatusText = 197;

// The options dialogue: texts from column 47, choices clicked in columns 58 to 65 and marked
// in column 65.
constexpr int16_t kTextColumn = 47;
constexpr int16_t kChoiceLeft = 58;
constexpr int16_t kChoiceRight = 65;
constexpr int16_t kMarkColumn = 65;
constexpr int16_t kCopiesRow = 7;
constexpr int16_t kCopiesColumn = 61;
constexpr int16_t kToFileRow = 9;
constexpr int16_t kOptionARow = 11;
constexpr int16_t kOptionBRow = 14;
constexpr char kMark = '\xFE';

constexpr const char* kLinePatterns[8] = {
    "&hFFFFFFFFFFFFFFFF", "&HCCCCCCCCCCCCCCCC", "&HFFFF0000FFFF0000", "&HFFFFFFFF00000000",
    "&HF0F0F0F0F0F0F0F0", "&HFFFFFFFFFFFF0000", "&H00FF00FF00FF00FF", "&HFFFFFFFF00FFFF00"};

std::string N(double value) { return base::NumberText(base::Clng(value)); }

std::string Byte(int value) { return std::string(1, static_cast<char>(value & 0xFF)); }

int16_t Rounded(const std::string& text) { return base::Cint(toolkit::NumberValue(text)); }

struct PagePoint {
  int16_t x = 0, y = 0;
};

PagePoint Map(float wx, float wy) {
  PagePoint p;
  WorldToPage(wx, wy, p.x, p.y);
  return p;
}

PagePoint Map(WorldPoint w) { return Map(w.x, w.y); }

void Send(const std::string& text, int16_t& result) {
  if (result != 0) return;
  output::SendToDevice(text, result);
}

// --- The options dialogue -------------------------------------------------------------------

void ShowOptionMarks(int16_t optionA, int16_t optionB) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  const auto mark = [](bool chosen) { return std::string(1, chosen ? kMark : ' '); };
  platform::WriteText(kOptionARow, kMarkColumn, mark(optionA == 1));
  platform::WriteText(kOptionARow + 1, kMarkColumn, mark(optionA == 2));
  platform::WriteText(kOptionBRow, kMarkColumn, mark(optionB == 1));
  platform::WriteText(kOptionBRow + 1, kMarkColumn, mark(optionB == 2));
  platform::SetColours(Config.MessageColour, Config.BackColour);
}

void ShowCopies(int16_t copies) {
  platform::SetColours(Config.MaxColour, Config.BackColour);
  platform::WriteText(kCopiesRow, kCopiesColumn, toolkit::FormatInt(copies, 2) +
                                                     std::string(copies < 10 ? 1 : 0, ' '));
  platform::SetColours(Config.MessageColour, Config.BackColour);
}

void ToggleFileSwitch() { toolkit::InvertCells(kTextColumn, kToFileRow, 66, kToFileRow + 1); }

// --- The page device ------------------------------------------------------------------------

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

void SendPageWorldArc(const QuarterArc& arc, int16_t& result) {
  PagePoint previous = Map(arc.q);
  for (size_t i = 1; i <= kQuarterArcSteps && result == 0; ++i) {
    const PagePoint next = Map(QuarterArcPoint(arc, i));
    SendPageLine(previous.x, previous.y, next.x, next.y, 1, result);
    previous = next;
  }
}

void SendPageLines(int16_t& result) {
  DeviceJobState& d = DeviceJobs;
  const int16_t style = StyleOfField(7);
  d.PageLineStyle = style;
  for (int copy = 0; copy <= Engine.RepeatCount && result == 0; ++copy) {
    if (copy > 0) StepArguments(true);
    const PagePoint from = Map(Engine.ArgX1, Engine.ArgY1);
    const PagePoint to = Map(Engine.ArgX2, Engine.ArgY2);
    SendPageLine(from.x, from.y, to.x, to.y, style, result);
    d.PageLastX = to.x;
    d.PageLastY = to.y;
  }
}

void SendPageLineTo(int16_t& result) {
  DeviceJobState& d = DeviceJobs;
  const PagePoint to = Map(Engine.ArgX2, Engine.ArgY2);
  SendPageLine(d.PageLastX, d.PageLastY, to.x, to.y, d.PageLineStyle, result);
  d.PageLastX = to.x;
  d.PageLastY = to.y;
}

void SendPageBox(bool filled, int16_t& result) {
  EngineState& e = Engine;
  const int16_t style = filled ? int16_t{1} : StyleOfField(7);
  DeviceJobs.PageLineStyle = style;
  const int16_t colour = ColourOfField(7);
  const int16_t pattern = BoxPatternOfField(7, colour);
  for (int copy = 0; copy <= e.RepeatCount && result == 0; ++copy) {
    if (copy > 0) StepArguments(true);
    // The page takes the edges as they map, turned or not.
    const PagePoint a = Map(e.ArgX1, e.ArgY1);
    const PagePoint b = Map(e.ArgX2, e.ArgY1);
    const PagePoint c = Map(e.ArgX1, e.ArgY2);
    const PagePoint d = Map(e.ArgX2, e.ArgY2);
    SendPageLine(a.x, a.y, b.x, b.y, style, result);
    SendPageLine(a.x, a.y, c.x, c.y, style, result);
    SendPageLine(b.x, b.y, d.x, d.y, style, result);
    SendPageLine(c.x, c.y, d.x, d.y, style, result);
    if (filled) {
      SendPagePaint(base::Cint((a.x + d.x) / 2.0), base::Cint((a.y + d.y) / 2.0), pattern,
                    result);
    }
  }
}

void SendPageEllipse(int16_t& result) {
  DeviceJobs.PageLineStyle = 1;
  for (int copy = 0; copy <= Engine.RepeatCount && result == 0; ++copy) {
    if (copy > 0) StepArguments(true);
    for (const QuarterArc& quarter : EllipseQuarters()) SendPageWorldArc(quarter, result);
  }
}

void SendPageArc(int16_t& result) {
  DeviceJobs.PageLineStyle = 1;
  for (int copy = 0; copy <= Engine.RepeatCount && result == 0; ++copy) {
    SendPageWorldArc(ArcCopy(copy), result);
  }
}

void SendPagePaints(int16_t& result) {
  const int16_t pattern = PaintPatternOfField(4);
  for (int copy = 0; copy <= Engine.RepeatCount && result == 0; ++copy) {
    if (copy > 0) StepArguments(false);
    const PagePoint seed = Map(Engine.ArgX1, Engine.ArgY1);
    SendPagePaint(seed.x, seed.y, pattern, result);
  }
}

void SendPagePie(int16_t& result) {
  const EngineState& e = Engine;
  const int16_t pattern = FieldInteger(7);
  const PagePoint centre = Map(e.ArgX1, e.ArgY1);
  const float r = e.ArgX2 * e.PixelsPerUnitX * 1950 / 512;
  const float start = e.Rotation * 180 / kPi + e.ArgY2;
  const float sweepValue = static_cast<float>(ReadNumber(e.CommandFields[6]));
  int32_t a1 = static_cast<int32_t>(base::Fix(start));
  const int32_t sweep = static_cast<int32_t>(base::Fix(sweepValue));
  if (sweep == 0) return;
  int32_t a2 = a1 + sweep;
  for (int32_t* angle : {&a1, &a2}) {
    while (*angle < 0) *angle += 360;
    while (*angle > 360) *angle -= 360;
  }
  a1 = a1 == 0 ? -360 : -a1;
  a2 = -a2;
  Send("circle (" + N(centre.x) + "," + N(centre.y) + ")," + N(r) + ",," + N(a1) + "," + N(a2) +
           kReturn,
       result);
  if (pattern <= 0) return;
  const float m = (sweepValue / 2 + start) * kPi / 180;
  SendPagePaint(base::Cint(centre.x + std::cos(m) * r / 2),
                base::Cint(centre.y - std::sin(m) * r / 2), pattern, result);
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

void SendPageText(int16_t& characterWidth, int16_t& result) {
  EngineState& e = Engine;
  const int16_t flag = FieldInteger(6) == 1 ? int16_t{1} : int16_t{0};
  SendFontSelection(FieldInteger(5), flag, characterWidth, result);
  static constexpr float kAdvance[] = {6, 6, 6, 12, 18};
  const int16_t size = DeviceJobs.PageTextSize;
  const float advance = flag == 1 || size < 1 || size > 4 ? 6 : kAdvance[size];
  const std::string text = e.CommandFields[7];
  for (const char character : text) {
    if (result != 0) return;
    const PagePoint at = Map(e.ArgX1, e.ArgY1);
    // A position left of or above the page has no two-byte form; such a character is left out.
    if (at.x >= 0 && at.y >= 0) {
      Send(std::string{kEsc, ')'} + Byte(at.x % 256) + Byte(at.x / 256) + Byte(at.y % 256) +
               Byte(at.y / 256) + character,
           result);
    }
    e.ArgX1 += advance;
  }
}

}  // namespace

void PlotOptionsDialog(int16_t& copies, int16_t& toFile, int16_t& optionA, int16_t& optionB,
                       int16_t& result) {
  copies = 1;
  toFile = 0;
  optionA = 1;
  optionB = 1;
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(45, 4, 67, 18, x, y);
  platform::SetColours(Config.MessageColour, Config.BackColour);
  const std::string& title = resources::DialogueText(kOptionsTitle);
  platform::WriteText(5, base::Cint(56 - static_cast<double>(title.size()) / 2), title);
  platform::WriteText(kCopiesRow, kTextColumn, resources::DialogueText(kCopiesText));
  platform::WriteText(kToFileRow, kTextColumn, resources::DialogueText(kToFileText));
  for (int16_t k = 0; k < 2; ++k) {
    platform::WriteText(static_cast<int16_t>(kOptionARow + k), kTextColumn,
                        resources::DialogueText(kOptionAText + k));
    platform::WriteText(static_cast<int16_t>(kOptionBRow + k), kTextColumn,
                        resources::DialogueText(kOptionBText + k));
  }
  for (const int16_t row : {int16_t{8}, int16_t{10}, int16_t{13}}) toolkit::DrawRule(45, row, 67);
  ShowCopies(copies);
  ShowOptionMarks(optionA, optionB);
  for (;;) {
    int16_t answer = toolkit::kBodyMode;
    toolkit::WaitAnswer(x, y, answer);
    if (answer == toolkit::kAnswerOk || answer == toolkit::kAnswerCancel) {
      if (answer == toolkit::kAnswerCancel) {
        copies = 1;
        toFile = 0;
        optionA = 1;
        optionB = 1;
      }
      result = answer;
      return;
    }
    if (answer != toolkit::kBodyClick) continue;
    const int column = x / Config.CellWidth;
    const int row = y / Config.CellHeight;
    if (row == kToFileRow && column >= kTextColumn && column <= kChoiceRight) {
      toFile = static_cast<int16_t>(1 - toFile);
      ToggleFileSwitch();
      continue;
    }
    if (column < kChoiceLeft || column > kChoiceRight) continue;
    if (row == kCopiesRow) {
      platform::SetColours(Config.MaxColour, Config.BackColour);
      int16_t exitCode = 0;
      toolkit::IntegerField(kCopiesRow, kCopiesColumn, 2, copies, 1, 99, exitCode);
      ShowCopies(copies);
    } else if (row == kOptionARow || row == kOptionARow + 1) {
      optionA = static_cast<int16_t>(row - kOptionARow + 1);
    } else if (row == kOptionBRow || row == kOptionBRow + 1) {
      optionB = static_cast<int16_t>(row - kOptionBRow + 1);
    }
    ShowOptionMarks(optionA, optionB);
  }
}

void PrepareDeviceJob(int16_t& result) {
  DeviceJobState& d = DeviceJobs;
  result = 0;
  d.Options = DeviceJobOptions{};
  d.OutputPath.clear();
  d.FileText.clear();
  d.StatusWindowOpen = 0;
  d.Pass = 1;
  d.PageTextSize = 0;
  d.PageSpacingFlag = 0;
  d.PageLineStyle = 1;
  d.PageLastX = d.PageLastY = 0;
  const std::string& name = Config.VectorDriverName;
  if (name.empty()) {
    result = resources::kNoDriverChosen;
    toolkit::MessageBox(name, result);
    return;
  }
  // A batch run may keep its drivers elsewhere than the installation.
  const std::string startDirectory = files::Checks.StartDirectory;
  if (!d.DriverDirectory.empty()) files::Checks.StartDirectory = d.DriverDirectory;
  drivers::LoadDriverKeys(name, d.Keys, drivers::kDriverKeyCount, result);
  files::Checks.StartDirectory = startDirectory;
  if (result != 0) return;
  d.DeviceType = Rounded(d.Keys[1]);
  if (d.DeviceType < kPageDevice) {
    result = resources::kWrongDriverKind;
  } else if (Rounded(d.Keys[3]) < 1) {
    result = resources::kDriverValueOutOfRange;
  }
  if (result != 0) {
    toolkit::MessageBox(name, result);
    return;
  }
  if (d.DeviceType == kPlotterDevice) ReadPenTable();

  if (toolkit::Context.Unattended) {
    d.Options = d.Preset;
  } else {
    int16_t answer = 0;
    DeviceJobOptions& o = d.Options;
    PlotOptionsDialog(o.Copies, o.PlotToFile, o.OptionA, o.OptionB, answer);
    if (answer == toolkit::kAnswerCancel) {
      result = output::kOutputEscaped;
      return;
    }
  }
  const bool toFile = d.DeviceType == kPlotterDevice && d.Options.PlotToFile == 1;
  // The port is checked only when the file switch is off, whatever the device.
  const bool checkPort = d.Options.PlotToFile == 0;
  // Only the plotter can write to a file; the page device always goes to the port.
  if (d.DeviceType != kPlotterDevice) d.Options.PlotToFile = 0;
  if (toFile) {
    if (toolkit::Context.Unattended) {
      d.OutputPath = d.PresetFile;
    } else {
      std::string file;
      files::PrepareSave(Config.UserDirectory, file, "", kPlotFileEstimate, result);
      if (result != 0) return;
      d.OutputPath = files::PathIn(Config.UserDirectory, file);
    }
  }
  if (checkPort) {
    output::CheckPrinterReady(result);
    if (result != 0) return;
  }
  if (d.DeviceType == kPlotterDevice) {
    ResetPlotter();
    InitialisePlotter(result);
  } else {
    for (size_t style = 1; style <= 8; ++style) d.DeviceLinePatterns[style] = kLinePatterns[style - 1];
    Send(d.Keys[kPageStartEntry] + Byte(d.Options.Copies) + kEsc + "o" + Byte(1) + kEsc + "." +
             Byte(225) + Byte(1) + Byte(155) + Byte(1),
         result);
  }
  if (result != 0) return;
  if (toolkit::Context.Unattended) return;
  int16_t x = toolkit::kAnswerOnly, y = 0;
  toolkit::OpenWindow(30, 8, 64, 12, x, y);
  d.StatusWindowOpen = 1;
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(9, 32, resources::DialogueText(kStatusText));
}

int16_t DevicePassCount() { return DeviceJobs.DeviceType == kPageDevice ? 2 : 1; }

void SendPassHeader(int16_t& result) {
  const std::string zeros(4, '\0');
  Send(std::string{kEsc, '|', '\0', '\x04'} + zeros + "EXIT" + kReturn + kEsc + "n" + Byte(7) +
           std::string(32, '\xFF') + kEsc + "|" + Byte(1) + Byte(4) + zeros +
           "allocate (2401,1501)" + kReturn + "line (1,1)-(2400,1500),0,1,,0" + kReturn,
       result);
}

void SendPassTrailer(int16_t& result) {
  Send(std::string(1, kReturn), result);
  Send(std::string("EXIT") + kReturn + kEsc + "|" + Byte(2) + Byte(4) + std::string(4, '\0') +
           "EXIT" + kReturn + Byte(12),
       result);
}

void SendPageCommand(int16_t& characterWidth, int16_t& result) {
  const int16_t kind = Engine.CommandKind;
  if (DeviceJobs.Pass == 1) {
    if (kind == Command::Text) {
      SendPageText(characterWidth, result);
    } else if (kind == Command::TextSize) {
      SendFontSelection(FieldInteger(2), DeviceJobs.PageSpacingFlag, characterWidth, result);
    }
    return;
  }
  switch (kind) {
    case Command::Line:
      return SendPageLines(result);
    case Command::LineTo:
      return SendPageLineTo(result);
    case Command::Box:
      return SendPageBox(false, result);
    case Command::FilledBox:
      return SendPageBox(true, result);
    case Command::Ellipse:
      return SendPageEllipse(result);
    case Command::Arc:
      return SendPageArc(result);
    case Command::Paint:
      return SendPagePaints(result);
    case Command::Pie:
      return SendPagePie(result);
    default:
      return;
  }
}

void SendPageLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style,
                  int16_t& result) {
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
  const int width = tools::Choices.LineWidth > 1 ? 2 : 1;
  Send("line (" + N(ax) + "," + N(ay) + ")-(" + N(bx) + "," + N(by) + "),0,0," + mask + "," +
           N(width) + kReturn,
       result);
}

void EndDeviceJob() {
  DeviceJobState& d = DeviceJobs;
  output::EndPrinterJob();
  if (d.Options.PlotToFile == 1 && !d.OutputPath.empty()) {
    const int16_t status = platform::WriteWholeFile(d.OutputPath, d.FileText);
    if (status != platform::kDosOk) {
      toolkit::MessageBox(d.OutputPath, files::DiskFailureMessage(status));
    }
  }
  d.OutputPath.clear();
  d.FileText.clear();
  for (std::string& entry : d.Keys) entry.clear();
  for (std::string& pattern : d.DeviceLinePatterns) pattern.clear();
  if (d.StatusWindowOpen == 0) return;
  d.StatusWindowOpen = 0;
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteRepeated(9, 32, ' ', 31);
  toolkit::SoundDone();
  int16_t x = static_cast<int16_t>(60 * Config.CellWidth);
  int16_t y = static_cast<int16_t>(11 * Config.CellHeight);
  int16_t answer = 0;
  toolkit::WaitAnswer(x, y, answer);
}

}  // namespace engine
