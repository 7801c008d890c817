#include "engine/device_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "state/message_numbers.h"

namespace engine {
namespace {

const std::string kEsc = "\x1B";
const std::string kJobStart = kEsc + "E" + "\x01" + kEsc + "o\x01" + kEsc + ".\xE1\x01\x9B\x01";
const std::string kPassHeader = kEsc + std::string("|\0\x04\0\0\0\0EXIT\r", 12) + kEsc + "n\x07" +
                                std::string(32, '\xFF') + kEsc +
                                std::string("|\x01\x04\0\0\0\0", 7) +
                                "allocate (2401,1501)\rline (1,1)-(2400,1500),0,1,,0\r";
const std::string kPassTrailer =
    std::string("\rEXIT\r") + kEsc + std::string("|\x02\x04\0\0\0\0", 7) + "EXIT\r\x0C";
const std::string kSolid = "&hFFFFFFFFFFFFFFFF";

// Jobs on the page device; the window is the drawing area's, so its centre (267.5, 222.5) is
// the page's centre (1200, 750).
class PageDeviceTest : public engine_test::DeviceFixture {
 protected:
  void SetUp() override { Begin(); }

  // The drawing pass: what came between the header and the trailer.
  static std::string DrawingPass() {
    const std::string& all = Received();
    const size_t header = all.find(kPassHeader);
    EXPECT_NE(header, std::string::npos);
    EXPECT_EQ(all.substr(all.size() - kPassTrailer.size()), kPassTrailer);
    if (header == std::string::npos) return "";
    const size_t from = header + kPassHeader.size();
    return all.substr(from, all.size() - kPassTrailer.size() - from);
  }
};

TEST_F(PageDeviceTest, AnEmptyScriptStillSendsThePage) {
  Play("PAGE.VDV", {});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  EXPECT_EQ(Received(), kJobStart + kPassHeader + kPassTrailer);
}

TEST_F(PageDeviceTest, LinesAreCutToThePage) {
  struct Case {
    int16_t x1, y1, x2, y2, style;
    std::string sent;
  } cases[] = {
      {-100, 750, 1200, 750, 1, "line ( 1, 750)-( 1200, 750),0,0," + kSolid + ", 1\r"},
      {2500, 10, 2500, 900, 1, ""},  // beside the page
      {600, -20, 600, 1600, 3, "line ( 600, 1)-( 600, 1500),0,0,&HFFFF0000FFFF0000, 1\r"},
      {-100, -100, 100, 100, 1, "line ( 1, 1)-( 100, 100),0,0," + kSolid + ", 1\r"},
      {2300, 1400, 2500, 1600, 8, "line ( 2300, 1400)-( 2400, 1500),0,0,&HFFFFFFFF00FFFF00, 1\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    Begin();
    int16_t result = 0;
    SendPageLine(c.x1, c.y1, c.x2, c.y2, c.style, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Received(), c.sent);
  }
  Begin();
  tools::Choices.LineWidth = 3;
  int16_t result = 0;
  SendPageLine(1, 1, 2, 2, 1, result);
  EXPECT_EQ(Received(), "line ( 1, 1)-( 2, 2),0,0," + kSolid + ", 2\r");
}

TEST_F(PageDeviceTest, TheDrawingPassSendsTheShapes) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    std::string sent;
  } cases[] = {
      // The line ends beside the page at (0, 750); the line on from there is cut where it
      // enters the page.
      {"a line and a line on from it in its style",
       {"LINE,267.5,222.5,0,222.5,0,2", "LINETO,107,89"},
       "line ( 1200, 750)-( 1, 750),0,0,&HCCCCCCCCCCCCCCCC, 1\r"
       "line ( 1, 751)-( 480, 1200),0,0,&HCCCCCCCCCCCCCCCC, 1\r"},
      {"a paint with pattern 11 sends pattern 3",
       {"PAINT,267.5,222.5,11"},
       "paint ( 1200, 750), 3\r"},
      {"a filled box with pattern 0 paints pattern 1 at its middle",
       {"FILLBOX,107,89,428,356,0,0"},
       "line ( 480, 1200)-( 1920, 1200),0,0," + kSolid + ", 1\r" +
           "line ( 480, 1200)-( 480, 300),0,0," + kSolid + ", 1\r" +
           "line ( 1920, 1200)-( 1920, 300),0,0," + kSolid + ", 1\r" +
           "line ( 480, 300)-( 1920, 300),0,0," + kSolid + ", 1\r" + "paint ( 1200, 750), 1\r"},
      {"a pie with sweep 0 sends nothing", {"PIE,267.5,222.5,10,30,0"}, ""},
      {"a pie from 0 degrees starts at -360",
       {"PIE,267.5,222.5,10,0,90"},
       "circle ( 1200, 750), 38,,-360,-90\r"},
      {"pie angles come to 0..360 however far out they are",
       {"PIE,267.5,222.5,10,-725,1085"},
       "circle ( 1200, 750), 38,,-355,-360\r"},
      {"a sweep beyond 32 bits is held at the limit",
       {"PIE,267.5,222.5,10,0,1E25"},
       "circle ( 1200, 750), 38,,-360,-127\r"},
      {"text is not drawn in this pass; a stop is",
       {"TEXT,0,0,0,0,0,AB", "STOP", "LINE,0,0,1,1"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ::testing::internal::CaptureStderr();
    Play("PAGE.VDV", c.script);
    ::testing::internal::GetCapturedStderr();
    if (c.script.size() == 3) {
      // The stop ends the job in the drawing pass: no trailer.
      EXPECT_EQ(Player.LastEnd, PlaybackEnd::Message);
      EXPECT_EQ(Received().substr(Received().size() - kPassHeader.size()), kPassHeader);
      continue;
    }
    EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
    EXPECT_EQ(DrawingPass(), c.sent);
  }
}

TEST_F(PageDeviceTest, TextGoesBeforeTheDrawingPass) {
  Play("PAGE.VDV", {"LINE,0,0,1,1", "TEXT,267.5,222.5,0,2,0,ABC"});
  // One font selection for size 2, then each character at its page position (x 1200 is 176 + 4 x
  // 256, y 750 is 238 + 2 x 256), 6 world units (27 page units) apart in size 2.
  const std::string text = kEsc + "G" + kEsc + "z\x01\x02" + kEsc + ")\xB0\x04\xEE\x02" + "A" +
                           kEsc + ")\xCB\x04\xEE\x02" + "B" + kEsc + ")\xE6\x04\xEE\x02" + "C";
  EXPECT_EQ(Received().substr(0, kJobStart.size() + text.size() + kPassHeader.size()),
            kJobStart + text + kPassHeader);
}

TEST_F(PageDeviceTest, AWrongDriverStopsBeforeAnythingIsSent) {
  ASSERT_EQ(platform::WriteWholeFile("C:\\RASTER.VDV", "QV01=6\r\nQV 3=1\r\n"), 0);
  ASSERT_EQ(platform::WriteWholeFile("C:\\NOCOUNT.VDV", "QV01=7\r\nQV 3=0\r\n"), 0);
  struct Case {
    const char* driver;
    int16_t message;
  } cases[] = {{"", 5}, {"RASTER.VDV", 41}, {"NOCOUNT.VDV", 54}, {"MISSING.VDV", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    ::testing::internal::CaptureStderr();
    Play(c.driver, {"LINE,0,0,100,100"});
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player.LastEnd, PlaybackEnd::DeviceFailed);
    EXPECT_EQ(Player.ResultCode, c.message);
    EXPECT_NE(shown.find("message " + std::to_string(c.message) + ":"), std::string::npos) << shown;
    EXPECT_EQ(Received(), "");
  }
}

// The page device has no file output: with the file switch on its text still goes to the port,
// but the port is not checked first, so a printer that comes on line during the delivery wait
// takes the whole job.
TEST_F(PageDeviceTest, TheFileSwitchSkipsTheReadinessCheckButNotThePort) {
  struct Case {
    int16_t toFile;
    PlaybackEnd end;
    int16_t message;
    std::string sent;
  } cases[] = {
      {0, PlaybackEnd::DeviceFailed, state::kPrinterOffLine, ""},
      {1, PlaybackEnd::ScriptEnded, 0, kJobStart + kPassHeader + kPassTrailer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toFile);
    Begin("wait 5\nprinter lpt1 ready\nwait 1000000\n");
    platform::SetPrinterState(1, platform::kPrinterOffline, 0);
    DeviceJobs.Preset.PlotToFile = c.toFile;
    ::testing::internal::CaptureStderr();
    Play("PAGE.VDV", {});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player.LastEnd, c.end);
    EXPECT_EQ(Player.ResultCode, c.message);
    EXPECT_EQ(Received(), c.sent);
  }
}

TEST_F(PageDeviceTest, APrinterGoingOffLineEndsTheJob) {
  // The printer takes the job's start and goes off line while the text is collected.
  Begin("printer lpt1 offline\nwait 1000000\n");
  ::testing::internal::CaptureStderr();
  Play("PAGE.VDV", {"LINE,0,0,100,100"});
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::DeviceFailed);
  EXPECT_EQ(Player.ResultCode, state::kPrinterOffLine);
  EXPECT_EQ(Received(), kJobStart);
  // Only the output layer's message: the player adds none of its own.
  EXPECT_EQ(shown.find("message 8:"), shown.rfind("message "));
}

// A printer that runs out of paper or goes off line in the middle of a job on the plotter or the
// page device (the shipped drivers, on the port): the job stops with its message, and the next
// job, once the printer is back, sends whole.
TEST_F(PageDeviceTest, APrinterFaultInTheMiddleOfAJobEndsItAndTheNextJobSends) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) {
    lines.push_back("LINE," + std::to_string(i * 10) + ",0,100," + std::to_string(i * 5));
  }
  const struct {
    const char* state;
    int16_t message;
  } faults[] = {{"paperout", state::kPrinterOutOfPaper}, {"offline", state::kPrinterOffLine}};
  for (const char* driver : {"PLOTTER.VDV", "PRNPAGE.VDV"}) {
    std::filesystem::copy_file(engine_test::kInstallation / driver, drive_ / driver,
                               std::filesystem::copy_options::overwrite_existing);
    DeviceJobs.Preset.PlotToFile = 0;
    Play(driver, lines);
    ASSERT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
    const std::string whole = Received();
    for (const auto& fault : faults) {
      SCOPED_TRACE(std::string(driver) + " " + fault.state);
      Begin(std::string("wait 3\nprinter lpt1 ") + fault.state + "\nwait 1000000\n");
      std::filesystem::copy_file(engine_test::kInstallation / driver, drive_ / driver,
                                 std::filesystem::copy_options::overwrite_existing);
      DeviceJobs.Preset.PlotToFile = 0;
      ::testing::internal::CaptureStderr();
      Play(driver, lines);
      const std::string shown = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(Player.LastEnd, PlaybackEnd::DeviceFailed);
      EXPECT_EQ(Player.ResultCode, fault.message);
      EXPECT_NE(shown.find("message " + std::to_string(fault.message) + ":"), std::string::npos)
          << shown;
      const std::string first = Received();
      EXPECT_GT(first.size(), 0u);
      EXPECT_LT(first.size(), whole.size());
      platform::SetPrinterState(1, platform::kPrinterReady, 0);
      Play(driver, lines);
      EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
      EXPECT_EQ(Received().substr(first.size()), whole);
    }
    Begin();
  }
}

}  // namespace
}  // namespace engine
