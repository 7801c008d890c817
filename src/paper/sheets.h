// What a printer or a plotter puts on paper: sheets holding printer dots and pen marks, and how a
// job's sheets are given back as PDF pages or PNG pictures.
//
// Every length is in inches from the top-left corner of the sheet, x to the right, y downwards.
// Marks lie on the sheet in the order they were made; a later mark covers an earlier one.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace paper {

// The inks of a dot; a dot of several is their overprint (cyan and yellow give green), black
// covers every other.
constexpr uint8_t kInkBlack = 1;
constexpr uint8_t kInkCyan = 2;
constexpr uint8_t kInkMagenta = 4;
constexpr uint8_t kInkYellow = 8;

// A rectangle of printer dots at the printer's resolution: one byte of inks per dot (0: the
// paper), row by row from the top.
struct Dots {
  double left = 0, top = 0;
  double dpiX = 0, dpiY = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> inks;

  uint8_t At(int x, int y) const;       // 0 outside
  void Add(int x, int y, uint8_t ink);  // ORs the ink in; outside: nothing
};

struct Point {
  double x = 0, y = 0;
};

struct Colour {
  uint8_t r = 0, g = 0, b = 0;
};

// A pen's stroke along the points (round ends and joins).
struct PenLine {
  std::vector<Point> points;
  Colour colour;
  double width = 0.01;
};

// A closed outline filled with one colour (even-odd).
struct FilledArea {
  std::vector<Point> outline;
  Colour colour;
};

// Text the device draws in its own lettering: the baseline starts at `at`, each character takes
// width along the line and its capitals stand height high above the baseline; the line runs at
// direction (radians, anticlockwise from the x axis). The text is the device's bytes, read as
// the PC's character set (code page 437) and drawn in a monospaced face scaled to the cell;
// spaces and control codes leave their cell blank. penWidth is the pen of devices that draw
// letters as strokes; the face is filled.
struct Label {
  Point at;
  std::string text;
  double width = 0.1, height = 0.15;
  double direction = 0;
  Colour colour;
  double penWidth = 0.01;
};

using Mark = std::variant<Dots, PenLine, FilledArea, Label>;

struct Sheet {
  double width = 8.5, height = 11;
  std::vector<Mark> marks;
};

// A job as paper: its sheets in order, and how many of its bytes meant nothing to the device.
struct Document {
  std::vector<Sheet> sheets;
  long skippedBytes = 0;
};

// A sheet as a picture at dpi dots per inch on white paper: 8-bit RGB, row by row. A pixel that a
// dot covers in part takes that part of its ink. Empty when the picture would be too large.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
Picture RenderSheet(const Sheet& sheet, double dpi);

// The document as a PDF of one page per sheet, each the sheet's size. False (error says why,
// the file may be left incomplete: callers write a temporary) when it cannot be written.
bool WritePdf(const Document& document, const std::string& path, std::string& error);

// Sheet k (from 0) of the document as a PNG at dpi.
bool WritePng(const Document& document, size_t sheet, const std::string& path, double dpi,
              std::string& error);

}  // namespace paper
