// The dot-matrix printers' escape language: the common 9-pin printers' set and the 24-pin
// printers' extensions, as far as a job of the drawing program or a text needs them.
#include <algorithm>
#include <cmath>

#include "paper/languages.h"
#include "paper/sheet_builder.h"

namespace paper {
namespace {

constexpr char kEsc = 27;

// The dots per inch across of each graphics density; 0: no such density.
double DensityDpi(int mode, int pins) {
  switch (mode) {
    case 0: return 60;
    case 1:
    case 2: return 120;
    case 3: return 240;
    case 4: return 80;
    case 5: return 72;
    case 6: return 90;
    case 7: return 144;
    default: break;
  }
  if (pins != 24) return 0;
  switch (mode) {
    case 32: return 60;
    case 33: return 120;
    case 38: return 90;
    case 39: return 180;
    case 40: return 360;
    default: return 0;
  }
}

Colour InkColour(uint8_t ink) {
  if (ink & kInkBlack) return {0, 0, 0};
  Colour colour{255, 255, 255};
  if (ink & kInkCyan) colour.r = 0;
  if (ink & kInkMagenta) colour.g = 0;
  if (ink & kInkYellow) colour.b = 0;
  return colour;
}

class DotMatrixInterpreter : public Interpreter {
 public:
  DotMatrixInterpreter(const Job& job, int pins, bool colour)
      : pins_(pins == 24 ? 24 : 8),
        colour_(colour),
        sheet_(std::clamp(job.paperWidth, 1.0, kLargestCanvasInches),
               std::clamp(job.paperHeight, 1.0, kLargestCanvasInches)) {
    Reset();
  }

  void Feed(const char* data, size_t size) override {
    pending_.Feed(data, size, [this](const char* at, size_t left) { return Step(at, left); });
  }

  Document Finish() override {
    sheet_.Skip(static_cast<long>(pending_.Size()));
    pending_.Consume(pending_.Size());
    sheet_.EndSheet(1);
    return sheet_.TakeDocument();
  }

 private:
  void Reset() {
    lineSpacing_ = 1.0 / 6;
    pitch_ = 0.1;
    leftMargin_ = 0;
    ink_ = kInkBlack;
    x_ = leftMargin_;
  }

  // The unit of the fine line feeds and spacings: 1/216 in on 9 pins, 1/180 in on 24.
  double FineUnit() const { return pins_ == 24 ? 1.0 / 180 : 1.0 / 216; }

  void Down(double inches) {
    y_ += inches;
    // Continuous paper: a band that would start below the sheet starts the next one.
    if (y_ >= sheet_.Height()) {
      sheet_.EndSheet(1);
      y_ = std::fmod(y_, sheet_.Height());
    }
  }

  void FormFeed() {
    sheet_.EndSheet(1);
    x_ = leftMargin_;
    y_ = 0;
  }

  // Says how many bytes the command needs when it is not all there yet.
  bool Have(size_t size, size_t count) {
    if (size >= count) return true;
    pending_.Need(count);
    return false;
  }

  // One command from the front of the data: the bytes it took, 0 when it is not complete.
  size_t Step(const char* data, size_t size) {
    const auto byte = [data](size_t i) { return static_cast<uint8_t>(data[i]); };
    const uint8_t first = byte(0);
    if (first != kEsc) {
      Control(first);
      return 1;
    }
    if (!Have(size, 2)) return 0;
    const char command = data[1];
    switch (command) {
      case '@': Reset(); return 2;
      case '0': lineSpacing_ = 1.0 / 8; return 2;
      case '2': lineSpacing_ = 1.0 / 6; return 2;
      case 'P': pitch_ = 1.0 / 10; return 2;
      case 'M': pitch_ = 1.0 / 12; return 2;
      case 'g': pitch_ = 1.0 / 15; return 2;
      // Emphasis, double strike, italics, proportional, unidirectional-once: the look of
      // letters only.
      case 'E':
      case 'F':
      case 'G':
      case 'H':
      case '4':
      case '5':
      case '<':
      case 15: return 2;
      case 'J':
      case '3':
      case 'A':
      case 'r':
      case 'U':
      case 'x':
      case 'W':
      case '-':
      case '!':
      case 'l':
      case 'Q':
      case 'k':
      case 'p':
      case 'S':
      case 'N':
      case 'R':
      case 't':
      case 'w': {
        if (!Have(size, 3)) return 0;
        Parameter(command, byte(2));
        return 3;
      }
      case 'T':
      case 'O':
      case '6':
      case '7':
      case '8':
      case '9': return 2;
      case 'C': {
        if (!Have(size, 3)) return 0;
        if (byte(2) != 0) return 3;
        return Have(size, 4) ? 4 : 0;
      }
      case '$':
      case '\\': {
        if (!Have(size, 4)) return 0;
        const int n = byte(2) | byte(3) << 8;
        if (command == '$') {
          x_ = leftMargin_ + n / 60.0;
        } else {
          const int step = static_cast<int16_t>(n);
          x_ = std::max(leftMargin_, x_ + step * (pins_ == 24 ? 1.0 / 180 : 1.0 / 120));
        }
        return 4;
      }
      case '*': {
        if (!Have(size, 5)) return 0;
        return Graphics(data, size, byte(2), 5);
      }
      case 'K':
      case 'L':
      case 'Y':
      case 'Z': {
        if (!Have(size, 4)) return 0;
        const int mode = command == 'K' ? 0 : command == 'L' ? 1 : command == 'Y' ? 2 : 3;
        return Graphics(data, size, mode, 4);
      }
      default: sheet_.Skip(2); return 2;
    }
  }

