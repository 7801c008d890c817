#include "engine/command_parser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "engine_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"

namespace engine {
namespace {

using state::Config;

class ParserTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override { StartEngine(18); }

  // Parses a line that must be accepted (a message would wait for a key the script lacks).
  static void Accept(const std::string& line) {
    int16_t error = 1;
    ParseCommand(line, 1, error);
    ASSERT_EQ(error, 0) << line;
  }
};

TEST_F(ParserTest, KeywordsMatchInAnyCaseWithBlanksAroundThem) {
  const struct {
    const char* line;
    int16_t kind;
  } cases[] = {
      {"ARC,1,2,3,4", Command::Arc},
      {"  fillbox ,1,1,2,2", Command::FilledBox},
      {"include,PART", Command::Include},
      {"Ellipse,5,5,2,2", Command::Ellipse},
      {"CLEAR", Command::Clear},
      {"   color   ,3", Command::SetColour},
      {"window,0,0,10,10", Command::SetWindow},
      {"PAINT,1,1,3", Command::Paint},
      {"font,SWISS", Command::SetFont},
      {"TextSize,2", Command::TextSize},
      {"goto,12", Command::Goto},
      {"CHART,SALES,BARS,1", Command::Chart},
      {"line ,0,0,1,1", Command::Line},
      {" LineTo ,4,4", Command::LineTo},
      {"PAUSE,3", Command::Pause},
      {"pie,1,1,5,0,90", Command::Pie},
      {"TEXT,1,1,0,0,0,HI", Command::Text},
      {"waitkey", Command::WaitKey},
      {"Box,0,0,5,5", Command::Box},
      {"rotate,45", Command::SetRotation},
      {"scale,1,1", Command::SetScale},
      {"STOP  ", Command::Stop},
      {"fillmode,2", Command::SetFillMode},
      {"SlideShow,DEMO,3", Command::SlideShow},
  };
  for (const auto& c : cases) {
    Accept(c.line);
    EXPECT_EQ(Engine.CommandKind, c.kind) << c.line;
  }
  Accept("  line  ,0,0,1,1");
  EXPECT_EQ(Engine.CommandFields[1], "LINE");
}

TEST_F(ParserTest, KeywordsSharedByTwoKindsGiveTheFirstInTheOrderTried) {
  state::Texts.DialogueText[217] = "LINE";  // Paint is tried after Line
  Accept("LINE,0,0,1,1");
  EXPECT_EQ(Engine.CommandKind, Command::Line);
  state::Texts.DialogueText[222] = "LINETO";  // LineTo comes before everything
  Accept("LINETO,0,0");
  EXPECT_EQ(Engine.CommandKind, Command::LineTo);
}

TEST_F(ParserTest, LineToReadsOnlyItsEndPoint) {
  Accept("LINE,1/9,2/9,3/9,4/9,5");
  Accept("LINETO,7,8,9,10,11");
  EXPECT_EQ(Engine.CommandKind, Command::LineTo);
  EXPECT_FLOAT_EQ(Engine.ArgX1, 1);
  EXPECT_FLOAT_EQ(Engine.ArgY1, 2);
  EXPECT_FLOAT_EQ(Engine.ArgX2, 7);
  EXPECT_FLOAT_EQ(Engine.ArgY2, 8);
  EXPECT_FLOAT_EQ(Engine.StepX1, 9);
  EXPECT_EQ(Engine.RepeatCount, 5);
}

TEST(ReadNumberTest, TheLongestLeadingNumberCountsAndBlanksInsideAreSkipped) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},        {"abc", 0},    {"12", 12},       {" - 3.5", -3.5}, {"1 0 0", 100},
      {"1.5.3", 1.5}, {"2E3", 2000}, {"2e-1", 0.2},    {"1E", 1},        {"1e+", 1},
      {".5", 0.5},    {"5.", 5},     {"+7", 7},        {"--5", 0},       {"12abc", 12},
      {"3/4", 3},     {"-", 0},      {"1.5 E 2", 150}, {"1D2", 100},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
  // Beyond single precision a number stays the largest single.
  EXPECT_DOUBLE_EQ(ReadNumber("1E999"), FLT_MAX);
  EXPECT_DOUBLE_EQ(ReadNumber("-1E50"), -FLT_MAX);
  EXPECT_DOUBLE_EQ(ReadNumber("1E-999"), 0);
}

