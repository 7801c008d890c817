// The page device: a printer with a text mode driven by escape sequences and a graphics pass
// driven by command lines ("allocate", "line", "paint", "circle", each ended by CR).
//
// Its page is 2400 x 1500 dots at 240 dots per inch, 10 x 6.25 in, centred on a landscape
// 11 x 8.5 in sheet: page point (0, 0) lies 0.5 in from the sheet's left and 1.125 in from its
// top. The characters of the text mode land on the same sheet as the graphics.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "paper/languages.h"
#include "paper/sheet_builder.h"

namespace paper {
namespace {

constexpr char kEsc = 27;
constexpr double kDpi = 240;
constexpr double kSheetWidth = 11, kSheetHeight = 8.5;
constexpr int kPageWidth = 2400, kPageHeight = 1500;
constexpr int kPageLeft = static_cast<int>((kSheetWidth * kDpi - kPageWidth) / 2);
constexpr int kPageTop = static_cast<int>((kSheetHeight * kDpi - kPageHeight) / 2);
// The character cell of text size 1: 10 characters to the inch, capitals 0.1 in high.
constexpr double kCellWidth = 0.1, kCapitalHeight = 0.1;
// A command line longer than this is no command.
constexpr size_t kLongestLine = 512;

using Tile = std::array<uint16_t, 16>;

// The fill patterns 1 to 8 until the job sets its own: black, four greys from dark to light,
// then horizontal lines, diagonal lines and a cross-hatch.
std::array<Tile, 9> DefaultPatterns() {
  std::array<Tile, 9> patterns{};
  for (int y = 0; y < 16; ++y) {
    patterns[1][y] = 0xFFFF;
    patterns[2][y] = y % 2 ? 0xAAAA : 0xFFFF;
    patterns[3][y] = y % 2 ? 0x5555 : 0xAAAA;
    patterns[4][y] = y % 2 ? 0x0000 : 0xAAAA;
    patterns[5][y] = y % 4 == 0 ? 0x8888 : y % 4 == 2 ? 0x2222 : 0x0000;
    patterns[6][y] = y % 4 == 0 ? 0xFFFF : 0x0000;
    patterns[7][y] = static_cast<uint16_t>(0x0101 << (y % 8));
    patterns[8][y] = y % 8 == 0 ? 0xFFFF : 0x8080;
  }
  return patterns;
}

// The numbers of a command line: a cursor over its text.
class Fields {
 public:
  explicit Fields(const std::string& text) : text_(text) {}
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::optional<long> Number() {
    Blanks();
    const char* start = text_.c_str() + at_;
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    if (end == start) return std::nullopt;
    at_ += static_cast<size_t>(end - start);
    return std::clamp(value, -1000000L, 1000000L);
  }
  // A pattern written "&h" and hex digits.
  std::optional<uint64_t> Pattern() {
    Blanks();
    if (at_ + 2 > text_.size() || text_[at_] != '&' || std::tolower(text_[at_ + 1]) != 'h') {
      return std::nullopt;
    }
    at_ += 2;
    uint64_t value = 0;
    size_t digits = 0;
    while (at_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[at_]))) {
      const char c = static_cast<char>(std::tolower(text_[at_++]));
      value = value << 4 | static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }
  bool AtEnd() {
    Blanks();
    return at_ == text_.size();
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  const std::string& text_;
  size_t at_ = 0;
};

class PageDeviceInterpreter : public Interpreter {
 public:
  explicit PageDeviceInterpreter(const Job& job)
      : jobStart_(job.keys[16]), sheet_(kSheetWidth, kSheetHeight), patterns_(DefaultPatterns()) {}

  void Feed(const char* data, size_t size) override {
    pending_.Feed(data, size, [this](const char* at, size_t left) { return Step(at, left); });
  }

  Document Finish() override {
    if (!started_) {
      size_t used = 0;
      Start(pending_.Data(), pending_.Size(), true, used);
      pending_.Consume(used);
      Feed(nullptr, 0);
    }
    sheet_.Skip(static_cast<long>(pending_.Size() + line_.size() + lineSkipped_));
    pending_.Consume(pending_.Size());
    line_.clear();
    sheet_.EndSheet(copies_);
    return sheet_.TakeDocument();
  }

