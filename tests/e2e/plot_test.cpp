// tracelin-batch plot end to end: a script plotted through the sample plotter driver into a file,
// and the refusal of a driver that is not a vector driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPlotterDriver =
    fs::path(FIXTURES_DIR "/../../data/install/PLOTTER.VDV").lexically_normal();
const fs::path kPageDriver =
    fs::path(FIXTURES_DIR "/../../data/install/PRNPAGE.VDV").lexically_normal();

class PlotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("plot_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(PlotCommand, WritesThePlotterTextOfTheScript) {
  Write("DRAW.OBY",
        "WINDOW,0,0,200,100\r\nLINE,10,20,30,40,0,0,2\r\nLINETO,50,60\r\n"
        "PAUSE,5\r\nBOX,0,0,100,50\r\n");
  const int status = e2e::RunProgram({TRACELIN_BATCH, "plot", Path("DRAW.OBY"), "--driver",
                                      kPlotterDriver.string(), "-o", Path("DRAW.PLT")},
                                     Path("errors.txt"));
  EXPECT_EQ(status, 0) << e2e::ReadText(Path("errors.txt"));
  EXPECT_EQ(e2e::ReadText(Path("DRAW.PLT")),
            "IN;\r\nSC0,511,0,445;\r\nSC0,200,0,100;\r\nLT;\r\nSP4;\r\n"
            "PA10,20;PD;PA30,40;PU;\r\nPD;\r\nPA50,60;\r\nPU;\r\nLT;\r\nSP1;\r\n"
            "PA0,0;PD;PA100,0;PA100,50;PA0,50;PA0,0;PU;\r\n");
}

// The shipped page device: its job start (the copies after the driver's ESC E), the drawing
// pass's header, the line in page units (the window's corners are the page's) and the trailer.
TEST_F(PlotCommand, ThePageDeviceGetsTheJobStartTheDrawingPassAndTheLine) {
  Write("DRAW.OBY", "WINDOW,0,0,2400,1500\r\nLINE,100,200,300,400\r\n");
  const int status =
      e2e::RunProgram({TRACELIN_BATCH, "plot", Path("DRAW.OBY"), "--driver", kPageDriver.string(),
                       "-o", Path("PAGE.PRN"), "--copies", "2"},
                      Path("errors.txt"));
  EXPECT_EQ(status, 0) << e2e::ReadText(Path("errors.txt"));
  const std::string start = std::string("\x1b") + "E" + "\x02\x1bo\x01\x1b.\xE1\x01\x9B\x01";
  const std::string header = std::string("\x1b|\0\x04\0\0\0\0EXIT\r\x1bn\x07", 16) +
                             std::string(32, '\xFF') + std::string("\x1b|\x01\x04\0\0\0\0", 8) +
                             "allocate (2401,1501)\rline (1,1)-(2400,1500),0,1,,0\r";
  const std::string line = "line ( 100, 1300)-( 300, 1100),0,0,&hFFFFFFFFFFFFFFFF, 1\r";
  const std::string trailer = std::string("\rEXIT\r\x1b|\x02\x04\0\0\0\0", 14) + "EXIT\r\x0C";
  EXPECT_EQ(e2e::ReadText(Path("PAGE.PRN")), start + header + line + trailer);
}

TEST_F(PlotCommand, ARasterDriverIsRefusedWithItsMessage) {
  Write("DRAW.OBY", "LINE,10,20,30,40\r\n");
  Write("DOT.VDV", "QV01=1\r\nQV 3=1\r\n");
  const int status = e2e::RunProgram({TRACELIN_BATCH, "plot", Path("DRAW.OBY"), "--driver",
                                      Path("DOT.VDV"), "-o", Path("DRAW.PLT")},
                                     Path("errors.txt"));
  EXPECT_EQ(status, 1);
  EXPECT_NE(e2e::ReadText(Path("errors.txt")).find("message 41:"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "DRAW.PLT"));
}

// On the device too every copy of a repeated command counts towards --max-steps.
TEST_F(PlotCommand, TheLineLimitCountsEveryCopySent) {
  for (const auto& [repeat, status] : {std::pair{"32767", 1}, std::pair{"98", 0}}) {
    Write("DRAW.OBY", std::string("LINE,10,20,30,40,") + repeat + ",1\r\n");
    EXPECT_EQ(
        e2e::RunProgram({TRACELIN_BATCH, "plot", Path("DRAW.OBY"), "--driver",
                         kPlotterDriver.string(), "-o", Path("DRAW.PLT"), "--max-steps", "110"},
                        Path("errors.txt")),
        status)
        << repeat << ": " << e2e::ReadText(Path("errors.txt"));
    const std::string plotted = e2e::ReadText(Path("DRAW.PLT"));
    size_t lines = 0;
    for (size_t at = plotted.find("PD;"); at != std::string::npos; at = plotted.find("PD;", at + 1))
      ++lines;
    EXPECT_EQ(lines, status == 0 ? 99u : 110u) << repeat;
  }
}

// With OUT.pdf or OUT.png the plot is what the virtual plotter or page device draws: letter
// paper across for the plotter, the page device's landscape sheet, the drawing on it.
TEST_F(PlotCommand, APdfOrAPngIsTheSheetTheDeviceDraws) {
  Write("DRAW.OBY", "WINDOW,0,0,200,100\r\nBOX,20,20,180,80\r\nLINE,0,0,200,100\r\n");
  const std::string install = FIXTURES_DIR "/../../data/install/";
  for (const char* driver : {"PLOTTER.VDV", "PRNPAGE.VDV"}) {
    SCOPED_TRACE(driver);
    for (const char* output : {"OUT.pdf", "OUT.png"}) {
      ASSERT_EQ(e2e::RunProgram({TRACELIN_BATCH, "plot", Path("DRAW.OBY"), "--driver",
                                 install + driver, "-o", Path(output)},
                                Path("errors.txt")),
                0)
          << e2e::ReadText(Path("errors.txt"));
      EXPECT_NE(e2e::ReadText(Path("errors.txt")).find(Path(output) + " (1 page)"),
                std::string::npos)
          << e2e::ReadText(Path("errors.txt"));
    }
    host::Frame page, png;
    e2e::InkBox ink;
    ASSERT_TRUE(e2e::RenderPdfPage(Path("OUT.pdf"), 1, 50, page, ink));
    EXPECT_EQ(page.width, 550);
    EXPECT_EQ(page.height, 425);
    ASSERT_FALSE(ink.Empty());
    // The box spans most of the plotting area, the same shape on either device.
    EXPECT_GT(ink.right - ink.left, 250);
    EXPECT_GT(ink.bottom - ink.top, 100);
    ASSERT_TRUE(platform::ReadPng(Path("OUT.png"), png));
    EXPECT_EQ(png.width * 425, png.height * 550);
  }
}

}  // namespace