  void Parameter(char command, uint8_t n) {
    switch (command) {
      case 'J': Down(n * FineUnit()); break;
      case '3': lineSpacing_ = n * FineUnit(); break;
      case 'A': lineSpacing_ = n * (pins_ == 24 ? 1.0 / 60 : 1.0 / 72); break;
      case 'r':
        // A single-colour ribbon prints everything black.
        if (colour_) ink_ = RibbonInk(n);
        break;
      case 'l': leftMargin_ = n * pitch_; break;
      default: break;  // speed, direction, widths, margins at the right, character tables
    }
  }

  static uint8_t RibbonInk(uint8_t n) {
    switch (n & 0x0F) {
      case 1: return kInkMagenta;
      case 2: return kInkCyan;
      case 3: return kInkCyan | kInkMagenta;
      case 4: return kInkYellow;
      case 5: return kInkMagenta | kInkYellow;
      case 6: return kInkCyan | kInkYellow;
      default: return kInkBlack;
    }
  }

  void Control(uint8_t c) {
    switch (c) {
      case 13: x_ = leftMargin_; return;
      case 10:
        x_ = leftMargin_;
        Down(lineSpacing_);
        return;
      case 12: FormFeed(); return;
      case 8: x_ = std::max(leftMargin_, x_ - pitch_); return;
      case 9: {
        const double tab = 8 * pitch_;
        x_ = leftMargin_ + (std::floor((x_ - leftMargin_) / tab + 1e-9) + 1) * tab;
        return;
      }
      case 0:
      case 7:
      case 15:
      case 17:
      case 18:
      case 19:
      case 20:
      case 14: return;
      case 32: x_ += pitch_; return;
      default: break;
    }
    if (c < 32 || c == 127) {
      sheet_.Skip(1);
      return;
    }
    Label cell;
    cell.at = {x_, y_ + kCapitalHeight};
    cell.width = pitch_;
    cell.height = kCapitalHeight;
    cell.colour = InkColour(ink_);
    sheet_.AddCharacter(static_cast<char>(c), cell);
    x_ += pitch_;
  }

  // ESC * m nL nH data (header of 5 bytes) or ESC K/L/Y/Z nL nH data (4 bytes).
  size_t Graphics(const char* data, size_t size, int mode, size_t header) {
    const auto byte = [data](size_t i) { return static_cast<uint8_t>(data[i]); };
    const size_t columns = byte(header - 2) | byte(header - 1) << 8;
    const size_t rows = mode >= 32 ? 3 : 1;
    const size_t total = header + columns * rows;
    if (!Have(size, total)) return 0;
    const double dpiX = DensityDpi(mode, pins_);
    if (dpiX == 0) {
      sheet_.Skip(static_cast<long>(total));
      return total;
    }
    // Eight-dot graphics on 24 pins use every third pin.
    const double dpiY = rows == 3 ? 180 : pins_ == 24 ? 60 : 72;
    const int top = static_cast<int>(std::lround(y_ * dpiY));
    const int left = static_cast<int>(std::lround(x_ * dpiX));
    Dots& canvas = sheet_.Canvas(dpiX, dpiY, top + static_cast<int>(rows) * 8 - 1);
    const uint8_t* column = reinterpret_cast<const uint8_t*>(data) + header;
    for (size_t c = 0; c < columns; ++c, column += rows) {
      const int x = left + static_cast<int>(c);
      if (x >= canvas.width) break;
      for (size_t r = 0; r < rows; ++r) {
        const uint8_t pins = column[r];
        if (pins == 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
          if (pins & (0x80 >> bit)) canvas.Add(x, top + static_cast<int>(r) * 8 + bit, ink_);
        }
      }
    }
    x_ += static_cast<double>(columns) / dpiX;
    return total;
  }

  static constexpr double kCapitalHeight = 0.1;

  int pins_;
  bool colour_;
  SheetBuilder sheet_;
  PendingBytes pending_;
  double x_ = 0, y_ = 0;
  double lineSpacing_ = 1.0 / 6, pitch_ = 0.1, leftMargin_ = 0;
  uint8_t ink_ = kInkBlack;
};

}  // namespace

std::unique_ptr<Interpreter> MakeDotMatrixInterpreter(const Job& job, int pins, bool colour) {
  return std::make_unique<DotMatrixInterpreter>(job, pins, colour);
}

}  // namespace paper
