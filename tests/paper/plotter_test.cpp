// The virtual pen plotter: the marks its command language makes on the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "paper/languages.h"

namespace {

using paper::Document;
using paper::FilledArea;
using paper::Label;
using paper::PenLine;
using paper::Point;

constexpr double kInch = 1016;

Document Plot(const std::string& text, size_t piece = 0) {
  auto plotter = paper::MakePlotterInterpreter(paper::Job{});
  if (piece == 0) piece = text.size();
  for (size_t i = 0; i < text.size(); i += piece) {
    plotter->Feed(text.data() + i, std::min(piece, text.size() - i));
  }
  return plotter->Finish();
}

template <typename Kind>
std::vector<Kind> MarksOf(const Document& document, size_t sheet = 0) {
  std::vector<Kind> found;
  if (sheet >= document.sheets.size()) return found;
  for (const paper::Mark& mark : document.sheets[sheet].marks) {
    if (const Kind* kind = std::get_if<Kind>(&mark)) found.push_back(*kind);
  }
  return found;
}

// A point of the sheet (inches from the top left) from plotter units.
Point Sheet(double x, double y) { return {x / kInch, 8.5 - y / kInch}; }

// Back in plotter units.
Point Units(Point p) { return {p.x * kInch, (8.5 - p.y) * kInch}; }

void ExpectNear(Point actual, Point expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

double Length(Point a, Point b) {
  return std::hypot(Units(b).x - Units(a).x, Units(b).y - Units(a).y);
}

TEST(Plotter, OneLineHoweverTheCommandsAreWritten) {
  const char* texts[] = {
      "IN;SP1;PA100,200;PD300,400;PU;",   "IN SP1 PA 100 200 PD 300 400 PU",
      "in;sp1;pa100,200;pd;pa300,400;pu", "SP1PA+100.0,200.00PD300,400PU",
      "SP1;PR100,200;PD200,200;PU;",      "SP1;SC0,10,0,10;IP100,200,300,400;PA0,0;PD10,10;PU;",
      "SP1;PU100,200;PD;PA300,400;PU;",
  };
  for (const char* text : texts) {
    for (size_t piece : {size_t{0}, size_t{1}, size_t{3}}) {
      const Document document = Plot(text, piece);
      const auto lines = MarksOf<PenLine>(document);
      ASSERT_EQ(lines.size(), 1u) << text << " in pieces of " << piece;
      ASSERT_EQ(lines[0].points.size(), 2u) << text;
      ExpectNear(lines[0].points[0], Sheet(100, 200), text);
      ExpectNear(lines[0].points[1], Sheet(300, 400), text);
      EXPECT_NEAR(lines[0].width, 0.3 / 25.4, 1e-9);
      EXPECT_EQ(document.skippedBytes, 0) << text;
      EXPECT_EQ(document.sheets[0].width, 11);
      EXPECT_EQ(document.sheets[0].height, 8.5);
    }
  }
}

TEST(Plotter, UnknownCommandsAndStrayBytesAreSkippedAndCounted) {
  const struct {
    const char* text;
    long skipped;
  } cases[] = {
      {"ZZ12,3;SP1;PA0,0;PD10,10;PU;", 7},  // a whole unknown command
      {"SP1;#PA0,0;PD10,10;PU;", 1},       {"SP1;PA0,0;PD10,#10;PU;", 1},
      {"SP1;PA0,0;PD10,--10;PU;", 1},      {"SP1;7PA0,0;PD10,10;PU;Q", 2},
  };
  for (const auto& c : cases) {
    const Document document = Plot(c.text);
    EXPECT_EQ(document.skippedBytes, c.skipped) << c.text;
    EXPECT_EQ(MarksOf<PenLine>(document).size(), 1u) << c.text;
  }
}

TEST(Plotter, NumbersFarOutOfRangeAreClampedAndDrawNothingUnbounded) {
  const Document document = Plot(
      "SP99999999999999999999;LT6,0.00000001;PA-99999999999999999999,0;"
      "PD99999999999999999999,0;PU;FT3,0.0000001,99999999999;"
      "PA0,0;RA99999999999999999999,99999999999999999999;WG1e99,1,0.0000001;"
      "SR99999999999999999999,-99999999999999999999;LBX\x03"
      "SC0,0.0000000001,0,0.0000000001;PA99999999999,99999999999;CI99999999999,0;");
  long pieces = 0;
  for (const paper::Mark& mark : document.sheets.at(0).marks) {
    if (const PenLine* line = std::get_if<PenLine>(&mark)) {
      for (Point p : line->points) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        ASSERT_LT(std::abs(p.x), 1e4);
      }
    }
    ++pieces;
  }
  EXPECT_LT(pieces, 100000);
}

TEST(Plotter, ConsecutiveMovesWithThePenDownAreOneLine) {
  const Document document = Plot("SP2;PA0,0;PD100,0,100,100;PA0,100;PU200,200;PD300,300;SP3;PU;");
  const auto lines = MarksOf<PenLine>(document);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].points.size(), 4u);
  ExpectNear(lines[0].points[3], Sheet(0, 100), "the last corner");
  // The change of pen ends the second line; the new pen comes down where the old one was.
  ASSERT_EQ(lines[1].points.size(), 2u);
  EXPECT_EQ(lines[1].colour.r, 220);
  ASSERT_EQ(lines[2].points.size(), 2u);
  ExpectNear(lines[2].points[0], lines[2].points[1], "a dot of the new pen");
  EXPECT_EQ(lines[2].colour.g, 160);
}

