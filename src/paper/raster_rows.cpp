// The laser printers' escape language as far as raster pictures and plain text need it: the
// parameterised sequences (ESC, a parameter character, a group character, then values each ended
// by a letter, lower case while the group goes on), raster rows, cursor moves and copies.
// The logical page is the whole sheet: row 0, column 0 is its top-left corner.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "paper/languages.h"
#include "paper/sheet_builder.h"

namespace paper {
namespace {

constexpr char kEsc = 27;
constexpr double kColumn = 1.0 / 10, kLine = 1.0 / 6;
// The longest value text taken; anything longer is not a sequence.
constexpr size_t kLongestValue = 24;

struct Value {
  double number = 0;
  bool signed_ = false;  // a sign makes a move relative
};

// What one parameter of a sequence asks, and whether the device knows it.
enum class Outcome { kKnown, kUnknown };

class RasterRowsInterpreter : public Interpreter {
 public:
  explicit RasterRowsInterpreter(const Job& job)
      : sheet_(std::clamp(job.paperWidth, 1.0, kLargestCanvasInches),
               std::clamp(job.paperHeight, 1.0, kLargestCanvasInches)) {}

  void Feed(const char* data, size_t size) override {
    pending_.Feed(data, size, [this](const char* at, size_t left) { return Step(at, left); });
  }

  Document Finish() override {
    sheet_.Skip(static_cast<long>(pending_.Size()));
    pending_.Consume(pending_.Size());
    sheet_.EndSheet(copies_);
    return sheet_.TakeDocument();
  }

 private:
  void Reset() {
    sheet_.EndSheet(copies_);
    copies_ = 1;
    resolution_ = 75;
    compression_ = 0;
    leftMargin_ = topMargin_ = 0;
    x_ = y_ = 0;
    rasterOn_ = false;
  }

  void FormFeed() {
    sheet_.EndSheet(copies_);
    x_ = leftMargin_;
    y_ = topMargin_;
    rasterOn_ = false;
  }

  size_t Step(const char* data, size_t size) {
    const uint8_t first = static_cast<uint8_t>(data[0]);
    if (first != kEsc) {
      Control(first);
      return 1;
    }
    if (size < 2) {
      pending_.Need(2);
      return 0;
    }
    const uint8_t kind = static_cast<uint8_t>(data[1]);
    if (kind >= '!' && kind <= '/') return Sequence(data, size);
    switch (kind) {
      case 'E': Reset(); return 2;
      case '=': y_ += kLine / 2; return 2;  // half line feed
      case '9': leftMargin_ = 0; return 2;  // margins cleared
      default: sheet_.Skip(2); return 2;
    }
  }

  // One parameterised sequence: its parameters are carried out as they are read, so the data
  // of a row is taken where its parameter stands.
  size_t Sequence(const char* data, size_t size) {
    const char kind = data[1];
    size_t at = 2;
    char group = 0;
    if (at >= size) return More(at + 1);
    if (data[at] >= '`' && data[at] <= '~') group = data[at++];
    // The whole sequence is checked first, so nothing is done twice while bytes are missing.
    struct Parameter {
      Value value;
      char letter;
      size_t start, end;
    };
    std::vector<Parameter> parameters;
    for (;;) {
      const size_t start = at;
      size_t digits = 0;
      while (at < size && at - start <= kLongestValue &&
             (data[at] == '+' || data[at] == '-' || data[at] == '.' ||
              (data[at] >= '0' && data[at] <= '9'))) {
        ++at;
        ++digits;
      }
      if (at >= size) {
        if (at - start > kLongestValue) return Malformed();
        return More(at + 1);
      }
      const char letter = data[at];
      const bool last = letter >= '@' && letter <= '^';
      const bool goesOn = letter >= '`' && letter <= '~';
      if (digits > kLongestValue || (!last && !goesOn)) return Malformed();
      ++at;
      Parameter parameter{ParseValue(data + start, digits), static_cast<char>(letter & ~0x20),
                          start, at};
      if (parameter.letter == 'W' && (kind == '*' || kind == '(' || kind == ')' || kind == '&')) {
        const double count = parameter.value.number;
        const size_t bytes = count > 0 ? static_cast<size_t>(std::min(count, 1e9)) : 0;
        at += bytes;
        parameter.end = at;
        if (at > size) return More(at);
      }
      parameters.push_back(parameter);
      if (last) break;
    }
    size_t unknown = 0;
    for (const Parameter& parameter : parameters) {
      const char* bytes = data + parameter.start;
      const size_t valueLength = static_cast<size_t>(
          std::find_if(bytes, data + parameter.end,
                       [](char c) {
                         return !(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'));
                       }) -
          bytes);
      const char* payload = bytes + valueLength + 1;
      const size_t payloadSize = data + parameter.end - payload;
      if (Carry(kind, group, parameter.letter, parameter.value, payload, payloadSize) ==
          Outcome::kUnknown) {
        unknown += parameter.end - parameter.start;
      }
    }
    if (unknown == at - 2 - (group ? 1 : 0)) unknown = at;  // nothing of it was known
    sheet_.Skip(static_cast<long>(unknown));
    return at;
  }

  size_t More(size_t count) {
    pending_.Need(count);
    return 0;
  }

  size_t Malformed() {
    sheet_.Skip(2);
    return 2;
  }

  static Value ParseValue(const char* text, size_t length) {
    Value value;
    if (length == 0) return value;
    const std::string digits(text, length);
    value.signed_ = digits[0] == '+' || digits[0] == '-';
    value.number = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(value.number)) value.number = 0;
    return value;
  }

