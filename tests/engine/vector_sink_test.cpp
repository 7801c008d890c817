/*
 * Plays short scripts into a sink that writes its calls down as text, then compares that list with
 * the calls a device should get. Play runs the script for a named driver, and
 * DeviceJobs.SinkInstead leads the player to the recorder, so it is set before Play. The result
 * reference passed through the calls is the way back: when the recorder makes it nonzero, the
 * device has failed. Player.LastEnd, ResultCode and LastLine then tell how and where playback
 * ended.
 */
#include "engine/vector_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "engine/engine_state.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

std::string At(WorldPoint p) {
  return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

std::string K(int16_t kind) { return "[" + std::to_string(kind) + "]"; }

// Writes down what the player asks of a device, in world units. failAt: the call that fails
// with message 25 (0: none).
class RecordingSink final : public VectorSink {
 public:
  Calls calls;
  int16_t passes = 1;
  size_t failAt = 0;

  void BeginJob(int16_t& r) override { Note("begin job", r); }
  bool CanWriteFile() const override { return false; }
  int16_t PassCount() const override { return passes; }
  void BeginPass(int16_t pass, int16_t& r) override { Note("pass " + std::to_string(pass), r); }
  void EndPass(int16_t pass, int16_t& r) override { Note("end " + std::to_string(pass), r); }
  bool UsesScreenFonts() const override { return false; }
  void BeginCommand(int16_t kind, int16_t& r) override { Note(K(kind), r); }
  void LineType(int16_t style, int16_t& r) override { Note("type " + std::to_string(style), r); }
  void Pen(int16_t colour, int16_t& r) override { Note("pen " + std::to_string(colour), r); }
  void Line(WorldPoint from, WorldPoint to, int16_t& r) override {
    Note("line " + At(from) + " " + At(to), r);
  }
  void LineOn(WorldPoint to, int16_t& r) override { Note("line on " + At(to), r); }
  void Box(const WorldBox& box, int16_t& r) override { Note("box" + Corners(box), r); }
  void FilledBox(const WorldBox& box, int16_t colour, int16_t pattern, int16_t& r) override {
    Note("filled box" + Corners(box) + " colour " + std::to_string(colour) + " pattern " +
             std::to_string(pattern),
         r);
  }
  // The start and the pieces are gathered here and in ArcPiece, and ArcEnd writes them as one
  // line. They still pass through Note, so they count towards failAt and can be the call that
  // fails.
  void ArcStart(WorldPoint from, int16_t& r) override {
    pieces_ = 0;
    arc_ = "arc " + At(from);
    Note("", r);
  }
  void ArcPiece(WorldPoint to, int16_t& r) override {
    ++pieces_;
    last_ = to;
    Note("", r);
  }
  void ArcEnd(int16_t& r) override {
    Note(arc_ + " to " + At(last_) + " in " + std::to_string(pieces_), r);
  }
  void Paint(const std::vector<WorldPoint>& seeds, int16_t pattern, int16_t& r) override {
    std::string text = "paint";
    for (const WorldPoint& seed : seeds) text += " " + At(seed);
    Note(text + " pattern " + std::to_string(pattern), r);
  }
  void Pie(const WorldPie& pie, int16_t& r) override {
    Note("pie " + At(pie.centre) + " r " + std::to_string(std::lround(pie.radius)) + " from " +
             std::to_string(std::lround(pie.start)) + " sweep " + pie.sweep,
         r);
  }
  void Text(WorldPoint at, const std::string& text, int16_t size, int16_t spacing, int16_t colour,
            int16_t&, int16_t& r) override {
    Note("text " + At(at) + " " + text + " size " + std::to_string(size) + " spacing " +
             std::to_string(spacing) + " colour " + std::to_string(colour),
         r);
  }
  void TextSize(int16_t size, int16_t&, int16_t& r) override {
    Note("text size " + std::to_string(size), r);
  }
  void Colour(float value, int16_t& r) override {
    Note("colour " + std::to_string(std::lround(value)), r);
  }
  // This call has no result to check, so it bypasses Note: it does not count towards failAt and is
  // written down even after a failure.
  void FillMode(int16_t mode) override { calls.push_back("fill mode " + std::to_string(mode)); }
  void Window(int16_t& r) override { Note("window", r); }

 private:
  // Like a device, it takes nothing once the job has failed. Every call counts towards failAt;
  // empty texts are not written down.
  void Note(const std::string& text, int16_t& r) {
    if (r != 0) return;
    if (!text.empty()) calls.push_back(text);
    // The text is already in the list when the result is set, so a failing call with a text is the
    // last one Note writes. The count is raised before the comparison, so the first call is 1 and
    // failAt 0 matches none.
    if (++count_ == failAt) r = 25;
  }
  static std::string Corners(const WorldBox& box) {
    std::string text;
    for (const WorldPoint& corner : box.corners) text += " " + At(corner);
    return text;
  }

  size_t count_ = 0;
  int pieces_ = 0;
  WorldPoint last_;
  std::string arc_;
};

class VectorSinkTest : public engine_test::DeviceFixture {
 protected:
  void SetUp() override {
    Begin();
    // The pointer is to a member, so it stays valid when a test assigns a new value to sink_.
    DeviceJobs.SinkInstead = &sink_;
  }
  RecordingSink sink_;
};

TEST_F(VectorSinkTest, ThePlayerSaysEachShapeInWorldUnits) {
  struct Case {
    const char* what;
    // In LINE,10/5,20,30/5,40,1,2,3 the /5 is the step between copies and the 1 asks for one
    // further copy, so the lines start at x 10 and 15; the 2 is the style. The last 2 of PAINT
    // likewise gives seeds at x 10, 20 and 30. Colour 3 reaches the device as pen 2, while the
    // filled box keeps 3 as its pattern.
    std::vector<std::string> script;
    Calls calls;  // between the pass's start and end
  } cases[] = {
      {"a repeated line in its style and pen, then a line on",
       {"LINE,10/5,20,30/5,40,1,2,3", "LINETO,50,60"},
       {K(Command::Line), "type 2", "pen 2", "line 10,20 30,40", "line 15,20 35,40",
        K(Command::LineTo), "line on 50,60"}},
      {"a filled box is drawn solid with its colour's pattern",
       {"FILLBOX,0,0,100,50,0,3"},
       {K(Command::FilledBox), "type 1", "pen 2",
        "filled box 0,0 100,0 100,50 0,50 colour 2 "
        "pattern 3"}},
      {"a repeated paint gives every copy's seed at once",
       {"PAINT,10/10,20,4,0,2"},
       {K(Command::Paint), "paint 10,20 20,20 30,20 pattern 4"}},
      {"an arc in its pieces from its second point around its first",
       {"ARC,100,100,150,150,0,3"},
       {K(Command::Arc), "type 1", "pen 2", "arc 150,150 to 100,100 in 30"}},
      {"text with its size, spacing and colour",
       {"TEXT,10,20,3,2,1,AB"},
       {K(Command::Text), "text 10,20 AB size 2 spacing 1 colour 2"}},
      {"a pause reaches the device but is not carried out; the fill mode is the device's",
       {"PAUSE,1", "FILLMODE,1"},
       {K(Command::Pause), K(Command::SetFillMode), "fill mode 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // Clears the calls, the count and the arc left by the case before.
    sink_ = RecordingSink{};
    DeviceJobs.SinkInstead = &sink_;
    Play("PAGE.VDV", c.script);
    EXPECT_EQ(Player.LastEnd, PlaybackEnd::ScriptEnded);
    // The whole list is compared, so an extra call or a changed order fails as well as a missing
    // one.
    Calls expected = {"begin job", "pass 1"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    expected.push_back("end 1");
    EXPECT_EQ(sink_.calls, expected);
  }
}

// Every pass gets the whole script; a stop ends the job only in the last one.
TEST_F(VectorSinkTest, EachPassPlaysTheScriptAndTheLastStops) {
  sink_.passes = 2;
  ::testing::internal::CaptureStderr();
  Play("PAGE.VDV", {"TEXTSIZE,3", "STOP", "LINE,0,0,1,1"});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::Message);
  EXPECT_EQ(Player.ResultCode, 19);
  EXPECT_EQ(Player.LastLine, 2);
  // In pass 1 the stop reaches the device and the line after it is still drawn. In pass 2 it ends
  // the job, so neither the line nor an "end 2" follows. The script line names no style or colour
  // and gets type 1 and pen 15.
  const Calls expected = {"begin job",   "pass 1",         K(Command::TextSize),
                          "text size 3", K(Command::Stop), K(Command::Line),
                          "type 1",      "pen 15",         "line 0,0 1,1",
                          "end 1",       "pass 2",         K(Command::TextSize),
                          "text size 3", K(Command::Stop)};
  EXPECT_EQ(sink_.calls, expected);
}

// A failure the device reports ends the job there: nothing more is asked of it.
TEST_F(VectorSinkTest, ADeviceFailureEndsThePlayback) {
  // Begin job is call 1, the start of the pass 2, the command's kind 3 and the line type 4.
  sink_.failAt = 4;  // the line's type
  Play("PAGE.VDV", {"LINE,0,0,1,1", "LINE,2,2,3,3"});
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::DeviceFailed);
  EXPECT_EQ(Player.ResultCode, 25);
  EXPECT_EQ(Player.LastLine, 1);
  // The failing call itself is listed. Note drops calls that carry the failed result, so what the
  // list proves is that no later call through it came with a cleared one.
  const Calls expected = {"begin job", "pass 1", K(Command::Line), "type 1"};
  EXPECT_EQ(sink_.calls, expected);
}

// Only a kind with a device of its own is played: a raster driver is refused before any call.
TEST_F(VectorSinkTest, ARasterDriverFindsNoDevice) {
  ASSERT_EQ(platform::WriteWholeFile("C:\\PINS.VDV", "QV01=1\r\nQV 3=1\r\n"), platform::kDosOk);
  ::testing::internal::CaptureStderr();
  Play("PINS.VDV", {"LINE,0,0,1,1"});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Player.LastEnd, PlaybackEnd::DeviceFailed);
  EXPECT_EQ(Player.ResultCode, 41);
  // The recorder is still in place, so even a "begin job" would show here.
  EXPECT_TRUE(sink_.calls.empty());
}

}  // namespace
}  // namespace engine