 private:
  // The job starts with the driver's start sequence and one byte of copies. Without a start
  // sequence the copies byte is known by the escape that follows it. False while the bytes so
  // far could still be the start; used: the bytes it took.
  bool Start(const char* data, size_t size, bool last, size_t& used) {
    used = 0;
    const size_t length = jobStart_.size();
    if (!jobStart_.empty()) {
      if (StartsWith(data, size, jobStart_) && size > length) {
        copies_ = std::clamp<int>(static_cast<uint8_t>(data[length]), 1, 99);
        used = length + 1;
      } else if (!last && size <= length && jobStart_.compare(0, size, data, size) == 0) {
        pending_.Need(length + 1);
        return false;
      }
    } else if (size < 2 && !last) {
      pending_.Need(2);
      return false;
    } else if (size >= 2 && data[0] != kEsc && data[1] == kEsc && data[0] > 0 && data[0] < 100) {
      copies_ = data[0];
      used = 1;
    }
    started_ = true;
    return true;
  }

  bool Have(size_t size, size_t count) {
    if (size >= count) return true;
    pending_.Need(count);
    return false;
  }

  size_t Step(const char* data, size_t size) {
    if (!started_) {
      size_t used = 0;
      if (!Start(data, size, false, used)) return 0;
      if (used > 0) return used;
    }
    const uint8_t first = static_cast<uint8_t>(data[0]);
    if (first == kEsc) return Escape(data, size);
    if (first == 13 || first == 10) {
      EndLine();
      return 1;
    }
    if (first == 12) {
      EndLine();
      sheet_.EndSheet(copies_);
      return 1;
    }
    if (line_.size() < kLongestLine)
      line_.push_back(static_cast<char>(first));
    else
      ++lineSkipped_;
    return 1;
  }

  size_t Escape(const char* data, size_t size) {
    if (!Have(size, 2)) return 0;
    // Text that an escape interrupts was no command.
    sheet_.Skip(static_cast<long>(line_.size() + lineSkipped_));
    line_.clear();
    lineSkipped_ = 0;
    const auto byte = [data](size_t i) { return static_cast<uint8_t>(data[i]); };
    switch (data[1]) {
      case 'G':
      case 'H': return 2;  // spacing of the letters
      case 'o': return Have(size, 3) ? 3 : 0;
      case '.': return Have(size, 6) ? 6 : 0;
      case '|': return Have(size, 8) ? 8 : 0;  // ESC | n, the pass's mode and four zeros
      case 'z':
        if (!Have(size, 4)) return 0;
        textWidth_ = std::max<int>(1, byte(2));
        textHeight_ = std::max<int>(1, byte(3));
        return 4;
      case ')':
        if (!Have(size, 7)) return 0;
        Character(byte(2) | byte(3) << 8, byte(4) | byte(5) << 8, data[6]);
        return 7;
      case 'n': {
        if (!Have(size, 35)) return 0;
        const int p = byte(2);
        if (p >= 1 && p <= 8) {
          for (int y = 0; y < 16; ++y) {
            patterns_[p][y] = static_cast<uint16_t>(byte(3 + 2 * y) << 8 | byte(4 + 2 * y));
          }
        }
        return 35;
      }
      default: sheet_.Skip(2); return 2;
    }
  }

  void Character(int x, int y, char c) {
    Label cell;
    cell.width = kCellWidth * textWidth_;
    cell.height = kCapitalHeight * textHeight_;
    // The page point is the top left of the character's cell.
    cell.at = {(kPageLeft + x) / kDpi, (kPageTop + y) / kDpi + cell.height};
    if (static_cast<uint8_t>(c) > 32) sheet_.AddCharacter(c, cell);
  }

  void EndLine() {
    const size_t bytes = line_.size() + lineSkipped_ + 1;
    const bool known = lineSkipped_ == 0 && Command(line_);
    if (!known) sheet_.Skip(static_cast<long>(bytes));
    line_.clear();
    lineSkipped_ = 0;
  }

