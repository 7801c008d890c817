#include "output/raster_print.h"

#include <algorithm>
#include <array>

#include "base/basic_numbers.h"
#include "drivers/driver_files.h"
#include "output/device_output.h"
#include "output/picture_capture.h"
#include "output/picture_file.h"
#include "output/print_settings.h"
#include "platform/devices/keyboard.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/number_fields.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace output {

namespace {

using platform::PlanarImage;
using state::Config;

constexpr int16_t kOutOfRange = state::kDriverValueOutOfRange;
constexpr int kStartQuestionText = 195;
constexpr int kRunningText = 197;
constexpr int kBytesFreeText = 190;
constexpr int32_t kLineReserve = 6000;
constexpr int kMostWords = 32;
constexpr int kMixEntries = 32;
constexpr char kEscape = 27;

// Driver keys the job reads.
enum Key : size_t {
  kType = 1,
  kColours = 3,
  kResolution = 4,
  kInitialise = 7,
  kEndOfBand = 8,  // of a dot row on page printers
  kBetweenPasses = 9,
  kAfterColour = 10,
  kLinePrefix = 11,  // the start of the picture on page printers
  kRowHeadStart = 12,
  kRowHeadEnd = 13,
  kAfterRows = 14,
  kClosing = 15,
  kPageStart = 16,
  kPageEnd = 17,
  kTopMarginStart = 18,
  kTopMarginEnd = 19,
  kLeftMarginStart = 20,
  kLeftMarginEnd = 21,
  kColourPrefix = 22,
  kColourCodes = 23,
};

int16_t KeyNumber(const std::string& text) { return base::Cint(toolkit::NumberValue(text)); }

std::string Bytes16(int32_t value) {
  std::string text;
  text += static_cast<char>(value & 0xFF);
  text += static_cast<char>((value >> 8) & 0xFF);
  return text;
}

// What one job has worked out from the driver, the settings and the picture.
struct Job {
  drivers::DriverKeyTable keys;
  int16_t type = 0, colours = 1, dpi = 0, pins = 0;
  int16_t dx = 1, dy = 1, passes = 1;
  int16_t width = 0, rows = 0, words = 0;
  int32_t dotsWide = 0, dotsHigh = 0;  // W and H
  int32_t leftOffset = 0, topOffset = 0;
  std::array<int16_t, kMixEntries + 1> mix{};  // entry 0 is not used
  std::string linePrefix;                      // key 11 with the margin's spaces in front