TEST(Plotter, TheCarouselHoldsEightPensAndPenNoneDrawsNothing) {
  const struct {
    int pen;
    paper::Colour colour;
  } pens[] = {{1, {0, 0, 0}},     {2, {220, 0, 0}},   {3, {0, 160, 0}},   {4, {0, 0, 220}},
              {5, {0, 170, 200}}, {6, {200, 0, 200}}, {7, {230, 190, 0}}, {8, {130, 70, 20}}};
  for (const auto& p : pens) {
    const auto lines = MarksOf<PenLine>(Plot("SP" + std::to_string(p.pen) + ";PA0,0;PD10,10;PU;"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour.r, p.colour.r) << p.pen;
    EXPECT_EQ(lines[0].colour.g, p.colour.g) << p.pen;
    EXPECT_EQ(lines[0].colour.b, p.colour.b) << p.pen;
  }
  EXPECT_TRUE(Plot("PA0,0;PD10,10;PU;SP1;SP0;PD20,20;PU;LBX\x03").sheets.empty());
}

TEST(Plotter, ScalingMapsUserUnitsOntoP1AndP2) {
  const struct {
    const char* text;
    Point from, to;  // plotter units
  } cases[] = {
      {"SC0,100,0,50;PA0,0;PD100,50;", {250, 279}, {10250, 7479}},
      {"SC-100,100,-50,50;PA0,0;PD100,50;", {5250, 3879}, {10250, 7479}},
      {"SC0,100,0,50;PA50,25;PD;PR50,25;", {5250, 3879}, {10250, 7479}},
      {"IP0,0,1000,2000;SC0,10,0,10;PA0,0;PD5,5;", {0, 0}, {500, 1000}},
      {"IP0,0;SC0,10,0,10;PA0,0;PD10,10;", {0, 0}, {10000, 7200}},
      {"SC0,10,0,10;SC;PA0,0;PD10,10;", {0, 0}, {10, 10}},
      {"SC0,10,0,10;DF;PA0,0;PD10,10;", {0, 0}, {10, 10}},
      {"IP0,0,100,100;IN;SC0,10,0,10;PA0,0;PD10,10;", {250, 279}, {10250, 7479}},
  };
  for (const auto& c : cases) {
    const auto lines = MarksOf<PenLine>(Plot(std::string("SP1;") + c.text + "PU;"));
    ASSERT_EQ(lines.size(), 1u) << c.text;
    ExpectNear(lines[0].points.front(), Sheet(c.from.x, c.from.y), c.text);
    ExpectNear(lines[0].points.back(), Sheet(c.to.x, c.to.y), c.text);
  }
}

TEST(Plotter, LineTypesDrawTheirPatterns) {
  // The pattern length: 4 percent of the diagonal from P1 to P2 (here 5000), or as given.
  const double pattern = 200;
  const struct {
    const char* lineType;
    double length;                 // of the pattern
    std::vector<double> expected;  // the pieces drawn along a line of two patterns
  } cases[] = {
      {"LT2;", pattern, {0.5, 0.5}},
      {"LT3;", pattern, {0.7, 0.7}},
      {"LT4;", pattern, {0.8, 0, 0.8, 0}},
      {"LT5;", pattern, {0.7, 0.1, 0.7, 0.1}},
      {"LT6;", pattern, {0.5, 0.1, 0.1, 0.5, 0.1, 0.1}},
      {"LT2,10;", 500, {0.5}},
      {"LT1;", pattern, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("SP1;IP0,0,3000,4000;") + c.lineType + "PA0,0;PD" +
                             std::to_string(2 * pattern) + ",0;PU;";
    const auto lines = MarksOf<PenLine>(Plot(text));
    ASSERT_EQ(lines.size(), c.expected.size()) << text;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(Length(lines[i].points.front(), lines[i].points.back()), c.expected[i] * c.length,
                  0.01)
          << text << " piece " << i;
    }
  }
  // Type 0 marks the points only; the pattern runs on round a corner.
  EXPECT_EQ(MarksOf<PenLine>(Plot("SP1;LT0;PA0,0;PD100,0,100,100;PU;")).size(), 3u);
  const auto corner =
      MarksOf<PenLine>(Plot("SP1;IP0,0,3000,4000;LT2,10;PA0,0;PD100,0,100,200;PU;"));
  ASSERT_FALSE(corner.empty());
  ASSERT_EQ(corner[0].points.size(), 3u);
  ExpectNear(corner[0].points[1], Sheet(100, 0), "the corner inside the first dash");
  EXPECT_EQ(MarksOf<PenLine>(Plot("SP1;LT2;LT;PA0,0;PD1000,0;PU;")).size(), 1u);
}

TEST(Plotter, LabelsStartAtThePenAndMoveItOn) {
  const Document document = Plot("SP4;SR1,2;PA1000,1000;LBAB\r\nC\x03LBD\x03");
  const auto labels = MarksOf<Label>(document);
  ASSERT_EQ(labels.size(), 3u);
  // A letter is 1 percent of 10000 wide and 2 percent of 7200 high; letters stand 1.5 widths
  // apart and lines 2 heights.
  EXPECT_EQ(labels[0].text, "AB");
  ExpectNear(labels[0].at, Sheet(1000, 1000), "first line");
  EXPECT_NEAR(labels[0].width, 150 / kInch, 1e-9);
  EXPECT_NEAR(labels[0].height, 144 / kInch, 1e-9);
  EXPECT_EQ(labels[0].colour.b, 220);
  EXPECT_EQ(labels[1].text, "C");
  ExpectNear(labels[1].at, Sheet(1000, 1000 - 288), "second line");
  EXPECT_EQ(labels[2].text, "D");
  ExpectNear(labels[2].at, Sheet(1150, 1000 - 288), "after the C");
}

TEST(Plotter, LabelSizeAndDirection) {
  const struct {
    const char* text;
    double width, height, direction;  // plotter units, radians
    Point next;                       // where the next letter goes
  } cases[] = {
      {"SI1,2;", 600, 800, 0, {1600, 1000}},
      {"DI0,1;", 112.5, 108, std::numbers::pi / 2, {1000, 1112.5}},
      {"DR1,1;", 112.5, 108, std::atan2(7200.0, 10000.0), {0, 0}},
      {"DI0,1;DI;CP2,1;", 112.5, 108, 0, {1000 + 337.5, 1216}},
      {"CP;", 112.5, 108, 0, {1112.5, 1000 - 216}},
  };
  for (const auto& c : cases) {
    const auto labels =
        MarksOf<Label>(Plot(std::string("SP1;PA1000,1000;") + c.text + "LBX\x03LBY\x03"));
    ASSERT_EQ(labels.size(), 2u) << c.text;
    EXPECT_NEAR(labels[0].width * kInch, c.width, 1e-6) << c.text;
    EXPECT_NEAR(labels[0].height * kInch, c.height, 1e-6) << c.text;
    EXPECT_NEAR(labels[0].direction, c.direction, 1e-9) << c.text;
    if (c.next.x != 0) ExpectNear(labels[1].at, Sheet(c.next.x, c.next.y), c.text);
  }
  // Another terminator; the text after it is commands again.
  const Document document = Plot(
      "SP1;DT*;LBA;B\x03"
      "C*PA0,0;");
  const auto labels = MarksOf<Label>(document);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "A;B");
  EXPECT_EQ(labels[1].text, "C");
  EXPECT_EQ(document.skippedBytes, 0);
}

