#include "paper/sheet_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace paper {

SheetBuilder::SheetBuilder(double width, double height) : width_(width), height_(height) {
  sheet_.width = width;
  sheet_.height = height;
}

Dots& SheetBuilder::Canvas(double dpiX, double dpiY, int lastRow) {
  Dots* dots = nullptr;
  for (const CanvasSlot& slot : canvases_) {
    if (slot.dpiX == dpiX && slot.dpiY == dpiY) dots = &std::get<Dots>(sheet_.marks[slot.mark]);
  }
  if (!dots) {
    canvases_.push_back({dpiX, dpiY, sheet_.marks.size()});
    Dots fresh;
    fresh.dpiX = dpiX;
    fresh.dpiY = dpiY;
    fresh.width = static_cast<int>(std::ceil(std::min(width_, kLargestCanvasInches) * dpiX));
    sheet_.marks.emplace_back(std::move(fresh));
    lastLabel_ = -1;
    dots = &std::get<Dots>(sheet_.marks.back());
  }
  // Rows are added as the head comes down, so a band at the top costs no more than itself.
  const int most = static_cast<int>(std::ceil(std::min(height_, kLargestCanvasInches) * dpiY));
  const int rows = std::min(most, lastRow + 1);
  if (rows > dots->height) {
    dots->height = rows;
    dots->inks.resize(static_cast<size_t>(dots->width) * rows, 0);
  }
  return *dots;
}

void SheetBuilder::AddMark(Mark mark) {
  sheet_.marks.push_back(std::move(mark));
  lastLabel_ = -1;
}

void SheetBuilder::AddCharacter(char c, const Label& cell) {
  if (lastLabel_ >= 0) {
    Label& last = std::get<Label>(sheet_.marks[lastLabel_]);
    const double nextX = last.at.x + static_cast<double>(last.text.size()) * last.width;
    if (std::abs(nextX - cell.at.x) < 1e-9 && last.at.y == cell.at.y && last.width == cell.width &&
        last.height == cell.height && last.colour.r == cell.colour.r &&
        last.colour.g == cell.colour.g && last.colour.b == cell.colour.b &&
        last.direction == cell.direction) {
      last.text.push_back(c);
      return;
    }
  }
  Label label = cell;
  label.text.assign(1, c);
  sheet_.marks.emplace_back(std::move(label));
  lastLabel_ = static_cast<long>(sheet_.marks.size()) - 1;
}

namespace {

// Cuts a canvas down to its inked dots; false when none is inked.
bool TrimToInk(Dots& dots) {
  int left = dots.width, right = -1, top = dots.height, bottom = -1;
  for (int y = 0; y < dots.height; ++y) {
    const uint8_t* row = dots.inks.data() + static_cast<size_t>(y) * dots.width;
    int first = 0;
    while (first < dots.width && row[first] == 0) ++first;
    if (first == dots.width) continue;
    int last = dots.width - 1;
    while (row[last] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) return false;
  const int width = right - left + 1, height = bottom - top + 1;
  if (width == dots.width && height == dots.height) return true;
  std::vector<uint8_t> inks(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(inks.data() + static_cast<size_t>(y) * width,
                dots.inks.data() + static_cast<size_t>(y + top) * dots.width + left, width);
  }
  dots.left += left / dots.dpiX;
  dots.top += top / dots.dpiY;
  dots.width = width;
  dots.height = height;
  dots.inks = std::move(inks);
  return true;
}

}  // namespace

bool SheetBuilder::SheetHoldsAnything() const {
  for (const Mark& mark : sheet_.marks) {
    if (const auto* dots = std::get_if<Dots>(&mark)) {
      if (std::any_of(dots->inks.begin(), dots->inks.end(), [](uint8_t ink) { return ink; })) {
        return true;
      }
    } else {
      return true;
    }
  }
  return false;
}

void SheetBuilder::EndSheet(int copies) {
  std::vector<Mark> kept;
  for (Mark& mark : sheet_.marks) {
    if (auto* dots = std::get_if<Dots>(&mark)) {
      if (!TrimToInk(*dots)) continue;
    }
    kept.push_back(std::move(mark));
  }
  sheet_.marks = std::move(kept);
  if (!sheet_.marks.empty()) {
    for (int copy = 0; copy < std::max(1, copies); ++copy) document_.sheets.push_back(sheet_);
  }
  sheet_.marks.clear();
  canvases_.clear();
  lastLabel_ = -1;
}

Document SheetBuilder::TakeDocument() { return std::move(document_); }

void PendingBytes::Consume(size_t count) {
  start_ += std::min(count, bytes_.size() - start_);
  needed_ = 0;
}

void PendingBytes::Compact() {
  if (start_ == 0) return;
  bytes_.erase(0, start_);
  start_ = 0;
}

bool StartsWith(const char* data, size_t size, const std::string& key) {
  return !key.empty() && size >= key.size() && std::memcmp(data, key.data(), key.size()) == 0;
}

double KeyNumber(const std::string& text, double fallback) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() || !std::isfinite(value) ? fallback : value;
}

}  // namespace paper
