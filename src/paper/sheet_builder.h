// What every interpreter shares: the sheet being printed (its dot canvases, one per resolution,
// and its other marks in order), the sheets fed out so far, and the bytes the device ignored.
#pragma once

#include <string>
#include <vector>

#include "paper/sheets.h"

namespace paper {

// No canvas grows beyond this, whatever a job asks for.
constexpr double kLargestCanvasInches = 64;

class SheetBuilder {
 public:
  SheetBuilder(double width, double height);

  // The sheet's canvas at this resolution, covering the sheet from its top-left corner, with
  // rows 0 to lastRow present (fewer when that would leave the sheet). Valid until the next mark.
  Dots& Canvas(double dpiX, double dpiY, int lastRow);
  void AddMark(Mark mark);
  // Appends a character to the last label when it continues it, else starts a new label.
  void AddCharacter(char c, const Label& cell);
  bool SheetHoldsAnything() const;
  // Feeds the sheet out, copies times, when anything is on it; the next one is blank.
  void EndSheet(int copies);
  void Skip(long bytes) { document_.skippedBytes += bytes; }
  Document TakeDocument();

  double Width() const { return width_; }
  double Height() const { return height_; }

 private:
  struct CanvasSlot {
    double dpiX, dpiY;
    size_t mark;
  };
  double width_, height_;
  Sheet sheet_;
  std::vector<CanvasSlot> canvases_;
  long lastLabel_ = -1;
  Document document_;
};

// The bytes of a job as they come in pieces: an interpreter takes whole commands from the front
// and says how many bytes it needs when a command is not complete yet.
class PendingBytes {
 public:
  void Append(const char* data, size_t size) {
    if (size > 0) bytes_.append(data, size);
  }
  bool Ready() const { return bytes_.size() - start_ >= needed_; }
  const char* Data() const { return bytes_.data() + start_; }
  size_t Size() const { return bytes_.size() - start_; }
  void Consume(size_t count);
  // The command at the front needs count bytes in all.
  void Need(size_t count) { needed_ = count; }
  void Compact();

  // Appends the bytes, then hands step the front of what is pending, again and again while a
  // whole command may be there; step gives the bytes it took, 0 when the command is not complete.
  template <typename Step>
  void Feed(const char* data, size_t size, Step&& step) {
    Append(data, size);
    while (Size() > 0 && Ready()) {
      const size_t used = step(Data(), Size());
      if (used == 0) break;
      Consume(used);
    }
    Compact();
  }

 private:
  std::string bytes_;
  size_t start_ = 0;
  size_t needed_ = 0;
};

// The bytes of a key exactly at the front of the data (an empty key never matches).
bool StartsWith(const char* data, size_t size, const std::string& key);
// The key's text as a number; fallback when it holds none.
double KeyNumber(const std::string& text, double fallback);

}  // namespace paper