TEST(Plotter, RectanglesAreFilledOrEdged) {
  const auto filled = Plot("SP1;PA100,100;RA300,200;");
  const auto areas = MarksOf<FilledArea>(filled);
  ASSERT_EQ(areas.size(), 1u);
  ASSERT_EQ(areas[0].outline.size(), 4u);
  ExpectNear(areas[0].outline[0], Sheet(100, 100), "the pen's corner");
  ExpectNear(areas[0].outline[2], Sheet(300, 200), "the opposite corner");
  const auto relative = MarksOf<FilledArea>(Plot("SP1;PA100,100;RR200,100;"));
  ASSERT_EQ(relative.size(), 1u);
  ExpectNear(relative[0].outline[2], Sheet(300, 200), "relative");

  const auto edges = MarksOf<PenLine>(Plot("SP1;PA100,100;ER200,100;PD;PR10,0;PU;"));
  ASSERT_EQ(edges.size(), 2u);
  ASSERT_EQ(edges[0].points.size(), 5u);
  ExpectNear(edges[0].points[2], Sheet(300, 200), "edged");
  ExpectNear(edges[0].points[4], Sheet(100, 100), "closed");
  ExpectNear(edges[1].points[0], Sheet(100, 100), "the pen stays where it was");
}

TEST(Plotter, HatchingHasItsSpacingAndAngle) {
  // A box of 1000 plotter units from the pen's corner; one hatch line runs through that corner.
  const struct {
    const char* fill;
    size_t lines;
    double spacing, angle;  // plotter units between the first two lines, their angle
  } cases[] = {
      {"FT3,100,0;PU0,0;RA1000,1000;", 10, 100, 0},
      {"FT3,100,90;PU0,0;RA1000,1000;", 10, 100, 90},
      {"FT4,100,0;PU0,0;RA1000,1000;", 20, 100, 0},
      {"FT3,200,45;PU0,0;RA1000,1000;", 7, 200, 45},
      {"FT3,250,-45;PU0,0;RA1000,1000;", 5, 250, 135},
      // With scaling on the spacing is in user units along x.
      {"IP0,0,1000,2000;SC0,10,0,20;FT3,1,0;PU0,0;RA10,10;", 10, 100, 0},
      {"FT3;PU0,0;RA1000,1000;", 8, std::hypot(10000.0, 7200.0) / 100, 0},
  };
  for (const auto& c : cases) {
    const auto lines = MarksOf<PenLine>(Plot(std::string("SP1;") + c.fill));
    ASSERT_EQ(lines.size(), c.lines) << c.fill;
    for (const PenLine& line : lines) {
      for (Point p : line.points) {
        EXPECT_TRUE(Units(p).x > -1e-6 && Units(p).x < 1000 + 1e-6) << c.fill;
        EXPECT_TRUE(Units(p).y > -1e-6 && Units(p).y < 1000 + 1e-6) << c.fill;
      }
    }
    const Point a = Units(lines[0].points.front()), b = Units(lines[0].points.back());
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    EXPECT_NEAR(std::fmod(angle * 180 / std::numbers::pi + 360, 180), c.angle, 1e-6) << c.fill;
    const Point q = Units(lines[1].points.front());
    const double across = std::abs(-(q.x - a.x) * std::sin(angle) + (q.y - a.y) * std::cos(angle));
    EXPECT_NEAR(across, c.spacing, 1e-6) << c.fill;
  }
}

