#include "engine/plotter_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_fixture.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Jobs on the sample plotter driver (terminator ";", separator ","), written to a file so that
// each piece of text is one line. The window is the drawing area's, 535 x 445.
class PlotterTest : public engine_test::DeviceFixture {
 protected:
  void SetUp() override {
    Begin();
    DeviceJobs.Preset.PlotToFile = 1;
    DeviceJobs.PresetFile = "C:\\PLOT.TXT";
  }

  // The lines of the plot file after the initialisation and the first scaling.
  static std::vector<std::string> FileLines() {
    std::string text;
    EXPECT_EQ(platform::ReadWholeFile("C:\\PLOT.TXT", text), platform::kDosOk);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a line without CR LF: " << text.substr(start);
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  static std::vector<std::string> Body(const std::string& scaling = "SC0,535,0,445;") {
    std::vector<std::string> lines = FileLines();
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2) return {};
    EXPECT_EQ(lines[0], "IN;");
    EXPECT_EQ(lines[1], scaling);
    return {lines.begin() + 2, lines.end()};
  }
};

TEST_F(PlotterTest, EachCommandKindSendsItsText) {
  struct Case {
    const char* what;
    Lines script;
    Lines sent;
  } cases[] = {
      {"a line, two lines on from it, then a box in style 8",
       {"LINE,10,20,30,40", "LINETO,50,60", "LINETO,70,80", "BOX,0,0,100,50,0,8,2"},
       {"LT;", "SP1;", "PA10,20;PD;PA30,40;PU;", "PD;", "PA50,60;", "PA70,80;", "PU;", "LT 5,3;",
        "SP4;", "PA0,0;PD;PA100,0;PA100,50;PA0,50;PA0,0;PU;"}},
      {"style 2 and a repeated line",
       {"LINE,0,0,10,0/5,1,2"},
       {"LT 1,3;", "SP1;", "PA0,0;PD;PA10,0;PU;", "PA0,0;PD;PA10,5;PU;"}},
      {"pens change only with the colour; a colour command selects its pen",
       {"LINE,0,0,1,1,0,0,3", "LINE,0,0,2,2,0,0,3", "COLOR,5", "LINE,0,0,3,3"},
       {"LT;", "SP3;", "PA0,0;PD;PA1,1;PU;", "LT;", "PA0,0;PD;PA2,2;PU;", "SP2;", "LT;",
        "PA0,0;PD;PA3,3;PU;"}},
      {"a window left and below the origin is shifted onto it",
       {"WINDOW,-100,-50,100,50", "LINE,-100,-50,0,0"},
       {"SC0,200,0,100;", "LT;", "SP1;", "PA0,0;PD;PA100,50;PU;"}},
      {"a paint fills the last box's rectangle",
       {"FILLMODE,1", "BOX,10,10,60,40", "PAINT,30,30,3"},
       {"LT;", "SP1;", "PA10,10;PD;PA60,10;PA60,40;PA10,40;PA10,10;PU;", "FT 3, 3, 0;", "SP3;",
        "PA10,10;RA60,40;"}},
      {"a filled box fills before its outline",
       {"FILLBOX,10,10,60,40,0,2"},
       {"LT;", "SP4;", "FT;", "PA10,10;RA60,40;",
        "PA10,10;PD;PA60,10;PA60,40;PA10,40;PA10,10;PU;"}},
      {"nothing is filled in a picture turned by 45 degrees", {"ROTATE,45", "PAINT,30,30,3"}, {}},
      {"a pie: the filled wedge in the pen of pattern 2, then the edge, each in a window of the "
       "paper's shape",
       {"PIE,100,100,50,0,90,2,3"},
       {"FT;", "SP4;", "PA100,100;", "SC0,535,0,389.0909;", "WG50,0,90;", "SC0,535,0,445;", "SP3;",
        "PA100,100;", "SC0,535,0,389.0909;", "PD;EW50,0,90;PU;", "SC0,535,0,445;"}},
      {"jumps, pauses and key waits are passed over",
       {"GOTO,1", "PAUSE,5", "WAITKEY", "CLEAR", "LINETO,5,5"},
       {"PA5,5;"}},
      {"a command passed over still lifts the pen after a line on and counts as the one before",
       {"LINE,10,20,30,40", "LINETO,50,60", "PAUSE,1", "LINETO,70,80"},
       {"LT;", "SP1;", "PA10,20;PD;PA30,40;PU;", "PD;", "PA50,60;", "PU;", "PA70,80;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Play("PLOTTER.VDV", c.script);
    EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
    EXPECT_EQ(Body(), c.sent);
  }
}

TEST_F(PlotterTest, TextIsSentCharacterByCharacter) {
  SetWindow(0, 0, 528, 800);  // character size 1 x 1 percent of the window
  const std::string text = std::string("A") + '\r' + "B";
  Play("PLOTTER.VDV", {"TEXT,10,20,0,0,0," + text});
  EXPECT_EQ(Body("SC0,528,0,800;"),
            (Lines{"SP1;", "SR1,1;", "PA10,12;LBA\x03", "PA18,12;LBo\x03", "PA26,12;LBB\x03"}));
}

TEST_F(PlotterTest, ThePortGetsBolderTextAndTheOptions) {
  DeviceJobs.Preset.PlotToFile = 0;
  DeviceJobs.Preset.OptionA = 2;
  DeviceJobs.Preset.OptionB = 2;
  SetWindow(0, 0, 528, 800);
  Play("PLOTTER.VDV", {"TEXT,10,100,0,2,0,A"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
  // Size 2: drawn three times, each .264 units (528 / 2000) further right.
  EXPECT_EQ(Received(),
            "IN;VS7;SC0,528,0,800;SP1;SR1,1;"
            "PA10,92;LBA\x03PA10.264,92;LBA\x03PA10.528,92;LBA\x03");
}

TEST_F(PlotterTest, AStopEndsTheJobWithItsMessage) {
  ::testing::internal::CaptureStderr();
  Play("PLOTTER.VDV", {"LINE,0,0,1,1", "STOP", "LINE,0,0,2,2"});
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::Message);
  EXPECT_NE(shown.find("message 19"), std::string::npos) << shown;
  EXPECT_EQ(Body(), (Lines{"LT;", "SP1;", "PA0,0;PD;PA1,1;PU;"}));
}

}  // namespace
}  // namespace engine