  static double Move(double current, const Value& value, double unit) {
    return std::max(0.0, value.signed_ ? current + value.number * unit : value.number * unit);
  }

  Outcome Carry(char kind, char group, char letter, const Value& value, const char* payload,
                size_t payloadSize) {
    const int n = static_cast<int>(std::clamp(value.number, -1e6, 1e6));
    if (kind == '(' || kind == ')') return Outcome::kKnown;  // fonts and symbol sets
    if (kind == '*' && group == 't') {
      if (letter == 'R') {
        if (n >= 50 && n <= 1200 && !rasterOn_) resolution_ = n;
        return Outcome::kKnown;
      }
      return Outcome::kUnknown;
    }
    if (kind == '*' && group == 'r') {
      switch (letter) {
        case 'A':
          rasterOn_ = true;
          rasterLeft_ = n == 0 ? 0 : x_;
          StartRows();
          return Outcome::kKnown;
        case 'B':
        case 'C': EndRaster(); return Outcome::kKnown;
        case 'S':
        case 'T':
        case 'F':
        case 'U': return Outcome::kKnown;
        default: return Outcome::kUnknown;
      }
    }
    if (kind == '*' && group == 'b') {
      switch (letter) {
        case 'M': compression_ = n; return Outcome::kKnown;
        case 'Y':
          StartRasterIfOff();
          AdvanceRows(std::max(0, n));
          return Outcome::kKnown;
        case 'W': return Row(payload, payloadSize);
        default: return Outcome::kUnknown;
      }
    }
    if (kind == '*' && group == 'p') {
      if (letter == 'X')
        x_ = Move(x_, value, 1.0 / 300);
      else if (letter == 'Y')
        y_ = Move(y_, value, 1.0 / 300);
      else
        return Outcome::kUnknown;
      return Outcome::kKnown;
    }
    if (kind == '&' && group == 'a') {
      switch (letter) {
        case 'C': x_ = Move(x_, value, kColumn); return Outcome::kKnown;
        case 'R': y_ = Move(y_, value, kLine); return Outcome::kKnown;
        case 'H': x_ = Move(x_, value, 1.0 / 720); return Outcome::kKnown;
        case 'V': y_ = Move(y_, value, 1.0 / 720); return Outcome::kKnown;
        case 'L':
          leftMargin_ = std::max(0, n) * kColumn;
          x_ = std::max(x_, leftMargin_);
          return Outcome::kKnown;
        case 'M':
        case 'P': return Outcome::kKnown;
        default: return Outcome::kUnknown;
      }
    }
    if (kind == '&' && group == 'l') {
      if (letter == 'X') copies_ = std::clamp(n, 1, 99);
      if (letter == 'E') {
        topMargin_ = std::max(0, n) * kLine;
        y_ = std::max(y_, topMargin_);
      }
      return Outcome::kKnown;  // paper, orientation, spacing: the sheet stays as it is
    }
    if (kind == '&' && (group == 'k' || group == 's' || group == 'd')) return Outcome::kKnown;
    return Outcome::kUnknown;
  }