TEST_F(ParserTest, CoordinateFieldsCarryAStepAfterTheSlash) {
  const struct {
    const char* field;
    float value, step;
  } cases[] = {
      {"100/12.5", 100, 12.5f}, {"100/", 100, 0}, {"/5", 0, 5},
      {"100", 100, 0},          {"1/2/3", 1, 2},  {" -4 / 2", -4, 2},
  };
  for (const auto& c : cases) {
    const std::string f = c.field;
    for (const char* keyword : {"LINE", "BOX", "FILLBOX", "ARC"}) {
      const std::string line = std::string(keyword) + "," + f + "," + f + "," + f + "," + f + ",3";
      Accept(line);
      EXPECT_FLOAT_EQ(Engine.ArgX1, c.value) << line;
      EXPECT_FLOAT_EQ(Engine.ArgY2, c.value) << line;
      EXPECT_FLOAT_EQ(Engine.StepX1, c.step) << line;
      EXPECT_FLOAT_EQ(Engine.StepY1, c.step) << line;
      EXPECT_FLOAT_EQ(Engine.StepX2, c.step) << line;
      EXPECT_FLOAT_EQ(Engine.StepY2, c.step) << line;
      EXPECT_EQ(Engine.RepeatCount, 3) << line;
    }
  }
  for (const char* line : {"ELLIPSE,1/5,2/6,3/7,4/8,2", "PAINT,1/5,2/6,3/7,4/8,2"}) {
    Accept(line);
    EXPECT_FLOAT_EQ(Engine.ArgX2, 3) << line;
    EXPECT_FLOAT_EQ(Engine.StepX1, 5) << line;
    EXPECT_FLOAT_EQ(Engine.StepY2, 8) << line;
    EXPECT_EQ(Engine.RepeatCount, 2) << line;
  }
}

TEST_F(ParserTest, OnlyRepeatableKindsSetTheStepsAndTheRepeatCount) {
  Accept("LINE,1/2,1/3,1/4,1/5,6");
  Accept("TEXT,1/9,1/9,0,0,7");
  Accept("PIE,1/9,1/9,1/9,1/9,90");
  EXPECT_FLOAT_EQ(Engine.StepX1, 2);
  EXPECT_FLOAT_EQ(Engine.StepY2, 5);
  EXPECT_EQ(Engine.RepeatCount, 6);
  // The repeat count is rounded, halves to the even neighbour.
  Accept("BOX,0,0,1,1,2.5");
  EXPECT_EQ(Engine.RepeatCount, 2);
  Accept("BOX,0,0,1,1,3.5");
  EXPECT_EQ(Engine.RepeatCount, 4);
}

TEST_F(ParserTest, FieldsSplitAtEveryCommaUpToTheEighth) {
  Accept("TEXT,10,20,1,0,0,HELLO,WORLD");
  EXPECT_EQ(Engine.CommandFields[7], "HELLO");  // a text ends at its comma
  EXPECT_EQ(Engine.CommandFields[8], "WORLD");

  Accept("LINE,1,2,3,4,5,6,7,8,9");  // nine commas: what follows the eighth field is lost
  EXPECT_EQ(Engine.CommandFields[7], "6");
  EXPECT_EQ(Engine.CommandFields[8], "7");
  Accept("LINE,1,2,3,4,5,1,1");  // seven commas: field 8 is the rest of the line
  EXPECT_EQ(Engine.CommandFields[8], "1");
  Accept("TEXT,1,1,0,0,0,A B,  C D ");
  EXPECT_EQ(Engine.CommandFields[7], "A B");
  EXPECT_EQ(Engine.CommandFields[8], "C D ");  // blanks are skipped at the start only

  // Every parse starts with empty fields; a blank at the very end is kept.
  Accept("STOP, ");
  EXPECT_EQ(Engine.CommandFields[2], " ");
  for (size_t n : {0u, 3u, 4u, 5u, 6u, 7u, 8u}) EXPECT_EQ(Engine.CommandFields[n], "") << n;
  Accept("STOP,,  ,");
  EXPECT_EQ(Engine.CommandFields[2], "");
  EXPECT_EQ(Engine.CommandFields[3], "");
  EXPECT_EQ(Engine.CommandFields[4], "");
}