  bool Command(const std::string& line) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return true;
    size_t end = start;
    while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end]))) ++end;
    std::string word = line.substr(start, end - start);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string rest = line.substr(end);
    Fields fields(rest);
    if (word == "exit") return fields.AtEnd();
    if (word == "allocate") return Allocate(fields);
    if (word == "line") return LineCommand(fields);
    if (word == "paint") return PaintCommand(fields);
    if (word == "circle") return CircleCommand(fields);
    return false;
  }

  static bool Pair(Fields& fields, long& x, long& y) {
    if (!fields.Take('(')) return false;
    const auto a = fields.Number();
    if (!a || !fields.Take(',')) return false;
    const auto b = fields.Number();
    if (!b || !fields.Take(')')) return false;
    x = *a;
    y = *b;
    return true;
  }

  bool Allocate(Fields& fields) {
    long w = 0, h = 0;
    if (!Pair(fields, w, h) || !fields.AtEnd()) return false;
    // The page cannot leave the sheet.
    clipWidth_ =
        static_cast<int>(std::clamp(w, 0L, static_cast<long>(kSheetWidth * kDpi) - kPageLeft));
    clipHeight_ =
        static_cast<int>(std::clamp(h, 0L, static_cast<long>(kSheetHeight * kDpi) - kPageTop));
    return true;
  }

  Dots& Page() { return sheet_.Canvas(kDpi, kDpi, static_cast<int>(kSheetHeight * kDpi) - 1); }

  // Inks (colour not 0) or clears (0) one page dot inside the allocated page.
  void Put(Dots& page, long x, long y, bool ink) {
    if (x < 0 || y < 0 || x >= clipWidth_ || y >= clipHeight_) return;
    uint8_t& dot = page.inks[static_cast<size_t>(y + kPageTop) * page.width + x + kPageLeft];
    dot = ink ? kInkBlack : 0;
  }

  bool Inked(const Dots& page, long x, long y) const {
    return page.inks[static_cast<size_t>(y + kPageTop) * page.width + x + kPageLeft] != 0;
  }

  // A line of single dots, dot k inked where bit 63 - k mod 64 of the pattern is; a width of 2
  // doubles each dot across the line.
  void DrawLine(long x1, long y1, long x2, long y2, bool ink, uint64_t pattern, int width) {
    Dots& page = Page();
    const long dx = std::labs(x2 - x1), dy = -std::labs(y2 - y1);
    const long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool steep = -dy > dx;
    long error = dx + dy, x = x1, y = y1;
    for (long k = 0;; ++k) {
      if (pattern >> (63 - k % 64) & 1) {
        Put(page, x, y, ink);
        if (width > 1) Put(page, steep ? x + 1 : x, steep ? y : y + 1, ink);
      }
      if (x == x2 && y == y2) break;
      const long twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x += sx;
      }
      if (twice <= dx) {
        error += dx;
        y += sy;
      }
    }
  }

  bool LineCommand(Fields& fields) {
    long x1, y1, x2, y2;
    if (!Pair(fields, x1, y1) || !fields.Take('-') || !Pair(fields, x2, y2)) return false;
    long colour = 1, mode = 0, width = 1;
    uint64_t pattern = ~uint64_t{0};
    if (fields.Take(',')) {
      colour = fields.Number().value_or(1);
      if (fields.Take(',')) {
        mode = fields.Number().value_or(0);
        if (fields.Take(',')) {
          pattern = fields.Pattern().value_or(pattern);
          if (fields.Take(',')) width = fields.Number().value_or(1);
        }
      }
    }
    if (!fields.AtEnd()) return false;
    if (mode == 1) {
      Dots& page = Page();
      const long left = std::max(0L, std::min(x1, x2)),
                 right = std::min<long>(clipWidth_ - 1, std::max(x1, x2));
      const long top = std::max(0L, std::min(y1, y2)),
                 bottom = std::min<long>(clipHeight_ - 1, std::max(y1, y2));
      for (long y = top; y <= bottom; ++y) {
        for (long x = left; x <= right; ++x) Put(page, x, y, colour != 0);
      }
      return true;
    }
    // The colour matters to boxes only: the program draws every line with colour 0.
    DrawLine(x1, y1, x2, y2, true, pattern, width >= 2 ? 2 : 1);
    return true;
  }

  bool PaintCommand(Fields& fields) {
    long x, y;
    if (!Pair(fields, x, y)) return false;
    long p = 1;
    if (fields.Take(',')) p = fields.Number().value_or(1);
    if (!fields.AtEnd()) return false;
    Paint(x, y, patterns_[std::clamp(p, 1L, 8L)]);
    return true;
  }

  // The region of paper dots reachable from the seed without crossing ink is found first, then
  // inked where the pattern's tile has a bit, so that the pattern's own dots bound nothing.
  void Paint(long seedX, long seedY, const Tile& tile) {
    if (seedX < 0 || seedY < 0 || seedX >= clipWidth_ || seedY >= clipHeight_) return;
    Dots& page = Page();
    if (Inked(page, seedX, seedY)) return;
    std::vector<uint8_t> region(static_cast<size_t>(clipWidth_) * clipHeight_, 0);
    auto in = [&](long x, long y) -> uint8_t& {
      return region[static_cast<size_t>(y) * clipWidth_ + x];
    };
    std::vector<std::pair<long, long>> spans{{seedX, seedY}};
    while (!spans.empty()) {
      auto [x, y] = spans.back();
      spans.pop_back();
      if (in(x, y) || Inked(page, x, y)) continue;
      long left = x, right = x;
      while (left > 0 && !in(left - 1, y) && !Inked(page, left - 1, y)) --left;
      while (right + 1 < clipWidth_ && !in(right + 1, y) && !Inked(page, right + 1, y)) ++right;
      for (long i = left; i <= right; ++i) in(i, y) = 1;
      for (long ny : {y - 1, y + 1}) {
        if (ny < 0 || ny >= clipHeight_) continue;
        bool open = false;
        for (long i = left; i <= right; ++i) {
          const bool free = !in(i, ny) && !Inked(page, i, ny);
          if (free && !open) spans.emplace_back(i, ny);
          open = free;
        }
      }
    }
    for (long y = 0; y < clipHeight_; ++y) {
      const uint16_t row = tile[y % 16];
      if (row == 0) continue;
      for (long x = 0; x < clipWidth_; ++x) {
        if (in(x, y) && (row >> (15 - x % 16) & 1)) Put(page, x, y, true);
      }
    }
  }

  bool CircleCommand(Fields& fields) {
    long cx, cy;
    if (!Pair(fields, cx, cy) || !fields.Take(',')) return false;
    const auto radius = fields.Number();
    if (!radius) return false;
    std::optional<long> from, to;
    if (fields.Take(',')) {
      fields.Number();  // the colour: rims are inked
      if (fields.Take(',')) {
        from = fields.Number();
        if (fields.Take(',')) to = fields.Number();
      }
    }
    if (!fields.AtEnd()) return false;
    const double r = static_cast<double>(std::clamp(*radius, 0L, 10000L));
    double start = from ? std::fmod(std::labs(*from), 360.0) : 0;
    double end = to ? std::fmod(std::labs(*to), 360.0) : 360;
    if (end <= start) end += 360;
    const double degree = std::numbers::pi / 180;
    auto point = [&](double angle) {
      return std::pair<long, long>{cx + std::lround(r * std::cos(angle * degree)),
                                   cy - std::lround(r * std::sin(angle * degree))};
    };
    // Steps of about one dot along the rim.
    const long steps = std::max(8L, static_cast<long>(std::ceil((end - start) * degree * r)));
    auto [lastX, lastY] = point(start);
    const auto first = std::pair{lastX, lastY};
    for (long i = 1; i <= steps; ++i) {
      const auto [x, y] =
          point(start + (end - start) * static_cast<double>(i) / static_cast<double>(steps));
      DrawLine(lastX, lastY, x, y, true, ~uint64_t{0}, 1);
      lastX = x;
      lastY = y;
    }
    if (from && *from < 0) DrawLine(cx, cy, first.first, first.second, true, ~uint64_t{0}, 1);
    if (to && *to < 0) DrawLine(cx, cy, lastX, lastY, true, ~uint64_t{0}, 1);
    return true;
  }

  std::string jobStart_;
  SheetBuilder sheet_;
  PendingBytes pending_;
  bool started_ = false;
  int copies_ = 1;
  int textWidth_ = 1, textHeight_ = 1;
  std::string line_;
  size_t lineSkipped_ = 0;
  int clipWidth_ = kPageWidth + 1, clipHeight_ = kPageHeight + 1;
  std::array<Tile, 9> patterns_;
};

}  // namespace

std::unique_ptr<Interpreter> MakePageDeviceInterpreter(const Job& job) {
  return std::make_unique<PageDeviceInterpreter>(job);
}

}  // namespace paper
