// Building print jobs byte by byte and reading back the dots they left.
#pragma once

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <variant>

#include "paper/interpreters.h"

namespace paper {

// A byte string from a mix of text and single bytes: B("\x1b*", 39, 2, 0).
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text.push_back(static_cast<char>(b));
  return text;
}

inline Job JobOfType(int type) {
  Job job;
  job.deviceType = type;
  return job;
}

inline Document Interpret(const Job& job, const std::string& bytes) {
  auto interpreter = InterpreterFor(job);
  interpreter->Feed(bytes.data(), bytes.size());
  return interpreter->Finish();
}

inline Document RunByteByByte(const Job& job, const std::string& bytes) {
  auto interpreter = InterpreterFor(job);
  for (char c : bytes) interpreter->Feed(&c, 1);
  return interpreter->Finish();
}

// Every inked dot of a sheet, in dots of its canvas's resolution from the sheet's corner:
// (dpiX, dpiY, x, y, inks).
using InkedDot = std::tuple<int, int, int, int, int>;
inline std::set<InkedDot> InkedDots(const Sheet& sheet) {
  std::set<InkedDot> inked;
  for (const Mark& mark : sheet.marks) {
    const auto* dots = std::get_if<Dots>(&mark);
    if (!dots) continue;
    const int left = static_cast<int>(std::lround(dots->left * dots->dpiX));
    const int top = static_cast<int>(std::lround(dots->top * dots->dpiY));
    for (int y = 0; y < dots->height; ++y) {
      for (int x = 0; x < dots->width; ++x) {
        if (const int ink = dots->At(x, y)) {
          inked.emplace(static_cast<int>(dots->dpiX), static_cast<int>(dots->dpiY), left + x,
                        top + y, ink);
        }
      }
    }
  }
  return inked;
}

// The page device's page dot (x, y) as a dot of its sheet.
inline InkedDot PageDot(int x, int y) { return {240, 240, 120 + x, 270 + y, kInkBlack}; }

}  // namespace paper
