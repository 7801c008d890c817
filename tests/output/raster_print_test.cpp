#include "output/raster_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/picture_capture.h"
#include "print_fixture.h"
#include "state/message_numbers.h"

namespace picture_test {
namespace {

using output::PrintSettings;

struct Dot {
  int x, y, colour;
};

platform::PlanarImage Picture(int width, int height, int planes, const std::vector<Dot>& dots) {
  platform::PlanarImage image = platform::PlanarImage::Blank(width, height, planes);
  for (const Dot& d : dots) image.SetPixelColour(d.x, d.y, d.colour);
  return image;
}

std::string Spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

// n dot columns of b bytes, all 0 but the given (byte index, value) pairs.
std::string Columns(size_t bytes, const std::vector<std::pair<size_t, int>>& set) {
  std::string columns(bytes, '\0');
  for (const auto& [at, value] : set) columns[at] = static_cast<char>(value);
  return columns;
}

// A pin printer's band line: margin, prefix, the column count low and high, columns, CR.
std::string Line(int margin, const std::string& prefix, int count, const std::string& columns) {
  return Spaces(margin) + prefix + static_cast<char>(count % 256) + static_cast<char>(count / 256) +
         columns + "\r";
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string ShippedDot9() {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                    "data" / "install" / "DOT9.RDV";
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class RasterPrintTest : public PrintFixture {
 protected:
  void UseDriverText(const std::string& text) {
    ASSERT_EQ(platform::WriteWholeFile("C:\\T.RDV", text), 0);
    Config.RasterDriverName = "T.RDV";
    output::InitPrintSettings();
  }
  void PutPictureOf(const platform::PlanarImage& image, int16_t videoMode) {
    PutFile("P.MSP", output::EncodePictureFile(image, 535, 445, videoMode));
  }
};

const std::string kDot9Init = "\x1b@\x1bU\x01";
const std::string kDot9Band = "\x1bJ\x18";
const std::string kDot9Line = "\x1b*\x05";

struct PrintCase {
  const char* what;
  std::string driver;  // the file's text
  platform::PlanarImage picture;
  int16_t videoMode;
  int16_t horizontal, vertical;
  int16_t dotsDown;  // DotsPerPixelY set in the settings; 0 keeps the driver's
  std::string expected;
};

TEST_F(RasterPrintTest, EachDeviceTypeGetsItsSequencesAndDots) {
  const std::vector<PrintCase> cases = {
      // 20 x 24 on the 9-pin printer at 72 dpi: three bands, the middle one blank; the padding
      // of the last word is not printed. Centred: 36 + (7 x 72 - 32) / 2 = 272 dots, 37 spaces.
      {"9 pins, the shipped driver", ShippedDot9(), Picture(20, 24, 4, {{0, 0, 15}, {19, 23, 3}}),
       18, 2, 2, 0,
       kDot9Init + Line(37, kDot9Line, 20, Columns(20, {{0, 0x80}})) +
           Line(37, kDot9Line, 20, Columns(20, {{0, 0x80}})) + kDot9Band + kDot9Band +
           Line(37, kDot9Line, 20, Columns(20, {{19, 0x01}})) +
           Line(37, kDot9Line, 20, Columns(20, {{19, 0x01}})) + kDot9Band + kDot9Init},
      // A 640 x 200 picture doubles the dots down: 2 becomes 4, two rows a band.
      {"9 pins, a picture of mode 6", ShippedDot9(), Picture(16, 2, 1, {{0, 1, 1}}), 6, 2, 2, 2,
       kDot9Init + Line(38, kDot9Line, 16, Columns(16, {{0, 0x0F}})) +
           Line(38, kDot9Line, 16, Columns(16, {{0, 0x0F}})) + kDot9Band + kDot9Init},
      // So does one of mode 14, the 16-colour 640 x 200 screen.
      {"9 pins, a picture of mode 14", ShippedDot9(), Picture(16, 2, 4, {{0, 1, 15}}), 14, 2, 2, 2,
       kDot9Init + Line(38, kDot9Line, 16, Columns(16, {{0, 0x0F}})) +
           Line(38, kDot9Line, 16, Columns(16, {{0, 0x0F}})) + kDot9Band + kDot9Init},
      // 100 pixels, 2 dots each: 200 columns of 3 bytes; left: half an inch, 5 spaces.
      {"24 pins",
       Lines({"QV01=2", "QV03=1", "QV04=180", "QV05=2", "QV06=1", "QV07=027064", "QV08=027074024",
              "QV09=013", "QV11=027042039"}),
       Picture(100, 24, 4, {{99, 0, 15}, {0, 23, 15}}), 18, 1, 2, 0,
       "\x1b@" +
           Line(5, "\x1b*'", 200, Columns(600, {{2, 0x01}, {5, 0x01}, {594, 0x80}, {597, 0x80}})) +
           "\r" +
           Line(5, "\x1b*'", 200, Columns(600, {{2, 0x01}, {5, 0x01}, {594, 0x80}, {597, 0x80}})) +
           "\x1bJ\x18" + "\x1b@"},
      // Ribbon codes 1 and 4; colour 1 prints in 1, colour 4 in 4, colour 5 in both.
      {"8 pins in colour",
       Lines({"QV01=3", "QV03=2", "QV04=72", "QV05=1", "QV06=1", "QV07=027064", "QV08=027074024",
              "QV10=013", "QV11=027042005", "QV22=027114", "QV23=0104", "QV26=1", "QV32=4",
              "QV34=1", "QV35=4"}),
       Picture(3, 1, 4, {{0, 0, 1}, {1, 0, 4}, {2, 0, 5}}), 18, 1, 2, 0,
       "\x1b@" + std::string("\x1br\x01") +
           Line(5, "\x1b*\x05", 3, Columns(3, {{0, 0x80}, {2, 0x80}})) +
           Line(5, "\x1b*\x05", 3, Columns(3, {{0, 0x80}, {2, 0x80}})) + "\r" +
           std::string("\x1br\x04") + Line(5, "\x1b*\x05", 3, Columns(3, {{1, 0x80}, {2, 0x80}})) +
           Line(5, "\x1b*\x05", 3, Columns(3, {{1, 0x80}, {2, 0x80}})) + "\r" + "\x1bJ\x18" +
           "\x1b@"},
      // Right: 150 + 7 x 300 - 16 = 2234 dots, 74 tenths; bottom: 3000 - 2 = 2998 dots, 59
      // lines; then the page setting, the rows with their byte counts, the closing sequences.
      {"page printer, decimal",
       Lines({"QV01=5", "QV03=1", "QV04=300", "QV05=1", "QV06=1", "QV07=027069", "QV08=013",
              "QV11=027042114065", "QV12=027042098", "QV13=087", "QV14=027042114066", "QV15=012",
              "QV16=027038108", "QV17=088", "QV18=027038097", "QV19=082", "QV20=027038097",
              "QV21=067"}),
       Picture(16, 2, 4, {{0, 0, 15}, {15, 1, 15}}), 18, 3, 3, 0,
       std::string("\x1b"
                   "E") +
           "\x1b&a74C" + "\x1b&a59R" + "\x1b&l1X" + "\x1b*rA" + "\x1b*b2W" +
           std::string("\x80\x00", 2) + "\r" + "\x1b*b2W" + std::string("\x00\x01", 2) + "\r" +
           "\x1b*rB" + "\x0c" +
           "\x1b"
           "E"},
      // Binary numbers: the size after the start, the position after the rows; each row sent
      // twice for 2 dots down, each pixel 2 dots across.
      {"page printer, binary",
       Lines({"QV01=6", "QV03=1", "QV04=300", "QV05=2", "QV06=1", "QV07=027069", "QV08=013",
              "QV11=027042", "QV14=027043", "QV15=012", "QV16=027038"}),
       Picture(16, 1, 4, {{0, 0, 15}}), 18, 1, 1, 2,
       std::string("\x1b"
                   "E") +
           "\x1b&\x01" + "\x1b*" + std::string("\x20\x00\x02\x00", 4) +
           std::string("\xC0\x00\x00\x00", 4) + "\r" + std::string("\xC0\x00\x00\x00", 4) + "\r" +
           "\x1b+" + std::string("\x96\x00\x2c\x01", 4) + "\x0c" +
           "\x1b"
           "E"},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.what);
    BeginPrinting();
    UseDriverText(c.driver);
    ASSERT_EQ(toolkit::Messages.LastShown, 0);
    PrintSettings.HorizontalPlacement = c.horizontal;
    PrintSettings.VerticalPlacement = c.vertical;
    if (c.dotsDown != 0) output::DeviceOutput.DotsPerPixelY = c.dotsDown;
    PutPictureOf(c.picture, c.videoMode);
    int16_t result = -9;
    output::RunPrintJob("C:", "P.MSP", false, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(toolkit::Messages.LastShown, 0);
    EXPECT_EQ(Received(), c.expected);
    EXPECT_FALSE(output::PictureBuffers().upper.Whole());  // released
  }
}

// A picture from another program may have the padding bits of its last word set; they are not
// part of the picture: the pin printer prints no stray dot columns, the page printer (which sends
// whole words) sends them blank.
TEST_F(RasterPrintTest, ThePaddingBitsOfAForeignPicturePrintNothing) {
  std::vector<Dot> all;
  for (int x = 0; x < 13; ++x) all.push_back({x, 0, 1});
  std::vector<uint8_t> file = output::EncodePictureFile(Picture(13, 1, 1, all), 535, 445, 18);
  file[32 + 1] = static_cast<uint8_t>(file[32 + 1] & ~0x07);  // pixels 13 to 15 drawn too
  const std::string pinLine = Line(38, kDot9Line, 13, std::string(13, '\x80'));
  const struct {
    const char* what;
    std::string driver;
    std::string expected;
  } cases[] = {
      {"pins", ShippedDot9(), kDot9Init + pinLine + pinLine + kDot9Band + kDot9Init},
      {"page",
       Lines({"QV01=5", "QV03=1", "QV04=300", "QV05=1", "QV06=1", "QV12=027042098", "QV13=087"}),
       "2W" + std::string("\xFF\xF8", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BeginPrinting();
    UseDriverText(c.driver);
    PutFile("P.MSP", file);
    int16_t result = -9;
    output::RunPrintJob("C:", "P.MSP", false, result);
    EXPECT_EQ(result, 0);
    if (std::string(c.what) == "pins") {
      EXPECT_EQ(Received(), c.expected);
    } else {
      EXPECT_NE(Received().find(c.expected), std::string::npos);
    }
  }
}

TEST_F(RasterPrintTest, TheMarginFollowsThePlacementAndThePaper) {
  // 64 pixels of 16 dots at 180 dpi: W = 1024 dots; a wider picture leaves no margin.
  struct Case {
    int16_t placement, dotsAcross;
    int spaces;
  } cases[] = {{1, 6, 0}, {1, 4, 5}, {2, 4, 11}, {3, 4, 18}, {2, 6, 0}, {3, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.placement << " " << c.dotsAcross);
    BeginPrinting();
    UseDriverText(Lines({"QV01=1", "QV03=1", "QV04=180", "QV05=4", "QV06=1", "QV11=065"}));
    PrintSettings.HorizontalPlacement = c.placement;
    output::DeviceOutput.DotsPerPixelX = c.dotsAcross;
    // dx 4 gives W = 4 x 16 x 16 = 1024; dx 6 gives 1536 > 1440 dots of paper.
    PutPictureOf(Picture(256, 1, 4, {{0, 0, 15}}), 18);
    int16_t result = -9;
    output::RunPrintJob("C:", "P.MSP", false, result);
    ASSERT_EQ(result, 0);
    const size_t prefix = Received().find('A');
    EXPECT_EQ(prefix, static_cast<size_t>(c.spaces));
    EXPECT_EQ(Received().substr(0, prefix), Spaces(c.spaces));
  }
}

TEST_F(RasterPrintTest, RefusedJobsSendNothing) {
  const std::string mono = "QV01=1\r\nQV03=1\r\nQV04=72\r\nQV05=1\r\nQV07=027064\r\n";
  struct Case {
    const char* what;
    std::string driver;  // empty: no driver chosen
    const char* picture;
    int printer;
    int16_t code;
    std::string extra;  // the second line of the message
  } cases[] = {
      {"no driver", "", "P.MSP", platform::kPrinterReady, state::kNoDriverChosen, ""},
      {"no picture", mono + "QV06=1", "", platform::kPrinterReady, state::kNoPictureChosen, ""},
      {"printer off line", mono + "QV06=1", "P.MSP", platform::kPrinterOffline,
       state::kPrinterOffLine, ""},
      {"a vector driver", "QV01=7\r\nQV03=1\r\nQV04=72\r\nQV05=1\r\nQV06=1", "P.MSP",
       platform::kPrinterReady, state::kWrongDriverKind, "T.RDV"},
      {"two colours on a mono printer", mono + "QV06=1\r\nQV03=2\r\nQV23=0104", "P.MSP",
       platform::kPrinterReady, 54, "T.RDV"},
      {"two colours without their codes", "QV01=3\r\nQV03=2\r\nQV04=72\r\nQV05=1\r\nQV06=1",
       "P.MSP", platform::kPrinterReady, 54, "T.RDV"},
      {"a resolution too low", mono + "QV06=1\r\nQV04=50", "P.MSP", platform::kPrinterReady, 54,
       "T.RDV"},
      {"8 pins cut in thirds", mono + "QV06=3", "P.MSP", platform::kPrinterReady, 54, "T.RDV"},
      {"a picture that is not there", mono + "QV06=1", "NONE.MSP", platform::kPrinterReady, 3,
       "NONE.MSP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeginPrinting();
    if (!c.driver.empty()) UseDriverText(c.driver + "\r\n");
    platform::SetPrinterState(1, c.printer, 0);
    PutPictureOf(Picture(16, 8, 4, {{0, 0, 15}}), 18);
    testing::internal::CaptureStderr();
    int16_t result = -9;
    output::RunPrintJob("C:", c.picture, false, result);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.code);
    EXPECT_EQ(toolkit::Messages.LastShown, c.code);
    const std::string message = "message " + std::to_string(c.code) + ": E" +
                                std::to_string(c.code) +
                                (c.extra.empty() ? "" : " (" + c.extra + ")");
    EXPECT_EQ(said, message + "\n");
    EXPECT_EQ(Received(), "");
  }
}

TEST_F(RasterPrintTest, EscStopsThePrintingAndStillEndsTheJob) {
  // Five bands with dots; Esc is read before the second band.
  std::vector<Dot> dots;
  for (int band = 0; band < 5; ++band) dots.push_back({0, 8 * band, 15});
  const std::string band = Line(38, kDot9Line, 16, Columns(16, {{0, 0x80}}));
  struct Case {
    const char* what;
    std::string script;
    std::string received;
  } cases[] = {
      {"printed to the end", "key Enter\nwait 10\nkey Enter",
       kDot9Init + band + band + kDot9Band + band + band + kDot9Band + band + band + kDot9Band +
           band + band + kDot9Band + band + band + kDot9Band + kDot9Init},
      {"Esc while printing", "key Enter\nwait 1\nkey Esc\nkey Enter",
       kDot9Init + band + band + kDot9Band + kDot9Init},
      {"not started", "key Esc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeginPrinting(c.script);
    UseDriverText(ShippedDot9());
    PutPictureOf(Picture(16, 40, 4, dots), 18);
    output::PrintPicture("C:", "P.MSP");
    EXPECT_EQ(Received(), c.received);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    EXPECT_EQ(toolkit::Windows.Stack[1], 0);  // every window closed
  }
}

std::string ShippedDriver(const std::string& name) {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                    "data" / "install" / name;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A printer that goes off line or runs out of paper in the middle of a job, on every kind of
// raster printer: the job stops with its message, the program goes on, and the next job, once the
// printer is back, prints whole.
TEST_F(RasterPrintTest, APrinterFaultInTheMiddleOfAJobEndsItAndTheNextJobPrints) {
  std::vector<Dot> dots;
  for (int row = 0; row < 40; row += 3) dots.push_back({row % 16, row, 15});
  const platform::PlanarImage picture = Picture(16, 40, 4, dots);
  const struct {
    const char* state;
    int16_t message;
  } faults[] = {{"paperout", state::kPrinterOutOfPaper}, {"offline", state::kPrinterOffLine}};
  for (const char* driver :
       {"DOT9.RDV", "PIN24.RDV", "DOT9COL.RDV", "PIN24COL.RDV", "PAGE75.RDV", "PAGEBIN.RDV"}) {
    // The job as a printer that keeps working receives it.
    BeginPrinting("key Enter\nwait 300\nkey Enter\n");
    UseDriverText(ShippedDriver(driver));
    PutPictureOf(picture, 18);
    output::PrintPicture("C:", "P.MSP");
    const std::string whole = Received();
    for (const auto& fault : faults) {
      SCOPED_TRACE(std::string(driver) + " " + fault.state);
      // Start, the fault after two bands or rows, the progress window closed; the printer back,
      // the second job started and closed. (A key typed while printing would be taken as the
      // print's own: the waits hold the next one back.)
      BeginPrinting(std::string("key Enter\nwait 2\nprinter lpt1 ") + fault.state +
                    "\nwait 300\nkey Enter\nprinter lpt1 ready\nkey Enter\nwait 300\nkey Enter\n");
      UseDriverText(ShippedDriver(driver));
      PutPictureOf(picture, 18);
      ::testing::internal::CaptureStderr();
      output::PrintPicture("C:", "P.MSP");
      const std::string shown = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(shown.find("message " + std::to_string(fault.message) + ":"), std::string::npos)
          << shown;
      const std::string first = Received();
      EXPECT_LT(first.size(), whole.size());
      EXPECT_EQ(whole.compare(0, first.size(), first), 0) << "the first job sent a part of itself";
      output::PrintPicture("C:", "P.MSP");
      EXPECT_EQ(Received().substr(first.size()), whole);
      EXPECT_EQ(host_.PendingSteps(), 0u);
      EXPECT_EQ(toolkit::Windows.Stack[1], 0);  // every window closed
    }
  }
}

}  // namespace
}  // namespace picture_test
