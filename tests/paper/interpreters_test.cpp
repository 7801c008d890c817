#include "paper/interpreters.h"

#include <gtest/gtest.h>

#include <chrono>

#include "paper/paper_support.h"

namespace paper {
namespace {

constexpr int kEsc = 27;

// One band as the program prints it: a left margin of spaces, the graphics line, CR, the same
// line again over it (the double pass), CR, then the band's line feed.
std::string Band(const std::string& margin, const std::string& graphics, const std::string& feed) {
  return margin + graphics + "\r" + margin + graphics + "\r" + feed;
}

struct DotMatrixCase {
  int type;
  std::string header;  // the graphics command up to its column count
  int bytesPerColumn;
  int dpiX, dpiY;
  int bandFeed;  // dots down for ESC J 24
};

class DotMatrixBands : public testing::TestWithParam<DotMatrixCase> {};

TEST_P(DotMatrixBands, ColumnsLandAtTheHeadAndTheSecondPassOverprints) {
  const DotMatrixCase& c = GetParam();
  // Two columns: the top pin, then the lowest pin of the column.
  std::string columns(2 * c.bytesPerColumn, '\0');
  columns[0] = static_cast<char>(0x80);
  columns[2 * c.bytesPerColumn - 1] = 0x01;
  const std::string line = c.header + Bytes({2, 0}) + columns;
  std::string single(c.bytesPerColumn, '\0');
  single[0] = static_cast<char>(0x80);
  const std::string job = Bytes({kEsc, '@'}) + Band("          ", line, Bytes({kEsc, 'J', 24})) +
                          Band("", c.header + Bytes({1, 0}) + single, "");
  const Document document = Interpret(JobOfType(c.type), job);
  ASSERT_EQ(document.sheets.size(), 1u);
  EXPECT_EQ(document.skippedBytes, 0);
  const int left = c.dpiX;  // ten spaces: one inch
  const std::set<InkedDot> expected = {
      {c.dpiX, c.dpiY, left, 0, kInkBlack},
      {c.dpiX, c.dpiY, left + 1, 8 * c.bytesPerColumn - 1, kInkBlack},
      {c.dpiX, c.dpiY, 0, c.bandFeed, kInkBlack}};
  EXPECT_EQ(InkedDots(document.sheets[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(Densities, DotMatrixBands,
                         testing::Values(DotMatrixCase{1, Bytes({kEsc, '*', 0}), 1, 60, 72, 8},
                                         DotMatrixCase{1, Bytes({kEsc, '*', 1}), 1, 120, 72, 8},
                                         DotMatrixCase{1, Bytes({kEsc, 'L'}), 1, 120, 72, 8},
                                         DotMatrixCase{3, Bytes({kEsc, '*', 5}), 1, 72, 72, 8},
                                         DotMatrixCase{2, Bytes({kEsc, '*', 39}), 3, 180, 180, 24},
                                         DotMatrixCase{4, Bytes({kEsc, '*', 40}), 3, 360, 180,
                                                       24}));

struct RibbonCase {
  int type;
  int first, second;  // ESC r colours of two passes over one column
  int inks;
};

class RibbonColours : public testing::TestWithParam<RibbonCase> {};

TEST_P(RibbonColours, PassesOverprint) {
  const RibbonCase& c = GetParam();
  const std::string column = Bytes({kEsc, '*', 0, 1, 0, 0x80});
  const Document document =
      Interpret(JobOfType(c.type), Bytes({kEsc, 'r', c.first}) + column + "\r" +
                                       Bytes({kEsc, 'r', c.second}) + column + "\r");
  ASSERT_EQ(document.sheets.size(), 1u);
  EXPECT_EQ(InkedDots(document.sheets[0]), (std::set<InkedDot>{{60, 72, 0, 0, c.inks}}));
}

INSTANTIATE_TEST_SUITE_P(Inks, RibbonColours,
                         testing::Values(RibbonCase{3, 2, 4, kInkCyan | kInkYellow},
                                         RibbonCase{3, 3, 0, kInkCyan | kInkMagenta | kInkBlack},
                                         RibbonCase{3, 5, 5, kInkMagenta | kInkYellow},
                                         RibbonCase{1, 2, 4, kInkBlack}));

TEST(DotMatrix, FormFeedStartsASecondSheetAndTextBecomesLabels) {
  const std::string dot = Bytes({kEsc, '*', 0, 1, 0, 0x80});
  const Document document = Interpret(JobOfType(1), "  AB" + dot + "\f" + dot);
  ASSERT_EQ(document.sheets.size(), 2u);
  const Sheet& first = document.sheets[0];
  ASSERT_EQ(first.marks.size(), 2u);
  const Label& label = std::get<Label>(first.marks[0]);
  EXPECT_EQ(label.text, "AB");
  EXPECT_DOUBLE_EQ(label.at.x, 0.2);
  EXPECT_DOUBLE_EQ(label.width, 0.1);
  // The graphics follow the four characters, at 60 dpi.
  EXPECT_EQ(InkedDots(first), (std::set<InkedDot>{{60, 72, 24, 0, kInkBlack}}));
  EXPECT_EQ(InkedDots(document.sheets[1]), (std::set<InkedDot>{{60, 72, 0, 0, kInkBlack}}));
}

struct RasterCase {
  int resolution;
  std::string place;  // cursor moves before the raster starts
  std::string start;
  int x, y;  // the first row's first dot
};

class RasterRows : public testing::TestWithParam<RasterCase> {};

TEST_P(RasterRows, RowsStartAtTheCursorInTheirResolution) {
  const RasterCase& c = GetParam();
  const std::string job = Bytes({kEsc, 'E'}) + "\x1b*t" + std::to_string(c.resolution) + "R" +
                          c.place + c.start + "\x1b*b1W" + Bytes({0x80}) + "\x1b*b1W" +
                          Bytes({0x40}) + "\x1b*rB" + Bytes({kEsc, 'E'});
  const Document document = Interpret(JobOfType(5), job);
  ASSERT_EQ(document.sheets.size(), 1u);
  EXPECT_EQ(document.skippedBytes, 0);
  const int r = c.resolution;
  EXPECT_EQ(InkedDots(document.sheets[0]),
            (std::set<InkedDot>{{r, r, c.x, c.y, kInkBlack}, {r, r, c.x + 1, c.y + 1, kInkBlack}}));
}

INSTANTIATE_TEST_SUITE_P(Placements, RasterRows,
                         testing::Values(RasterCase{75, "\x1b&a10C\x1b&a12R", "\x1b*r1A", 75, 150},
                                         RasterCase{150, "\x1b&a10c12R", "\x1b*r1A", 150, 300},
                                         RasterCase{300, "\x1b*p300x600Y", "\x1b*r1A", 300, 600},
                                         RasterCase{300, "\x1b*p300x+30Y\x1b*p-150X", "\x1b*r1A",
                                                    150, 30},
                                         RasterCase{150, "\x1b&a10C\x1b&l3E", "\x1b*r0A", 0, 75},
                                         RasterCase{75, "\x1b&a10C", "\x1b*r0a1A", 75, 0}));

// A raster that starts between two dots (31 lines of 1/6 inch are 387.5 dots at 75 dpi) prints
// its rows one below the other all the way down, none skipped or doubled by rounding.
TEST(RasterRows, ManyRowsFromAHalfDotFollowEachOther) {
  std::string job =
      "\x1b"
      "E\x1b&a31R\x1b*t75R\x1b*r1A";
  for (int row = 0; row < 400; ++row) job += "\x1b*b1W\x80";
  job += "\x1b*rB\f";
  const Document document = Interpret(JobOfType(5), job);
  ASSERT_EQ(document.sheets.size(), 1u);
  std::set<int> rows;
  for (const InkedDot& dot : InkedDots(document.sheets[0])) rows.insert(std::get<3>(dot));
  ASSERT_EQ(rows.size(), 400u);
  EXPECT_EQ(*rows.rbegin() - *rows.begin(), 399);
}

TEST(RasterRows, CompressedRowsSkippedRowsCopiesAndSheets) {
  const std::string job = std::string("\x1b&l2X\x1b*t75R\x1b*r0A") + "\x1b*b1m2W" +
                          Bytes({0x00, 0xF0}) +                 // run of one byte
                          "\x1b*b1Y" +                          // one row left blank
                          "\x1b*b2m2W" + Bytes({0xFF, 0x81}) +  // packed: the byte twice
                          "\x1b*b3M\x1b*b2W" + Bytes({1, 2}) +  // a mode it cannot unpack
                          "\x1b*rB\f\x1b*r0A\x1b*b0m1W" + Bytes({0x80}) + "\f";
  const Document document = Interpret(JobOfType(5), job);
  ASSERT_EQ(document.sheets.size(), 4u);  // each sheet twice
  std::set<InkedDot> first;
  for (int x = 0; x < 4; ++x) first.insert({75, 75, x, 0, kInkBlack});
  for (int x : {0, 7, 8, 15}) first.insert({75, 75, x, 2, kInkBlack});
  EXPECT_EQ(InkedDots(document.sheets[0]), first);
  EXPECT_EQ(InkedDots(document.sheets[1]), first);
  EXPECT_EQ(InkedDots(document.sheets[2]), (std::set<InkedDot>{{75, 75, 0, 0, kInkBlack}}));
  EXPECT_EQ(document.skippedBytes, 7);  // the row of mode 3, with its sequence
}

// A made-up driver for a page printer with binary counts.
Job FramedJob() {
  Job job = JobOfType(6);
  job.keys[4] = "100";
  job.keys[7] = "<I>";
  job.keys[8] = "<R>";
  job.keys[11] = "<P>";
  job.keys[14] = "<O>";
  job.keys[15] = "<E>";
  job.keys[16] = "<C>";
  return job;
}

std::string FramedPicture() {
  return "<I><C>" + Bytes({2}) + "junk<P>" + Bytes({16, 0, 2, 0}) + Bytes({0x80, 0x01}) + "<R>" +
         Bytes({0x00, 0x80}) + "<R><O>" + Bytes({100, 0, 50, 0}) + "<E><I>";
}

TEST(FramedRows, RowsArePlacedWhereThePositionSays) {
  const Document document = Interpret(FramedJob(), FramedPicture());
  ASSERT_EQ(document.sheets.size(), 2u);  // two copies
  const std::set<InkedDot> expected = {{100, 100, 100, 50, kInkBlack},
                                       {100, 100, 115, 50, kInkBlack},
                                       {100, 100, 108, 51, kInkBlack}};
  EXPECT_EQ(InkedDots(document.sheets[0]), expected);
  EXPECT_EQ(InkedDots(document.sheets[1]), expected);
  EXPECT_EQ(document.skippedBytes, 4);
}

// The page device's job as the drawing program sends it, with the given text and commands.
std::string PageJob(int copies, const std::string& text, const std::string& commands) {
  std::string job = "<S>" + Bytes({copies, kEsc, 'o', 1, kEsc, '.', 225, 1, 155, 1}) + text;
  job += Bytes({kEsc, '|', 0, 4, 0, 0, 0, 0}) + "EXIT\r" + Bytes({kEsc, 'n', 7}) +
         std::string(32, '\xff') + Bytes({kEsc, '|', 1, 4, 0, 0, 0, 0}) +
         "allocate (2401,1501)\rline (1,1)-(2400,1500),0,1,,0\r";
  job += commands + "\rEXIT\r" + Bytes({kEsc, '|', 2, 4, 0, 0, 0, 0}) + "EXIT\r\f";
  return job;
}

Job PageDeviceJob() {
  Job job = JobOfType(7);
  job.keys[16] = "<S>";
  return job;
}

std::set<InkedDot> PageDots(std::initializer_list<std::pair<int, int>> points) {
  std::set<InkedDot> dots;
  for (auto [x, y] : points) dots.insert(PageDot(x, y));
  return dots;
}

TEST(PageDevice, LinesFollowTheirPatternAndWidth) {
  const Document document =
      Interpret(PageDeviceJob(), PageJob(1, "",
                                         "line ( 10, 10)-( 17, 10),0,0,&hF0F0F0F0F0F0F0F0, 1\r"
                                         "line ( 10, 20)-( 12, 20),0,0,&hFFFFFFFFFFFFFFFF, 2\r"
                                         "line ( 30, 30)-( 30, 31),0,0,&hFFFFFFFFFFFFFFFF, 2\r"));
  ASSERT_EQ(document.sheets.size(), 1u);
  EXPECT_EQ(document.skippedBytes, 0);
  EXPECT_DOUBLE_EQ(document.sheets[0].width, 11);
  EXPECT_DOUBLE_EQ(document.sheets[0].height, 8.5);
  EXPECT_EQ(InkedDots(document.sheets[0]), PageDots({{10, 10},
                                                     {11, 10},
                                                     {12, 10},
                                                     {13, 10},
                                                     {10, 20},
                                                     {11, 20},
                                                     {12, 20},
                                                     {10, 21},
                                                     {11, 21},
                                                     {12, 21},
                                                     {30, 30},
                                                     {31, 30},
                                                     {30, 31},
                                                     {31, 31}}));
}

TEST(PageDevice, BoxesFillAndClearAndPaintStopsAtInk) {
  // A filled box with a cleared box inside; the hole painted with the 50 % grey.
  const Document document =
      Interpret(PageDeviceJob(), PageJob(1, "",
                                         "line ( 100, 100)-( 105, 105),1,1,,0\r"
                                         "line ( 101, 101)-( 104, 104),0,1,,0\r"
                                         "paint ( 102, 102), 3\r"));
  ASSERT_EQ(document.sheets.size(), 1u);
  std::set<InkedDot> expected;
  for (int y = 100; y <= 105; ++y) {
    for (int x = 100; x <= 105; ++x) {
      const bool rim = x == 100 || x == 105 || y == 100 || y == 105;
      // Pattern 3: 0xAAAA on even rows, 0x5555 on odd ones.
      const bool grey = (x % 2 == 0) != (y % 2 == 1);
      if (rim || grey) expected.insert(PageDot(x, y));
    }
  }
  EXPECT_EQ(InkedDots(document.sheets[0]), expected);
}

TEST(PageDevice, APieIsClosedByItsRadiiAndPaintsInside) {
  const Document document = Interpret(PageDeviceJob(), PageJob(1, "",
                                                               "circle ( 500, 500), 100,,-360,-90\r"
                                                               "paint ( 530, 470), 1\r"));
  ASSERT_EQ(document.sheets.size(), 1u);
  const std::set<InkedDot> dots = InkedDots(document.sheets[0]);
  for (auto [x, y] :
       {std::pair{600, 500}, {500, 400}, {550, 500}, {500, 450}, {550, 450}, {570, 440}}) {
    EXPECT_TRUE(dots.count(PageDot(x, y))) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{450, 550}, {450, 450}, {550, 550}, {400, 500}, {660, 440}}) {
    EXPECT_FALSE(dots.count(PageDot(x, y))) << x << "," << y;
  }
}

TEST(PageDevice, TextOfTheFirstPassLandsOnTheSheetOfTheGraphics) {
  const std::string text = Bytes({kEsc, 'G', kEsc, 'z', 1, 2, kEsc, ')', 200, 0, 40, 1, 'A'});
  const Document document = Interpret(
      PageDeviceJob(), PageJob(2, text, "line ( 10, 10)-( 10, 10),0,0,&hFFFFFFFFFFFFFFFF, 1\r"));
  ASSERT_EQ(document.sheets.size(), 2u);  // two copies
  EXPECT_EQ(document.skippedBytes, 0);
  const Sheet& sheet = document.sheets[0];
  ASSERT_EQ(sheet.marks.size(), 2u);
  const Label& label = std::get<Label>(sheet.marks[0]);
  EXPECT_EQ(label.text, "A");
  EXPECT_DOUBLE_EQ(label.at.x, (120 + 200) / 240.0);
  EXPECT_DOUBLE_EQ(label.height, 0.2);  // twice as high
  EXPECT_DOUBLE_EQ(label.at.y, (270 + 296) / 240.0 + 0.2);
  EXPECT_EQ(InkedDots(sheet), PageDots({{10, 10}}));
}

struct SkipCase {
  std::string name;
  Job job;
  std::string bytes;
  long skipped;
  std::set<InkedDot> dots;
};

class UnknownBytes : public testing::TestWithParam<SkipCase> {};

TEST_P(UnknownBytes, AreCountedAndTheRestStillPrints) {
  const Document document = Interpret(GetParam().job, GetParam().bytes);
  EXPECT_EQ(document.skippedBytes, GetParam().skipped);
  ASSERT_FALSE(document.sheets.empty());
  EXPECT_EQ(InkedDots(document.sheets[0]), GetParam().dots);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnknownBytes,
    testing::Values(
        SkipCase{"DotMatrix",
                 JobOfType(1),
                 Bytes({kEsc, '~', 1, kEsc, '*', 0, 1, 0, 0x80, kEsc, '*', 0, 5, 0, 0x80}),
                 3 + 6,
                 {{60, 72, 0, 0, kInkBlack}}},
        SkipCase{"RasterRows",
                 JobOfType(5),
                 "\x1b*z5Q\x1b&a1C\x1b*r1A\x1b*b1W" + Bytes({0x80, 1, kEsc, '*'}) + "\x1b*b4W",
                 5 + 1 + 2 + 5,
                 {{75, 75, 8, 0, kInkBlack}}},
        SkipCase{"FramedRows",
                 FramedJob(),
                 "??" + FramedPicture() + "<P>",
                 2 + 4 + 3,
                 {{100, 100, 100, 50, kInkBlack},
                  {100, 100, 115, 50, kInkBlack},
                  {100, 100, 108, 51, kInkBlack}}},
        SkipCase{"PageDevice", PageDeviceJob(),
                 PageJob(1, Bytes({kEsc, '#'}),
                         "frobnicate 3\rline (5,5)-(5,5)\rpaint (x,1)\rline (7,7)-(7,7),0,0,,1"),
                 2 + 13 + 12, PageDots({{5, 5}, {7, 7}})}),
    [](const testing::TestParamInfo<SkipCase>& each) { return each.param.name; });

TEST(Interpreters, AJobCutShortWaitsAndIsCountedAtTheEnd) {
  // Columns announced but never sent: nothing is read beyond what came.
  const Document document = Interpret(JobOfType(2), Bytes({kEsc, '*', 39, 0xFF, 0xFF, 1, 2, 3}));
  EXPECT_TRUE(document.sheets.empty());
  EXPECT_EQ(document.skippedBytes, 8);
  const Document huge = Interpret(JobOfType(5), "\x1b*b999999999W" + Bytes({0xFF}));
  EXPECT_TRUE(huge.sheets.empty());
  EXPECT_EQ(huge.skippedBytes, 14);
  const Document page =
      Interpret(PageDeviceJob(), PageJob(1, "",
                                         "allocate (99999,99999)\rcircle ( 10, 10), 999999\r"
                                         "paint ( 10, 10), 2\r"));
  EXPECT_EQ(page.sheets.size(), 1u);
  EXPECT_EQ(page.skippedBytes, 0);
}

bool SameMarks(const Document& a, const Document& b) {
  if (a.sheets.size() != b.sheets.size() || a.skippedBytes != b.skippedBytes) return false;
  for (size_t s = 0; s < a.sheets.size(); ++s) {
    if (InkedDots(a.sheets[s]) != InkedDots(b.sheets[s])) return false;
    if (a.sheets[s].marks.size() != b.sheets[s].marks.size()) return false;
    for (size_t m = 0; m < a.sheets[s].marks.size(); ++m) {
      const auto* la = std::get_if<Label>(&a.sheets[s].marks[m]);
      const auto* lb = std::get_if<Label>(&b.sheets[s].marks[m]);
      if ((la == nullptr) != (lb == nullptr)) return false;
      if (la && (la->text != lb->text || la->at.x != lb->at.x || la->at.y != lb->at.y)) {
        return false;
      }
    }
  }
  return true;
}

TEST(Interpreters, AJobFedByteByByteGivesWhatItGivesWhole) {
  const std::string column = Bytes({kEsc, '*', 39, 2, 0, 0x80, 0, 1, 0xFF, 0, 0});
  const std::vector<std::pair<Job, std::string>> jobs = {
      {JobOfType(4),
       Bytes({kEsc, '@', kEsc, 'r', 2}) + " Hi" + Band(" ", column, "\x1bJ\x18") + "\f" + column},
      {JobOfType(5),
       "\x1b"
       "E\x1b*t150R\x1b&a2c3R\x1b*r1A\x1b*b2m2W" +
           Bytes({0xFF, 0x81}) + "\x1b*b1W" + Bytes({0x3C}) + "\x1b*rBText\f\x1b*z1Q"},
      {FramedJob(), FramedPicture() + "<P"},
      {PageDeviceJob(),
       PageJob(1, Bytes({kEsc, ')', 10, 0, 10, 0, 'Q'}),
               "circle ( 50, 50), 20,,-30,-300\rpaint ( 60, 50), 6\rline (1,2)-(40,9),0,0,,2")},
      {JobOfType(0), Bytes({kEsc, '@', '\r'}) + column}};
  for (const auto& [job, bytes] : jobs) {
    const Document whole = Interpret(job, bytes);
    EXPECT_FALSE(whole.sheets.empty()) << job.deviceType;
    EXPECT_TRUE(SameMarks(whole, RunByteByByte(job, bytes))) << job.deviceType;
  }
}

struct GuessCase {
  std::string name;
  std::string bytes;
  int dpiX, dpiY;  // of the dots printed; 0: nothing printed
  long skipped;
};

class Guess : public testing::TestWithParam<GuessCase> {};

TEST_P(Guess, TheFirstBytesTellTheLanguage) {
  const Document document = Interpret(JobOfType(0), GetParam().bytes);
  EXPECT_EQ(document.skippedBytes, GetParam().skipped);
  if (GetParam().dpiX == 0) {
    EXPECT_TRUE(document.sheets.empty());
    return;
  }
  ASSERT_EQ(document.sheets.size(), 1u);
  const std::set<InkedDot> dots = InkedDots(document.sheets[0]);
  ASSERT_FALSE(dots.empty());
  EXPECT_EQ(std::get<0>(*dots.begin()), GetParam().dpiX);
  EXPECT_EQ(std::get<1>(*dots.begin()), GetParam().dpiY);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Guess,
    testing::Values(GuessCase{"Reset",
                              "\x1b"
                              "E\x1b*t300R\x1b*b1W" +
                                  Bytes({0x80}),
                              300, 300, 0},
                    GuessCase{"RasterAlone", "\x1b*r0A\x1b*b1W" + Bytes({0x80}), 75, 75, 0},
                    GuessCase{"NinePins",
                              Bytes({kEsc, '@', kEsc, 'U', 1, kEsc, '*', 5, 1, 0, 0x80}), 72, 72,
                              0},
                    GuessCase{"ShortGraphics", Bytes({kEsc, 'K', 1, 0, 0x80}), 60, 72, 0},
                    GuessCase{"TwentyFourPins",
                              Bytes({kEsc, '@', 1, kEsc, '*', 39, 1, 0, 0x80, 0, 0}), 180, 180, 1},
                    // Without its driver the job's start sequence and copies mean nothing.
                    GuessCase{"PageDevice", PageJob(1, "", "line (3,3)-(4,4),0,0,,1"), 240, 240, 4},
                    GuessCase{"Nothing", "hello", 0, 0, 5}),
    [](const testing::TestParamInfo<GuessCase>& each) { return each.param.name; });

// A plotter's text is told by its start, and the plotter of a type-8 driver reads it too.
TEST(Interpreters, PlotterTextIsToldByItsStart) {
  for (const int type : {0, 8}) {
    const Document document = Interpret(JobOfType(type), "IN;SP1;PA0,0;PD;PA1016,1016;PU;");
    ASSERT_EQ(document.sheets.size(), 1u) << type;
    EXPECT_EQ(document.skippedBytes, 0) << type;
    ASSERT_EQ(document.sheets[0].marks.size(), 1u) << type;
    EXPECT_TRUE(std::holds_alternative<PenLine>(document.sheets[0].marks[0])) << type;
  }
}

TEST(Interpreters, APictureAt360DotsInterpretsAndRendersQuickly) {
  // 640 x 480 picture on 24 pins at 360 x 180 dpi, as the program sends it: 20 bands of two
  // passes with every column inked.
  std::string column = Bytes({kEsc, '*', 40, 640 % 256, 640 / 256});
  for (int c = 0; c < 640; ++c) column += Bytes({0xAA, 0x55, 0xFF});
  std::string job = Bytes({kEsc, '@'});
  for (int band = 0; band < 20; ++band) job += Band("     ", column, Bytes({kEsc, 'J', 24}));
  const auto start = std::chrono::steady_clock::now();
  const Document document = Interpret(JobOfType(2), job);
  ASSERT_EQ(document.sheets.size(), 1u);
  const Picture picture = RenderSheet(document.sheets[0], 360);
  [[maybe_unused]] const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(picture.width, 3060);
#ifdef NDEBUG
  EXPECT_LT(seconds, 1.0);
#endif
}

}  // namespace
}  // namespace paper