TEST_F(ParserTest, LinesThatPassTheirChecks) {
  for (const char* line : {
           "LINE,0,0,1,1,0,8.5,16",  // style 8.5 rounds to the even 8
           "BOX,0,0,1,1,0,0,0",
           "FILLBOX,0,0,1,1,0,16",
           "ELLIPSE,5,5,0,3",
           "ELLIPSE,5,5,3,0",
           "PAINT,1,1,16,0",
           "PAINT,1,1,0",
           "COLOR,16",
           "COLOR,1",
           "PAUSE,60",
           "PAUSE,1",
           "FILLMODE,3",
           "TEXT,1,1,16,4",
           "TEXTSIZE,4",
           "GOTO,512",
           "GOTO,1",
           "PIE,1,1,1,0,90,16.5,16",
           "ARC,0,0,1,1,0,16",
           "SCALE,0,0",
       }) {
    Accept(line);
  }
}

TEST_F(ParserTest, FailedChecksShowTheirMessageWithTheLineNumber) {
  const struct {
    const char* line;
    int16_t message;
  } cases[] = {
      {"LINE,0,0,1,1,0,9", 23},
      {"LINE,0,0,1,1,0,-1", 23},
      {"LINE,0,0,1,1,0,8,17", 20},
      {"LINE,0,0,1,1,0,9.5", 23},
      {"BOX,0,0,1,1,0,1,17", 20},
      {"FILLBOX,0,0,1,1,0,17", 20},
      {"ELLIPSE,5,5,0,0", 27},
      {"ELLIPSE,5,5,2,2,0,17", 20},
      {"PAINT,1,1,17", 28},
      {"PAINT,1,1,16.5", 28},
      {"PAINT,1,1,1,-1", 28},
      {"PAINT,1,1,-1", 28},
      {"SCALE,-1,2", 38},
      {"SCALE,2,-0.5", 38},
      {"WINDOW,10,0,5,5", 39},
      {"WINDOW,0,5,10,5", 39},
      {"COLOR,0", 20},
      {"COLOR,17", 20},
      {"COLOR,16.4", 20},
      {"PAUSE,0", 29},
      {"PAUSE,61", 29},
      {"FILLMODE,0", 24},
      {"FILLMODE,4", 24},
      {"TEXT,1,1,17", 20},
      {"TEXT,1,1,1,5", 37},
      {"TEXTSIZE,0", 37},
      {"TEXTSIZE,5", 37},
      {"GOTO,0", 44},
      {"GOTO,513", 44},
      {"PIE,1,1,1,0,90,17", 28},
      {"PIE,1,1,1,0,90,1,17", 20},
      {"ARC,1,1,2,2,0,17", 20},
      {"SQUARE,1,2", 40},
      {"", 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    StartEngine(18);
    toolkit::Context.MessagesToStandardError = true;  // the message is written out, not shown
    ::testing::internal::CaptureStderr();
    int16_t error = 0;
    ParseCommand(c.line, 7, error);
    EXPECT_EQ(error, 1);
    const std::string number = std::to_string(c.message);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "message " + number + ": MESSAGE " + number + " (Error in line 7)\n");
  }
}