TEST(Plotter, WedgesCirclesAndArcs) {
  // About (5000, 4000) with radius 1000.
  const std::string start = "SP1;PA5000,4000;";
  const auto check = [](const std::vector<Point>& points, size_t from, size_t to,
                        const std::string& what) {
    for (size_t i = from; i < to; ++i) {
      const Point p = Units(points[i]);
      EXPECT_NEAR(std::hypot(p.x - 5000, p.y - 4000), 1000, 1e-6) << what << " point " << i;
      if (i > from) {
        const Point q = Units(points[i - 1]);
        EXPECT_LE(std::hypot(p.x - q.x, p.y - q.y),
                  2 * 1000 * std::sin(2.5 * std::numbers::pi / 180) + 1e-6)
            << what << ": chords of 5 degrees at most";
      }
    }
  };
  const auto wedge = MarksOf<FilledArea>(Plot(start + "WG1000,90,-90;"));
  ASSERT_EQ(wedge.size(), 1u);
  const auto& outline = wedge[0].outline;
  ExpectNear(outline.front(), Sheet(5000, 4000), "the centre");
  ExpectNear(outline[1], Sheet(5000, 5000), "the start at 90 degrees");
  ExpectNear(outline.back(), Sheet(6000, 4000), "the end at 0 degrees");
  check(outline, 1, outline.size(), "wedge");

  const auto edge = MarksOf<PenLine>(Plot(start + "EW1000,0,45,1;"));
  ASSERT_EQ(edge.size(), 1u);
  ASSERT_EQ(edge[0].points.size(), 48u);  // centre, 46 arc points, centre
  ExpectNear(edge[0].points.back(), Sheet(5000, 4000), "back to the centre");
  check(edge[0].points, 1, edge[0].points.size() - 1, "edge wedge");

  const auto circle = MarksOf<PenLine>(Plot(start + "CI1000,30;PD;PR10,0;PU;"));
  ASSERT_EQ(circle.size(), 2u);
  check(circle[0].points, 0, circle[0].points.size(), "circle");
  ExpectNear(circle[0].points.front(), circle[0].points.back(), "closed");
  ExpectNear(circle[1].points.front(), Sheet(5000, 4000), "the pen stays at the centre");

  // From (6000, 4000) a quarter turn anticlockwise about the centre ends at (5000, 5000).
  const auto arc = MarksOf<PenLine>(Plot("SP1;PA6000,4000;PD;AA5000,4000,90;PR0,100;PU;"));
  ASSERT_EQ(arc.size(), 1u);
  check(arc[0].points, 0, arc[0].points.size() - 1, "arc");
  ExpectNear(arc[0].points.back(), Sheet(5000, 5100), "the line goes on from the arc's end");
  const auto relativeArc = MarksOf<PenLine>(Plot("SP1;PA6000,4000;PD;AR-1000,0,-90;PU;"));
  ASSERT_EQ(relativeArc.size(), 1u);
  ExpectNear(relativeArc[0].points.back(), Sheet(5000, 3000), "clockwise");
  // With the pen up the arc only moves it.
  const auto moved = MarksOf<PenLine>(Plot("SP1;PA6000,4000;AA5000,4000,180;PD;PR0,10;PU;"));
  ASSERT_EQ(moved.size(), 1u);
  ExpectNear(moved[0].points.front(), Sheet(4000, 4000), "moved round");
}

TEST(Plotter, WedgesFollowTheScaling) {
  // Two user units across x are 2000 plotter units, across y 1000.
  const auto wedge = MarksOf<FilledArea>(Plot("SP1;IP0,0,10000,5000;SC0,10,0,10;PA5,5;WG1,0,90;"));
  ASSERT_EQ(wedge.size(), 1u);
  ExpectNear(wedge[0].outline[1], Sheet(6000, 2500), "along x");
  ExpectNear(wedge[0].outline.back(), Sheet(5000, 3000), "along y");
}

TEST(Plotter, APageFeedStartsAnotherSheet) {
  const Document document = Plot("SP1;PA0,0;PD10,10;PU;PG;PG;PD20,20;PU;");
  ASSERT_EQ(document.sheets.size(), 2u);
  EXPECT_EQ(MarksOf<PenLine>(document, 1).size(), 1u);
  EXPECT_TRUE(Plot("IN;SP1;PA10,10;").sheets.empty());
}

}  // namespace
