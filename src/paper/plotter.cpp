// The virtual pen plotter: its command language read as the common eight-pen plotters read it,
// drawn on US letter sheets in landscape.
//
// A command is two letters and its numbers; it ends at ';' or where the next command's letters
// begin. Positions are kept in plotter units (1016 to the inch, y up from the sheet's lower-left
// corner); with scaling on, the numbers of a command are user units mapped onto P1..P2.
//
// The carousel: 1 black, 2 red, 3 green, 4 blue, 5 cyan, 6 magenta, 7 yellow, 8 brown. Pen 0 (or
// none selected yet) draws nothing.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "paper/languages.h"

namespace paper {

namespace {

constexpr double kUnitsPerInch = 1016;
constexpr double kSheetWidth = 11, kSheetHeight = 8.5;
constexpr double kPenWidth = 0.3 / 25.4;
constexpr Point kDefaultP1{250, 279}, kDefaultP2{10250, 7479};
// Far beyond any sheet, yet small enough that nothing computed from it overflows.
constexpr double kLargestNumber = 1e7;
constexpr double kLargestPosition = 1e6;
constexpr double kDegrees = std::numbers::pi / 180;
// Hatch lines and pattern pieces per figure at most, however fine the spacing asked for.
constexpr long kMostStrokes = 20000;

constexpr std::array<Colour, 9> kCarousel{{{0, 0, 0},
                                           {0, 0, 0},
                                           {220, 0, 0},
                                           {0, 160, 0},
                                           {0, 0, 220},
                                           {0, 170, 200},
                                           {200, 0, 200},
                                           {230, 190, 0},
                                           {130, 70, 20}}};

// The line types as pieces of the pattern length in percent: pen down, pen up, down, ...
// A piece of 0 down is a dot.
const std::array<std::vector<double>, 7> kLinePatterns{{
    {},
    {0, 100},
    {50, 50},
    {70, 30},
    {80, 10, 0, 10},
    {70, 10, 10, 10},
    {50, 10, 10, 10, 10, 10},
}};

double Clamped(double v, double limit) {
  if (!std::isfinite(v)) return 0;
  return std::clamp(v, -limit, limit);
}

int Whole(double v, int low, int high) {
  return static_cast<int>(
      std::lround(std::clamp(v, static_cast<double>(low), static_cast<double>(high))));
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNumberStart(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
bool IsSeparator(unsigned char c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Plotter : public Interpreter {
 public:
  Plotter() { Initialise(); }

  void Feed(const char* data, size_t size) override {
    for (size_t i = 0; i < size; ++i) Take(static_cast<unsigned char>(data[i]));
  }

  Document Finish() override {
    EndCommand();
    FlushPath();
    FeedSheet();
    document_.skippedBytes = skipped_;
    return std::move(document_);
  }

 private:
  enum class Reading { Between, SecondLetter, Numbers, Label, Terminator };

  // --- Reading the bytes -----------------------------------------------------------------

  void Take(unsigned char c) {
    switch (reading_) {
      case Reading::Between:
        if (IsLetter(c)) {
          command_[0] = static_cast<char>(std::toupper(c));
          reading_ = Reading::SecondLetter;
        } else if (c != ';' && !IsSeparator(c)) {
          ++skipped_;
        }
        return;
      case Reading::SecondLetter:
        if (!IsLetter(c)) {
          ++skipped_;  // the lone letter
          reading_ = Reading::Between;
          Take(c);
          return;
        }
        command_[1] = static_cast<char>(std::toupper(c));
        BeginCommand();
        return;
      case Reading::Numbers:
        if (c == ';') {
          ++commandBytes_;
          EndCommand();
        } else if (IsLetter(c)) {
          EndCommand();
          Take(c);
        } else {
          ++commandBytes_;
          numbersText_ += static_cast<char>(c);
        }
        return;
      case Reading::Label:
        if (c == labelTerminator_) {
          FlushLabel();
          reading_ = Reading::Between;
          if (penDown_) StartPath();
        } else {
          LabelByte(c);
        }
        return;
      case Reading::Terminator:
        // A terminator of NUL, LF, ESC or ';' is refused as plotters refuse it.
        if (c != 0 && c != 10 && c != 27 && c != ';') labelTerminator_ = c;
        reading_ = Reading::Between;
        return;
    }
  }

  void BeginCommand() {
    const std::string name(command_, 2);
    commandBytes_ = 2;
    numbersText_.clear();
    if (name == "LB") {
      FlushPath();
      labelStart_ = position_;
      reading_ = Reading::Label;
    } else if (name == "DT") {
      reading_ = Reading::Terminator;
    } else {
      reading_ = Reading::Numbers;
    }
  }

  // Runs the command whose numbers have been read.
  void EndCommand() {
    if (reading_ == Reading::Label) FlushLabel();
    if (reading_ == Reading::SecondLetter) ++skipped_;
    if (reading_ != Reading::Numbers) {
      reading_ = Reading::Between;
      return;
    }
    reading_ = Reading::Between;
    std::vector<double> numbers;
    const std::string& t = numbersText_;
    for (size_t i = 0; i < t.size();) {
      const unsigned char c = t[i];
      if (IsSeparator(c)) {
        ++i;
        continue;
      }
      if (!IsNumberStart(c)) {
        ++skipped_;
        ++i;
        continue;
      }
      size_t end = i;
      if (t[end] == '+' || t[end] == '-') ++end;
      bool digits = false;
      while (end < t.size() && std::isdigit(static_cast<unsigned char>(t[end])))
        ++end, digits = true;
      if (end < t.size() && t[end] == '.') {
        ++end;
        while (end < t.size() && std::isdigit(static_cast<unsigned char>(t[end])))
          ++end, digits = true;
      }
      if (!digits) {
        skipped_ += static_cast<long>(end - i);
      } else {
        numbers.push_back(
            Clamped(std::strtod(t.substr(i, end - i).c_str(), nullptr), kLargestNumber));
      }
      i = end;
    }
    if (!Run(std::string(command_, 2), numbers)) skipped_ += commandBytes_;
  }

  // --- The commands ------------------------------------------------------------------------

  // False for a command the plotter does not know.
  bool Run(const std::string& name, const std::vector<double>& n) {
    const size_t count = n.size();
    if (name == "IN") {
      FlushPath();
      Initialise();
    } else if (name == "DF") {
      FlushPath();
      Defaults();
    } else if (name == "IP") {
      if (count >= 4) {
        p1_ = {n[0], n[1]};
        p2_ = {n[2], n[3]};
      } else if (count >= 2) {
        const Point size{p2_.x - p1_.x, p2_.y - p1_.y};
        p1_ = {n[0], n[1]};
        p2_ = {Clamped(n[0] + size.x, kLargestNumber), Clamped(n[1] + size.y, kLargestNumber)};
      } else {
        p1_ = kDefaultP1;
        p2_ = kDefaultP2;
      }
    } else if (name == "SC") {
      scaled_ = count >= 4 && n[0] != n[1] && n[2] != n[3];
      if (scaled_) {
        user1_ = {n[0], n[2]};
        user2_ = {n[1], n[3]};
      }
    } else if (name == "PU" || name == "PD") {
      const bool down = name == "PD";
      if (down != penDown_) {
        FlushPath();
        penDown_ = down;
        if (down) StartPath();
      }
      MoveThrough(n);
    } else if (name == "PA" || name == "PR") {
      relative_ = name == "PR";
      MoveThrough(n);
    } else if (name == "SP") {
      FlushPath();
      const int pen = count ? Whole(n[0], 0, 1000) : 0;
      pen_ = pen == 0 ? 0 : (pen - 1) % 8 + 1;
      if (penDown_) StartPath();
    } else if (name == "LT") {
      FlushPath();
      if (count == 0) {
        lineType_.reset();
      } else if (std::abs(n[0]) <= 6) {
        lineType_ = Whole(n[0], -6, 6);
        if (count >= 2 && n[1] >= 0) patternLength_ = std::clamp(n[1], 0.5, 100.0);
      }
      if (penDown_) StartPath();
    } else if (name == "PT") {
      // The pen's width for solid fills; the fills are solid areas here, so only taken note of.
    } else if (name == "VS" || name == "VA" || name == "FS") {
      // Pen speed, acceleration and force change nothing on paper.
    } else if (name == "SR") {
      sizeRelative_ = true;
      charSize_ = count >= 2 ? Point{n[0], n[1]} : Point{0.75, 1.5};
    } else if (name == "SI") {
      sizeRelative_ = false;
      charSize_ = count >= 2 ? Point{n[0], n[1]} : Point{0.187, 0.269};
    } else if (name == "DI" || name == "DR") {
      Point run = count >= 2 ? Point{n[0], n[1]} : Point{1, 0};
      if (run.x == 0 && run.y == 0) return true;
      if (name == "DR") run = {run.x * (p2_.x - p1_.x), run.y * (p2_.y - p1_.y)};
      direction_ = std::atan2(run.y, run.x);
    } else if (name == "CP") {
      FlushPath();
      const Point cell = CharCell();
      if (count >= 2) {
        position_ = Along(position_, n[0] * cell.x, n[1] * cell.y);
        labelStart_ = Along(labelStart_, 0, n[1] * cell.y);
      } else {
        labelStart_ = Along(labelStart_, 0, -cell.y);
        position_ = labelStart_;
      }
      if (penDown_) StartPath();
    } else if (name == "FT") {
      const int type = count ? Whole(n[0], -1, 10) : 1;
      if (type >= 1 && type <= 4) {
        fillType_ = type;
        if (count >= 2 && n[1] > 0) fillSpacing_ = Units(n[1]);
        if (count >= 3) fillAngle_ = n[2];
      } else if (count == 0) {
        fillType_ = 1;
      }
    } else if (name == "RA" || name == "RR" || name == "EA" || name == "ER") {
      if (count < 2) return true;
      FlushPath();
      const Point corner = name[1] == 'A' ? ToUnits({n[0], n[1]}) : Offset(position_, n[0], n[1]);
      const Point a = position_;
      std::vector<Point> box{a, {corner.x, a.y}, corner, {a.x, corner.y}};
      if (name[0] == 'R') {
        Fill(box);
      } else {
        box.push_back(a);
        Stroke(box);
      }
      if (penDown_) StartPath();
    } else if (name == "WG" || name == "EW") {
      if (count < 3) return true;
      FlushPath();
      std::vector<Point> wedge = Wedge(n[0], n[1], n[2], count >= 4 ? n[3] : 5);
      if (name == "WG") {
        Fill(wedge);
      } else {
        if (std::abs(n[2]) < 360)
          wedge.push_back(wedge.front());
        else
          wedge.erase(wedge.begin());
        Stroke(wedge);
      }
      if (penDown_) StartPath();
    } else if (name == "CI") {
      if (count < 1) return true;
      FlushPath();
      std::vector<Point> circle = Wedge(n[0], 0, 360, count >= 2 ? n[1] : 5);
      circle.erase(circle.begin());
      Stroke(circle);
      if (penDown_) StartPath();
    } else if (name == "AA" || name == "AR") {
      if (count < 3) return true;
      const Point centre = name == "AA" ? ToUnits({n[0], n[1]}) : Offset(position_, n[0], n[1]);
      Arc(centre, n[2], count >= 4 ? n[3] : 5);
    } else if (name == "PG" || name == "AF" || name == "AH") {
      FlushPath();
      FeedSheet();
    } else {
      return false;
    }
    return true;
  }

  void Initialise() {
    p1_ = kDefaultP1;
    p2_ = kDefaultP2;
    position_ = {0, 0};
    labelStart_ = position_;
    penDown_ = false;
    Defaults();
  }

  void Defaults() {
    scaled_ = false;
    relative_ = false;
    lineType_.reset();
    patternLength_ = 4;
    sizeRelative_ = true;
    charSize_ = {0.75, 1.5};
    direction_ = 0;
    fillType_ = 1;
    fillSpacing_ = 0;
    fillAngle_ = 0;
    labelTerminator_ = 3;
  }

  // --- Positions ---------------------------------------------------------------------------

  // A point of the command's numbers in plotter units.
  Point ToUnits(Point p) const {
    if (!scaled_) return {Clamped(p.x, kLargestPosition), Clamped(p.y, kLargestPosition)};
    const double x = p1_.x + (p.x - user1_.x) * (p2_.x - p1_.x) / (user2_.x - user1_.x);
    const double y = p1_.y + (p.y - user1_.y) * (p2_.y - p1_.y) / (user2_.y - user1_.y);
    return {Clamped(x, kLargestPosition), Clamped(y, kLargestPosition)};
  }

  // The inverse, for figures that are drawn in user units about a point.
  Point FromUnits(Point p) const {
    if (!scaled_) return p;
    return {user1_.x + (p.x - p1_.x) * (user2_.x - user1_.x) / (p2_.x - p1_.x),
            user1_.y + (p.y - p1_.y) * (user2_.y - user1_.y) / (p2_.y - p1_.y)};
  }

  Point Offset(Point from, double dx, double dy) const {
    const Point user = FromUnits(from);
    return ToUnits({user.x + dx, user.y + dy});
  }

  // A length along x in user units as plotter units.
  double Units(double length) const {
    if (!scaled_) return length;
    return std::abs(length * (p2_.x - p1_.x) / (user2_.x - user1_.x));
  }

  static Point OnSheet(Point p) {
    return {p.x / kUnitsPerInch, kSheetHeight - p.y / kUnitsPerInch};
  }

  void MoveThrough(const std::vector<double>& n) {
    for (size_t i = 0; i + 1 < n.size(); i += 2) {
      const Point to = relative_ ? Offset(position_, n[i], n[i + 1]) : ToUnits({n[i], n[i + 1]});
      position_ = to;
      labelStart_ = to;
      if (penDown_ && pen_ != 0) path_.push_back(to);
    }
  }

  // --- Marks -------------------------------------------------------------------------------

  void StartPath() {
    path_.clear();
    if (pen_ != 0) path_.push_back(position_);
  }

  void FlushPath() {
    if (!path_.empty()) Stroke(path_);
    path_.clear();
  }

  // Draws along the points in the current line type.
  void Stroke(const std::vector<Point>& points) {
    if (pen_ == 0 || points.empty()) return;
    if (!lineType_) return AddLine(points);
    const int type = std::abs(*lineType_);
    if (type == 0) {
      for (const Point& p : points) AddLine({p, p});
      return;
    }
    const double diagonal = std::hypot(p2_.x - p1_.x, p2_.y - p1_.y);
    const double length = std::max(patternLength_ * diagonal / 100, 1.0);
    if (*lineType_ < 0) {
      // Adaptive: every side holds whole patterns and starts one afresh.
      for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double side =
            std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
        const double whole =
            std::clamp(std::round(side / length), 1.0, static_cast<double>(kMostStrokes));
        Dashes({points[i], points[i + 1]}, kLinePatterns[type], side / whole);
      }
      return;
    }
    Dashes(points, kLinePatterns[type], length);
  }

  // The pieces of the pattern along the points; the pattern runs on across the corners.
  void Dashes(const std::vector<Point>& points, const std::vector<double>& pattern, double length) {
    if (points.size() == 1) return AddLine({points[0], points[0]});
    size_t piece = 0;  // even pieces draw
    double left = pattern[0] * length / 100;
    std::vector<Point> dash{points[0]};
    long strokes = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Point a = points[i], b = points[i + 1];
      const double side = std::hypot(b.x - a.x, b.y - a.y);
      double done = 0;
      for (;;) {
        const double step = std::min(left, side - done);
        done += step;
        left -= step;
        if (left > 0) {  // the side ends within the piece
          if (piece % 2 == 0) dash.push_back(b);
          break;
        }
        const double t = side > 0 ? done / side : 1;
        const Point at{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        if (piece % 2 == 0) {
          dash.push_back(at);
          AddLine(dash);
          if (++strokes >= kMostStrokes) return;
        }
        dash.clear();
        piece = (piece + 1) % pattern.size();
        left = pattern[piece] * length / 100;
        if (piece % 2 == 0) dash.push_back(at);
      }
    }
    // What is left of a dash at the end, unless it is only the point where it would begin.
    double drawn = 0;
    for (size_t i = 0; i + 1 < dash.size(); ++i) {
      drawn += std::hypot(dash[i + 1].x - dash[i].x, dash[i + 1].y - dash[i].y);
    }
    if (piece % 2 == 0 && drawn > 0) AddLine(dash);
  }

  void AddLine(const std::vector<Point>& points) {
    PenLine line;
    for (const Point& p : points) line.points.push_back(OnSheet(p));
    if (line.points.size() == 1) line.points.push_back(line.points[0]);
    line.colour = kCarousel[pen_];
    line.width = kPenWidth;
    Add(std::move(line));
  }

  // Fills the outline in the current fill type; the pen reaches half its width beyond it.
  void Fill(const std::vector<Point>& outline) {
    if (pen_ == 0 || outline.size() < 3) return;
    if (fillType_ <= 2) {
      FilledArea area;
      for (const Point& p : outline) area.outline.push_back(OnSheet(p));
      area.colour = kCarousel[pen_];
      Add(std::move(area));
      std::vector<Point> edge = outline;
      edge.push_back(outline.front());
      AddLine(edge);
      return;
    }
    const double diagonal = std::hypot(p2_.x - p1_.x, p2_.y - p1_.y);
    const double spacing = fillSpacing_ > 0 ? fillSpacing_ : diagonal / 100;
    Hatch(outline, fillAngle_, spacing);
    if (fillType_ == 4) Hatch(outline, fillAngle_ + 90, spacing);
  }

  // Parallel lines through the outline (even-odd) at the angle, one of them through the current
  // position.
  void Hatch(const std::vector<Point>& outline, double angle, double spacing) {
    const Point along{std::cos(angle * kDegrees), std::sin(angle * kDegrees)};
    const Point across{-along.y, along.x};
    auto dot = [](Point p, Point d) { return p.x * d.x + p.y * d.y; };
    double low = dot(outline[0], across), high = low;
    for (const Point& p : outline)
      low = std::min(low, dot(p, across)), high = std::max(high, dot(p, across));
    spacing = std::max(spacing, (high - low) / kMostStrokes);
    if (spacing <= 0) return;
    const double anchor = dot(position_, across);
    const double first = anchor + std::ceil((low - anchor) / spacing) * spacing;
    for (double d = first; d <= high; d += spacing) {
      std::vector<double> cuts;
      for (size_t i = 0; i < outline.size(); ++i) {
        const Point a = outline[i], b = outline[(i + 1) % outline.size()];
        const double da = dot(a, across) - d, db = dot(b, across) - d;
        if ((da < 0) == (db < 0)) continue;
        const double t = da / (da - db);
        cuts.push_back(dot({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, along));
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
        auto at = [&](double s) {
          return Point{across.x * d + along.x * s, across.y * d + along.y * s};
        };
        AddLine({at(cuts[i]), at(cuts[i + 1])});
      }
    }
  }

  // The outline of a wedge about the current position: the centre, then the arc in chords.
  // Radius and angles are in user units, so the figure follows the scaling.
  std::vector<Point> Wedge(double radius, double start, double sweep, double chord) const {
    sweep = std::clamp(sweep, -360.0, 360.0);
    const double step = std::clamp(std::abs(chord), 0.5, 5.0);
    const int chords = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / step)));
    const Point centre = FromUnits(position_);
    std::vector<Point> points{position_};
    for (int i = 0; i <= chords; ++i) {
      const double a = (start + sweep * i / chords) * kDegrees;
      points.push_back(ToUnits({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}));
    }
    return points;
  }

  // An arc from the current position about the centre; drawn when the pen is down.
  void Arc(Point centre, double sweep, double chord) {
    sweep = std::clamp(sweep, -360.0, 360.0);
    const Point c = FromUnits(centre), from = FromUnits(position_);
    const double radius = std::hypot(from.x - c.x, from.y - c.y);
    const double start = std::atan2(from.y - c.y, from.x - c.x) / kDegrees;
    const double step = std::clamp(std::abs(chord), 0.5, 5.0);
    const int chords = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / step)));
    for (int i = 1; i <= chords; ++i) {
      const double a = (start + sweep * i / chords) * kDegrees;
      position_ = ToUnits({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
      labelStart_ = position_;
      if (penDown_ && pen_ != 0) path_.push_back(position_);
    }
  }

  // --- Lettering ---------------------------------------------------------------------------

  // Letter width and height in plotter units.
  Point CharSize() const {
    if (sizeRelative_)
      return {charSize_.x * (p2_.x - p1_.x) / 100, charSize_.y * (p2_.y - p1_.y) / 100};
    return {charSize_.x * kUnitsPerInch / 2.54, charSize_.y * kUnitsPerInch / 2.54};
  }

  // From one letter to the next, and from one line to the next.
  Point CharCell() const {
    const Point size = CharSize();
    return {size.x * 1.5, size.y * 2};
  }

  // The point along the lettering direction and across it (up).
  Point Along(Point from, double ahead, double up) const {
    const double c = std::cos(direction_), s = std::sin(direction_);
    return {Clamped(from.x + c * ahead - s * up, kLargestPosition),
            Clamped(from.y + s * ahead + c * up, kLargestPosition)};
  }

  void LabelByte(unsigned char c) {
    const Point cell = CharCell();
    if (c >= 32) {
      if (label_.empty()) labelAt_ = position_;
      label_ += static_cast<char>(c);
      position_ = Along(position_, cell.x, 0);
      return;
    }
    FlushLabel();
    if (c == 13) {
      position_ = labelStart_;
    } else if (c == 10) {
      position_ = Along(position_, 0, -cell.y);
      labelStart_ = Along(labelStart_, 0, -cell.y);
    } else if (c == 8) {
      position_ = Along(position_, -cell.x, 0);
    }
  }

  // The letters since the last control character as one label: its width is the distance from
  // one letter to the next, its height the height of a capital.
  void FlushLabel() {
    if (label_.empty()) return;
    if (pen_ != 0) {
      Label label;
      label.at = OnSheet(labelAt_);
      label.text = label_;
      label.width = CharCell().x / kUnitsPerInch;
      label.height = CharSize().y / kUnitsPerInch;
      label.direction = direction_;
      label.colour = kCarousel[pen_];
      label.penWidth = kPenWidth;
      Add(std::move(label));
    }
    label_.clear();
  }

  // --- Sheets ------------------------------------------------------------------------------

  template <typename Kind>
  void Add(Kind&& mark) {
    sheet_.marks.emplace_back(std::in_place_type<std::decay_t<Kind>>, std::forward<Kind>(mark));
  }

  void FeedSheet() {
    if (sheet_.marks.empty()) return;
    document_.sheets.push_back(std::move(sheet_));
    sheet_ = Sheet{};
    sheet_.width = kSheetWidth;
    sheet_.height = kSheetHeight;
  }

  Document document_;
  Sheet sheet_{kSheetWidth, kSheetHeight, {}};
  long skipped_ = 0;

  Reading reading_ = Reading::Between;
  char command_[2] = {0, 0};
  long commandBytes_ = 0;
  std::string numbersText_;
  unsigned char labelTerminator_ = 3;

  Point p1_, p2_;
  bool scaled_ = false;
  Point user1_, user2_;  // the user units at P1 and P2
  Point position_;
  bool penDown_ = false, relative_ = false;
  int pen_ = 0;  // the pen in the holder stays there through IN
  std::vector<Point> path_;
  std::optional<int> lineType_;
  double patternLength_ = 4;  // percent of the diagonal P1 to P2
  bool sizeRelative_ = true;
  Point charSize_;  // percent of P2 - P1, or centimetres
  double direction_ = 0;
  int fillType_ = 1;
  double fillSpacing_ = 0, fillAngle_ = 0;  // plotter units (0: the default), degrees
  Point labelStart_, labelAt_;
  std::string label_;
};

}  // namespace

std::unique_ptr<Interpreter> MakePlotterInterpreter(const Job&) {
  return std::make_unique<Plotter>();
}

}  // namespace paper