TEST_F(ParserTest, ARejectedScaleOrWindowChangesNothing) {
  StartEngine(18, "key Enter\nkey Enter\n");
  const EngineState before = Engine;
  int16_t error = 0;
  ParseCommand("SCALE,-1,2", 3, error);
  ParseCommand("WINDOW,0,0,-5,10", 4, error);
  EXPECT_EQ(error, 1);
  EXPECT_FLOAT_EQ(Engine.ScaleY, before.ScaleY);
  EXPECT_FLOAT_EQ(Engine.WindowRight, before.WindowRight);
  EXPECT_FLOAT_EQ(Engine.PixelsPerUnitY, before.PixelsPerUnitY);
}

TEST_F(ParserTest, ScaleTakesEffectAtOnceWithZeroMeaningOne) {
  const float unitY = Engine.PixelsPerUnitY;
  Accept("SCALE,0,2");
  EXPECT_FLOAT_EQ(Engine.ScaleX, 1);
  EXPECT_FLOAT_EQ(Engine.ScaleY, 2);
  EXPECT_FLOAT_EQ(Engine.ArgX1, 1);
  EXPECT_FLOAT_EQ(Engine.PixelsPerUnitY, 2 * unitY);
  EXPECT_EQ(Engine.TransformActive, 1);
}

TEST_F(ParserTest, WindowOfFourZerosIsTheDrawingAreaInPixels) {
  Config.AreaLeft = 50;
  Config.AreaRight = 550;
  Config.AreaTop = 20;
  Config.AreaBottom = 420;
  Accept("WINDOW,0,0,100,100");
  EXPECT_FLOAT_EQ(Engine.PixelsPerUnitX, 5);
  EXPECT_FLOAT_EQ(Engine.PixelsPerUnitY, 4);
  EXPECT_EQ(Engine.TransformActive, 1);

  Accept("WINDOW,0,0,0,0");
  EXPECT_FLOAT_EQ(Engine.WindowLeft, 0);
  EXPECT_FLOAT_EQ(Engine.WindowBottom, 0);
  EXPECT_FLOAT_EQ(Engine.WindowRight, 500);
  EXPECT_FLOAT_EQ(Engine.WindowTop, 400);
  EXPECT_FLOAT_EQ(Engine.PixelsPerUnitX, 1);
  EXPECT_EQ(Engine.TransformActive, 0);
}

TEST_F(ParserTest, RotationIsStoredButTakesEffectWithTheNextScaleOrWindow) {
  Config.AreaLeft = 64;
  Config.AreaRight = 576;  // 512 wide and 256 high: the default window maps exactly
  Config.AreaTop = 32;
  Config.AreaBottom = 288;
  Accept("WINDOW,0,0,0,0");
  ASSERT_EQ(Engine.TransformActive, 0);
  Accept("ROTATE,90");
  EXPECT_FLOAT_EQ(Engine.Rotation, 90 * 3.14159f / 180);
  EXPECT_EQ(Engine.TransformActive, 0);
  Accept("SCALE,1,1");
  EXPECT_EQ(Engine.TransformActive, 1);
}

TEST_F(ParserTest, ScaleAndWindowTakeThePointerAsTheReference) {
  state::Run.PointerX = 100;
  state::Run.PointerY = 200;
  Accept("WINDOW,-100,-50,900,450");
  float wx = 0, wy = 0;
  ScreenToWorld(100, 200, wx, wy);
  EXPECT_FLOAT_EQ(Engine.ReferenceX, wx);
  EXPECT_FLOAT_EQ(Engine.ReferenceY, wy);
  Accept("SCALE,2,3");
  ScreenToWorld(100, 200, wx, wy);
  EXPECT_FLOAT_EQ(Engine.ReferenceX, wx);
  EXPECT_FLOAT_EQ(Engine.ReferenceY, wy);
}

}  // namespace
}  // namespace engine