  void StartRasterIfOff() {
    if (rasterOn_) return;
    rasterOn_ = true;
    rasterLeft_ = 0;
    StartRows();
  }

  // Rows are counted from the raster's first, so that the position of row k is worked out once
  // and not summed up from fractions of an inch, whose rounding would skip a row now and then.
  void StartRows() {
    rasterOrigin_ = y_;
    rasterRows_ = 0;
    rasterY_ = y_;
  }

  void AdvanceRows(long rows) {
    rasterRows_ += rows;
    rasterY_ = rasterOrigin_ + static_cast<double>(rasterRows_) / resolution_;
    y_ = rasterY_;
  }

  void EndRaster() {
    if (rasterOn_) y_ = rasterY_;
    rasterOn_ = false;
  }

  // One row of dots in the current compression; rows of a kind the device cannot unpack are
  // skipped.
  Outcome Row(const char* payload, size_t size) {
    StartRasterIfOff();
    const double dpi = resolution_;
    std::vector<uint8_t> row;
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload);
    if (compression_ == 0) {
      row.assign(bytes, bytes + size);
    } else if (compression_ == 1) {
      for (size_t i = 0; i + 1 < size; i += 2) row.insert(row.end(), bytes[i] + 1, bytes[i + 1]);
    } else if (compression_ == 2) {
      for (size_t i = 0; i < size;) {
        const int8_t control = static_cast<int8_t>(bytes[i++]);
        if (control >= 0) {
          const size_t count = std::min<size_t>(control + 1, size - i);
          row.insert(row.end(), bytes + i, bytes + i + count);
          i += count;
        } else if (control != -128 && i < size) {
          row.insert(row.end(), 1 - control, bytes[i++]);
        }
      }
    } else {
      AdvanceRows(1);
      return Outcome::kUnknown;
    }
    const int top = static_cast<int>(std::lround(rasterOrigin_ * dpi) + rasterRows_);
    const int left = static_cast<int>(std::lround(rasterLeft_ * dpi));
    Dots& canvas = sheet_.Canvas(dpi, dpi, top);
    if (top < canvas.height) {
      uint8_t* line = canvas.inks.data() + static_cast<size_t>(top) * canvas.width;
      const int count = std::min<int>(static_cast<int>(row.size()) * 8, canvas.width - left);
      for (int x = 0; x < count; ++x) {
        if (row[x >> 3] & (0x80 >> (x & 7))) line[left + x] |= kInkBlack;
      }
    }
    AdvanceRows(1);
    return Outcome::kKnown;
  }

  void Control(uint8_t c) {
    switch (c) {
      case 13: x_ = leftMargin_; return;
      case 10: y_ += kLine; return;
      case 12: FormFeed(); return;
      case 8: x_ = std::max(leftMargin_, x_ - kColumn); return;
      case 9: x_ = (std::floor(x_ / (8 * kColumn) + 1e-9) + 1) * 8 * kColumn; return;
      case 32: x_ += kColumn; return;
      case 0:
      case 14:
      case 15: return;
      default: break;
    }
    if (c < 32 || c == 127) {
      sheet_.Skip(1);
      return;
    }
    // The line's top is at the cursor, its letters stand on a baseline three quarters down.
    Label cell;
    cell.at = {x_, y_ + kLine * 0.75};
    cell.width = kColumn;
    cell.height = 0.1;
    sheet_.AddCharacter(static_cast<char>(c), cell);
    x_ += kColumn;
  }

  SheetBuilder sheet_;
  PendingBytes pending_;
  int copies_ = 1;
  int resolution_ = 75;
  int compression_ = 0;
  double leftMargin_ = 0, topMargin_ = 0;
  double x_ = 0, y_ = 0;
  bool rasterOn_ = false;
  double rasterLeft_ = 0, rasterY_ = 0;
  double rasterOrigin_ = 0;  // where the raster's first row is
  long rasterRows_ = 0;      // rows since then
};

}  // namespace

std::unique_ptr<Interpreter> MakeRasterRowsInterpreter(const Job& job) {
  return std::make_unique<RasterRowsInterpreter>(job);
}

}  // namespace paper