  const std::string& Key(size_t n) const { return keys[n]; }
  const drivers::DeviceKind& Kind() const { return drivers::KindOf(type); }
  bool PagePrinter() const { return Kind().PagePrinter(); }
  bool DecimalCounts() const { return Kind().pageCounts == drivers::PageCounts::Decimal; }
  // The printer colour code of ribbon colour c (1 to colours).
  int16_t ColourCode(int c) const {
    const std::string& codes = keys[kColourCodes];
    const size_t at = static_cast<size_t>(2 * c - 2);
    return at < codes.size() ? KeyNumber(codes.substr(at, 2)) : int16_t{0};
  }
  // Whether a pixel of screen colour k is printed in the colour of code.
  bool Mixes(int k, int16_t code) const {
    return k >= 0 && k < 16 &&
           (mix[static_cast<size_t>(2 * k + 1)] == code ||
            mix[static_cast<size_t>(2 * k + 2)] == code);
  }
};

// One send; false (and result set) when it failed. An empty text is no failure.
bool Send(const std::string& text, int16_t& result) {
  int16_t sent = 0;
  SendToDevice(text, sent);
  if (sent == 0) return true;
  result = sent;
  return false;
}

bool EscapePressed() {
  int16_t ascii = 0, code = 0;
  toolkit::ReadKey(ascii, code);
  return ascii == kEscape;
}

// The driver's values against their ranges; the last failure counts.
int16_t CheckDriver(Job& job) {
  const drivers::DriverKeyTable& k = job.keys;
  int16_t failure = 0;
  job.type = KeyNumber(k[kType]);
  DeviceOutput.RasterDeviceType = job.type;
  if (!job.Kind().raster) failure = state::kWrongDriverKind;
  job.colours = KeyNumber(k[kColours]);
  const int codes = std::max<int>(1, static_cast<int>(k[kColourCodes].size() / 2));
  if (job.colours < 1 || job.colours > codes) failure = kOutOfRange;
  if (job.colours > 1 && !job.Kind().colour) failure = kOutOfRange;
  job.dpi = KeyNumber(k[kResolution]);
  if (job.dpi < 60 || job.dpi > 360) failure = kOutOfRange;
  job.dx = DeviceOutput.DotsPerPixelX;
  job.dy = DeviceOutput.DotsPerPixelY;
  if (job.dx < 1 || job.dx > 6) failure = kOutOfRange;
  if (job.dy < 1 || job.dy > 4) failure = kOutOfRange;
  job.pins = job.Kind().pins;
  if (job.pins == 8 && job.dy == 3) failure = kOutOfRange;  // 8 pins are not split in thirds
  return failure;
}

// The placement on the paper, in printer dots, and the margin that goes with it.
void Place(Job& job) {
  const PrintSettingsState& s = PrintSettings;
  const float dpi = job.dpi;
  const float wide = static_cast<float>(job.dotsWide);
  const float half = static_cast<float>(job.dpi / 2);
  float left = half + ((s.PrintWidth - 1) * dpi - wide) / 2;
  if (s.HorizontalPlacement == 1) left = dpi * s.PrintWidth < wide ? 0.0f : half;
  if (s.HorizontalPlacement == 3) left = half + (s.PrintWidth - 1) * dpi - wide;
  job.leftOffset = left < half ? 0 : static_cast<int32_t>(base::Fix(left));

  const float high = static_cast<float>(job.dotsHigh);
  float top = dpi + (9 * dpi - high) / 2;
  if (s.VerticalPlacement == 1) top = dpi;
  if (s.VerticalPlacement == 3) top = 10 * dpi - high;
  job.topOffset = top < dpi ? 0 : static_cast<int32_t>(base::Fix(top));
}

// Steps before the picture: initialisation, margins and the page setting. false when a send
// failed; the job then ends without sending the initialisation again.
bool SendPreamble(Job& job, int16_t& result) {
  if (!Send(job.Key(kInitialise), result)) return false;
  Place(job);
  const int16_t margin = base::Cint(
      base::Fix(10.0f / static_cast<float>(job.dpi) * static_cast<float>(job.leftOffset)));
  job.linePrefix = job.Key(kLinePrefix);
  if (margin > 0 && job.pins > 0)
    job.linePrefix = std::string(static_cast<size_t>(margin), ' ') + job.linePrefix;
  if (margin > 0 && job.DecimalCounts()) {
    if (!Send(job.Key(kLeftMarginStart) + toolkit::FormatInt(margin, 2) + job.Key(kLeftMarginEnd),
              result)) {
      return false;
    }
  }
  if (!job.PagePrinter()) return true;
  if (job.DecimalCounts() && job.topOffset > 0) {
    const int16_t lines = base::Cint(
        base::Fix(6.0f / static_cast<float>(job.dpi) * static_cast<float>(job.topOffset)));
    if (!Send(job.Key(kTopMarginStart) + toolkit::FormatInt(lines, 2) + job.Key(kTopMarginEnd),
              result)) {
      return false;
    }
  }
  const int16_t page = PrintSettings.PageSetting;
  const std::string setting = job.DecimalCounts() ? toolkit::FormatInt(page, 2) + job.Key(kPageEnd)
                                                  : std::string(1, static_cast<char>(page & 0xFF));
  return Send(job.Key(kPageStart) + setting, result);
}

// The colour of a pixel in the picture's planes; -1 beyond the picture's width.
int PixelColour(const PlanarImage& image, int x, int y) {
  const int colour = image.PixelColour(x, y);
  if (colour < 0) return colour;
  const int planes = std::clamp<int>(Pictures.PicturePlanes, 1, 4);
  return colour & ((1 << planes) - 1);
}

// The dot columns of the band from picture row top of the image: each pixel across gives dx
// columns of pins / 8 bytes, the top dots first.
template <typename Inked>
std::string BandColumns(const Job& job, const PlanarImage& image, int top, Inked inked) {
  const size_t columnBytes = static_cast<size_t>(job.pins / 8);
  const int across = std::min<int>(image.width, 16 * job.words);
  std::string columns;
  columns.reserve(static_cast<size_t>(across * job.dx) * columnBytes);
  std::string column(columnBytes, '\0');
  for (int x = 0; x < across; ++x) {
    std::fill(column.begin(), column.end(), '\0');
    for (int k = 0; k < job.passes && top + k < image.height; ++k) {
      if (!inked(PixelColour(image, x, top + k))) continue;
      for (int d = k * job.dy; d < (k + 1) * job.dy && d < job.pins; ++d) {
        column[static_cast<size_t>(d / 8)] =
            static_cast<char>(column[static_cast<size_t>(d / 8)] | (0x80 >> (d % 8)));
      }
    }
    for (int repeat = 0; repeat < job.dx; ++repeat) columns += column;
  }
  return columns;
}

// The two passes of a band line with the sequence between them and the one after them; a line
// without a dot is not sent.
bool SendBandLine(const Job& job, const std::string& columns, size_t afterKey, int16_t& result) {
  const bool blank = std::all_of(columns.begin(), columns.end(), [](char c) { return c == '\0'; });
  const int32_t count = static_cast<int32_t>(columns.size() / static_cast<size_t>(job.pins / 8));
  const std::string line = blank ? "" : job.linePrefix + Bytes16(count) + columns + "\r";
  return Send(line, result) && Send(job.Key(kBetweenPasses), result) && Send(line, result) &&
         Send(job.Key(afterKey), result);
}

bool SendBand(const Job& job, const PlanarImage& image, int top, int16_t& result) {
  if (!job.Kind().colour) {
    return SendBandLine(job, BandColumns(job, image, top, [](int k) { return k > 0; }), kEndOfBand,
                        result);
  }
  for (int c = 1; c <= job.colours; ++c) {
    const int16_t code = job.ColourCode(c);
    if (!Send(job.Key(kColourPrefix) + static_cast<char>(code & 0xFF), result)) return false;
    const std::string columns =
        BandColumns(job, image, top, [&](int k) { return job.Mixes(k, code); });
    if (!SendBandLine(job, columns, kAfterColour, result)) return false;
  }
  return Send(job.Key(kEndOfBand), result);
}

// One picture row as packed dots, each pixel dx dots wide, the last word's padding included.
std::string RowDots(const Job& job, const PlanarImage& image, int y) {
  std::string dots;
  int bits = 0, filled = 0;
  for (int x = 0; x < 16 * job.words; ++x) {
    const bool inked = PixelColour(image, x, y) > 0;
    for (int repeat = 0; repeat < job.dx; ++repeat) {
      bits = bits << 1 | (inked ? 1 : 0);
      if (++filled == 8) {
        dots += static_cast<char>(bits);
        bits = filled = 0;
      }
    }
  }
  return dots;
}

// false when printing stopped (Esc or a failed send).
bool PrintPinBands(const Job& job, int16_t& result) {
  const toolkit::SavedAreaSlot& buffers = PictureBuffers();
  for (const PlanarImage* image : {&buffers.upper, &buffers.lower}) {
    if (!image->Whole()) continue;
    for (int top = 0; top < image->height; top += job.passes) {
      if (EscapePressed()) {
        result = kOutputEscaped;
        return false;
      }
      if (!SendBand(job, *image, top, result)) return false;
    }
  }
  return true;
}

bool PrintPageRows(const Job& job, int16_t& result) {
  std::string start = job.Key(kLinePrefix);
  std::string after = job.Key(kAfterRows);
  if (job.Kind().pageCounts == drivers::PageCounts::Binary) {
    start += Bytes16(job.dotsWide) + Bytes16(job.dotsHigh);
    after += Bytes16(job.leftOffset) + Bytes16(job.topOffset);
  }
  if (!Send(start, result)) return false;
  const toolkit::SavedAreaSlot& buffers = PictureBuffers();
  for (const PlanarImage* image : {&buffers.upper, &buffers.lower}) {
    if (!image->Whole()) continue;
    for (int y = 0; y < image->height; ++y) {
      if (EscapePressed()) {
        result = kOutputEscaped;
        return false;
      }
      std::string row = RowDots(job, *image, y);
      if (job.DecimalCounts()) {
        row = job.Key(kRowHeadStart) + toolkit::FormatInt(static_cast<int32_t>(row.size()), 6) +
              job.Key(kRowHeadEnd) + row;
      }
      for (int repeat = 0; repeat < job.dy; ++repeat) {
        if (!Send(row, result) || !Send(job.Key(kEndOfBand), result)) return false;
      }
    }
  }
  return Send(after, result) && Send(job.Key(kClosing), result);
}

// The picture's sizes, and the memory the longest print line needs.
bool MeasurePicture(Job& job, int16_t& result) {
  const toolkit::SavedAreaSlot& buffers = PictureBuffers();
  const int16_t mode = Pictures.PictureVideoMode;
  if (mode == 6 || mode == 14) job.dy = static_cast<int16_t>(2 * job.dy);  // 640 x 200 screens
  job.passes = job.pins == 0
                   ? int16_t{1}
                   : std::max<int16_t>(1, base::Cint(static_cast<double>(job.pins) / job.dy));
  job.width = buffers.upper.width;
  job.rows = static_cast<int16_t>(buffers.upper.height + buffers.lower.height);
  job.words = static_cast<int16_t>(std::min(kMostWords, (job.width + 15) / 16));
  job.dotsWide = int32_t{job.words} * 16 * job.dx;
  job.dotsHigh = int32_t{job.rows} * job.dy;

  const int32_t bytesPerColumn = job.pins == 24 ? 3 : 1;
  const int32_t needed = job.dx * bytesPerColumn * job.words * 32 + kLineReserve;
  const int32_t free = platform::FreeArrayMemory();
  if (needed <= free - platform::kMemoryReserve) return true;
  result = state::kNotEnoughMemory;
  toolkit::MessageBox(state::DialogueText(kBytesFreeText) + base::NumberText(free), result);
  return false;
}

void ShowProgressWindow(int16_t& x, int16_t& y) {
  x = toolkit::kAnswerOnly;
  toolkit::OpenWindow(30, 8, 64, 12, x, y);
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteText(9, 32, state::DialogueText(kRunningText));
  platform::FlushKeyboard();
}

void CloseProgressWindow(int16_t x, int16_t y) {
  platform::SetColours(Config.MessageColour, Config.BackColour);
  platform::WriteRepeated(9, 32, 32, 31);
  toolkit::SoundDone();
  int16_t answer = toolkit::kAnswerMode;
  toolkit::WaitAnswer(x, y, answer);
  platform::SetColours(Config.CurrentColour, Config.BackColour);
}

// The job once the port is ready: the driver, the picture and its bands or rows.
void RunStartedJob(const std::string& directory, const std::string& name, bool showProgress,
                   int16_t& result) {
  Job job;
  drivers::LoadDriverKeys(Config.RasterDriverName, job.keys, drivers::kDriverKeyCount, result);
  if (result != 0) return;
  result = CheckDriver(job);
  if (result != 0) {
    toolkit::MessageBox(Config.RasterDriverName, result);
    return;
  }
  DescribeDeviceJob(job.keys);
  if (job.Kind().colour) {
    for (size_t i = 1; i <= kMixEntries; ++i) job.mix[i] = KeyNumber(job.keys[kColourCodes + i]);
  }

  // The job owns the picture buffers from here on; emptied first, they show whether the file
  // held a picture at all.
  ReleasePictureBuffers();
  LoadPicture(directory, name, job.colours, result);
  if (result != 0 || !PictureBuffers().upper.Whole()) {
    ReleasePictureBuffers();
    return;
  }
  if (!MeasurePicture(job, result) || !SendPreamble(job, result)) {
    ReleasePictureBuffers();
    return;
  }

  int16_t x = 0, y = 0;
  if (showProgress) ShowProgressWindow(x, y);
  if (job.PagePrinter()) {
    PrintPageRows(job, result);
  } else {
    PrintPinBands(job, result);
  }
  // Every picture that was started ends with the initialisation, after Esc too.
  Send(job.Key(kInitialise), result);
  // All is out: the job ends before the progress window waits for its answer.
  EndPrinterJob();
  ReleasePictureBuffers();
  if (showProgress) CloseProgressWindow(x, y);
}

}  // namespace

void RunPrintJob(const std::string& directory, const std::string& name, bool showProgress,
                 int16_t& result) {
  result = 0;
  if (Config.RasterDriverName.empty()) {
    result = state::kNoDriverChosen;
  } else if (name.empty()) {
    result = state::kNoPictureChosen;
  }
  if (result != 0) {
    toolkit::MessageBox("", result);
    return;
  }
  CheckPrinterReady(result);
  if (result != 0) return;
  RunStartedJob(directory, name, showProgress, result);
  // A job that stopped early ends as well.
  EndPrinterJob();
}

void PrintPicture(const std::string& directory, const std::string& name) {
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(30, 5, 60, 9, x, y);
  toolkit::HidePointer();
  platform::SetColours(Config.MessageColour, Config.BackColour);
  const std::string& question = state::DialogueText(kStartQuestionText);
  platform::WriteText(6, base::Cint(45 - static_cast<double>(question.size()) / 2), question);
  int16_t answer = toolkit::kAnswerMode;
  toolkit::WaitAnswer(x, y, answer);
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  if (answer != toolkit::kAnswerOk) return;
  int16_t result = 0;
  RunPrintJob(directory, name, true, result);
}

}  // namespace output
