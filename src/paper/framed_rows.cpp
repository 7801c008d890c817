// Page printers with binary counts have no language of their own that the drawing program
// relies on: the job is read by the driver's own sequences, in the order the program sends them.
//   key 7                       start and end of the job
//   key 16, one byte            the copies
//   key 11, W lo hi, H lo hi    a picture of W x H dots follows: H rows of W/8 bytes, each
//                               followed by key 8
//   key 14, left lo hi, top lo hi   where the picture goes, in dots from the sheet's corner
//   key 15                      the sheet is done
// The rows wait for their position; bytes outside this frame mean nothing to the device.
#include <algorithm>
#include <cmath>

#include "paper/languages.h"
#include "paper/sheet_builder.h"

namespace paper {
namespace {

class FramedRowsInterpreter : public Interpreter {
 public:
  explicit FramedRowsInterpreter(const Job& job)
      : keys_(job.keys),
        dpi_(std::clamp(KeyNumber(job.keys[4], 300), 10.0, 1200.0)),
        sheet_(std::clamp(job.paperWidth, 1.0, kLargestCanvasInches),
               std::clamp(job.paperHeight, 1.0, kLargestCanvasInches)) {}

  void Feed(const char* data, size_t size) override {
    pending_.Feed(data, size, [this](const char* at, size_t left) { return Step(at, left); });
  }

  Document Finish() override {
    // A key or a row cut short at the end; rows that never got a position go to the corner.
    sheet_.Skip(static_cast<long>(pending_.Size()));
    pending_.Consume(pending_.Size());
    PlacePicture(0, 0);
    sheet_.EndSheet(copies_);
    return sheet_.TakeDocument();
  }

 private:
  // Whether the data could still grow into the key.
  static bool Prefix(const char* data, size_t size, const std::string& key) {
    return !key.empty() && size < key.size() && key.compare(0, size, data, size) == 0;
  }

  size_t Step(const char* data, size_t size) {
    if (rowsLeft_ > 0) return NextRow(data, size);
    const auto byte = [data](size_t i) { return static_cast<uint8_t>(data[i]); };
    // The longest key first, so that a key which begins another does not take its place.
    const int order[] = {11, 14, 16, 15, 7};
    std::vector<int> keys(std::begin(order), std::end(order));
    std::stable_sort(keys.begin(), keys.end(),
                     [this](int a, int b) { return keys_[a].size() > keys_[b].size(); });
    for (int key : keys) {
      const std::string& text = keys_[key];
      const size_t extra = key == 11 || key == 14 ? 4 : key == 16 ? 1 : 0;
      if (Prefix(data, size, text) ||
          (StartsWith(data, size, text) && size < text.size() + extra)) {
        pending_.Need(text.size() + extra);
        return 0;
      }
      if (!StartsWith(data, size, text)) continue;
      const size_t at = text.size();
      switch (key) {
        case 16: copies_ = std::clamp<int>(byte(at), 1, 99); break;
        case 11:
          StartPicture(byte(at) | byte(at + 1) << 8, byte(at + 2) | byte(at + 3) << 8);
          break;
        case 14:
          PlacePicture(byte(at) | byte(at + 1) << 8, byte(at + 2) | byte(at + 3) << 8);
          break;
        case 15:
          PlacePicture(0, 0);
          sheet_.EndSheet(copies_);
          break;
        default: break;
      }
      return at + extra;
    }
    sheet_.Skip(1);
    return 1;
  }

  void StartPicture(int width, int height) {
    PlacePicture(0, 0);
    rowBytes_ = (static_cast<size_t>(width) + 7) / 8;
    rowsLeft_ = rowBytes_ > 0 ? height : 0;
    row_ = 0;
    // Dots beyond what a sheet can hold are read and dropped.
    picture_ = Dots{};
    picture_.dpiX = picture_.dpiY = dpi_;
    const double most = std::min(kLargestCanvasInches, std::max(sheet_.Width(), sheet_.Height()));
    picture_.width = std::min(width, static_cast<int>(most * dpi_));
    picture_.height = std::min(height, static_cast<int>(most * dpi_));
    picture_.inks.assign(static_cast<size_t>(picture_.width) * picture_.height, 0);
    waiting_ = true;
  }

  size_t NextRow(const char* data, size_t size) {
    const std::string& end = keys_[8];
    const size_t whole = rowBytes_ + end.size();
    if (size < whole) {
      pending_.Need(whole);
      return 0;
    }
    if (row_ < picture_.height) {
      uint8_t* line = picture_.inks.data() + static_cast<size_t>(row_) * picture_.width;
      for (int x = 0; x < picture_.width; ++x) {
        if (static_cast<uint8_t>(data[x >> 3]) & (0x80 >> (x & 7))) line[x] = kInkBlack;
      }
    }
    ++row_;
    --rowsLeft_;
    // A row not closed by key 8 is kept; what follows is read as the next row or command.
    return StartsWith(data + rowBytes_, size - rowBytes_, end) ? whole : rowBytes_;
  }

  void PlacePicture(int left, int top) {
    if (!waiting_) return;
    waiting_ = false;
    rowsLeft_ = 0;
    picture_.left = left / dpi_;
    picture_.top = top / dpi_;
    sheet_.AddMark(std::move(picture_));
    picture_ = Dots{};
  }

  std::array<std::string, 81> keys_;
  double dpi_;
  SheetBuilder sheet_;
  PendingBytes pending_;
  int copies_ = 1;
  Dots picture_;
  bool waiting_ = false;
  size_t rowBytes_ = 0;
  int rowsLeft_ = 0, row_ = 0;
};

}  // namespace

std::unique_ptr<Interpreter> MakeFramedRowsInterpreter(const Job& job) {
  return std::make_unique<FramedRowsInterpreter>(job);
}

}  // namespace paper
