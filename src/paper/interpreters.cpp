#include "paper/interpreters.h"

#include <cstring>

#include "paper/languages.h"

namespace paper {
namespace {

constexpr char kEsc = 27;
// Bytes held while the language is not known; older ones are given up as meaningless.
constexpr size_t kLongestGuess = 64 * 1024;
// A marker may straddle two pieces: this many bytes of what was already looked at are looked at
// again.
constexpr size_t kLongestMarker = 10;

// A job whose driver is not known: its first bytes are held until they show the language.
class GuessingInterpreter : public Interpreter {
 public:
  explicit GuessingInterpreter(const Job& job) : job_(job) {}

  void Feed(const char* data, size_t size) override {
    if (chosen_) {
      chosen_->Feed(data, size);
      return;
    }
    if (size > 0) held_.append(data, size);
    Guess(false);
  }

  Document Finish() override {
    if (!chosen_) Guess(true);
    if (!chosen_) {
      Document nothing;
      nothing.skippedBytes = dropped_ + static_cast<long>(held_.size());
      return nothing;
    }
    Document document = chosen_->Finish();
    document.skippedBytes += dropped_;
    return document;
  }

 private:
  enum class Language { kNone, kDotMatrix, kRasterRows, kPageDevice, kPlotter };

  void Guess(bool last) {
    Language language = Language::kNone;
    for (size_t i = looked_; i < held_.size() && language == Language::kNone; ++i) {
      language = MarkerAt(i);
    }
    // A reset or a short graphics command says dot matrix but not how many pins: a graphics
    // density may still tell, until the held bytes run out.
    if (language == Language::kNone && dotMatrixSeen_ && (last || held_.size() >= kLongestGuess)) {
      language = Language::kDotMatrix;
    }
    looked_ = held_.size() > kLongestMarker ? held_.size() - kLongestMarker : 0;
    if (language == Language::kNone) {
      if (held_.size() > kLongestGuess) {
        const size_t drop = held_.size() - kLongestMarker;
        dropped_ += static_cast<long>(drop);
        held_.erase(0, drop);
        looked_ = 0;
      }
      return;
    }
    Job job = job_;
    switch (language) {
      case Language::kRasterRows: chosen_ = MakeRasterRowsInterpreter(job); break;
      case Language::kPageDevice: chosen_ = MakePageDeviceInterpreter(job); break;
      case Language::kPlotter: chosen_ = MakePlotterInterpreter(job); break;
      default: chosen_ = MakeDotMatrixInterpreter(job, pins_, true); break;
    }
    chosen_->Feed(held_.data(), held_.size());
    held_.clear();
  }

  // The language a marker at i tells, kNone when there is none or it is not complete.
  Language MarkerAt(size_t i) {
    const char* at = held_.data() + i;
    const size_t left = held_.size() - i;
    auto is = [&](const char* marker) {
      const size_t length = std::strlen(marker);
      return left >= length && std::memcmp(at, marker, length) == 0;
    };
    if (is("allocate (")) return Language::kPageDevice;
    // A plotter's text starts by initialising it or setting its defaults.
    for (const char* start : {"IN;", "IN\r", "IN\n", "DF;"}) {
      if (is(start)) return Language::kPlotter;
    }
    if (at[0] != kEsc || left < 2) return Language::kNone;
    switch (at[1]) {
      case 'E': return Language::kRasterRows;
      case '|': return Language::kPageDevice;
      case '@':
      case 'K':
      case 'L': dotMatrixSeen_ = true; return Language::kNone;
      case '*':
        if (left < 3) return Language::kNone;
        if (at[2] == 'r' || at[2] == 'b') return Language::kRasterRows;
        if (static_cast<uint8_t>(at[2]) < 64) {
          dotMatrixSeen_ = true;
          pins_ = static_cast<uint8_t>(at[2]) >= 32 ? 24 : 8;
          return Language::kDotMatrix;
        }
        return Language::kNone;
      default: return Language::kNone;
    }
  }

  Job job_;
  std::unique_ptr<Interpreter> chosen_;
  std::string held_;
  size_t looked_ = 0;
  long dropped_ = 0;
  bool dotMatrixSeen_ = false;
  int pins_ = 8;
};

}  // namespace

std::unique_ptr<Interpreter> InterpreterFor(const Job& job) {
  switch (job.deviceType) {
    case 1: return MakeDotMatrixInterpreter(job, 8, false);
    case 2: return MakeDotMatrixInterpreter(job, 24, false);
    case 3: return MakeDotMatrixInterpreter(job, 8, true);
    case 4: return MakeDotMatrixInterpreter(job, 24, true);
    case 5: return MakeRasterRowsInterpreter(job);
    case 6: return MakeFramedRowsInterpreter(job);
    case 7: return MakePageDeviceInterpreter(job);
    case 8: return MakePlotterInterpreter(job);
    default: return std::make_unique<GuessingInterpreter>(job);
  }
}

}  // namespace paper
