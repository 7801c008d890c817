// The virtual printer and plotter: the bytes of a job read as the device of its driver would read
// them, giving the sheets it would print.
//
// The language follows the driver's device type (key 1):
//   1, 3  9-pin dot matrix (8-dot graphics, colour ribbon with type 3)
//   2, 4  24-pin dot matrix (24-dot graphics, colour ribbon with type 4)
//   5     page printer with decimal counts: raster rows as a laser printer reads them
//   6     page printer with binary counts: the picture size, the rows and the position framed by
//         the driver's own sequences (keys 11, 8, 14 and 15)
//   7     the page device and its graphics language
//   8     the pen plotter's command language
// With type 0 (a job whose driver is not known) the language is told from the job's first bytes.
// A byte or command the device does not understand is skipped and counted, never fatal.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "paper/sheets.h"

namespace paper {

struct Job {
  int deviceType = 0;
  // The driver's entries 1 to 80 as the drawing program read them (control sequences decoded
  // into bytes); entry 0 is unused.
  std::array<std::string, 81> keys;
  // The paper of the print settings, in inches.
  double paperWidth = 8.5, paperHeight = 11;
};

class Interpreter {
 public:
  virtual ~Interpreter() = default;
  // The next bytes of the job, in as many pieces as they come.
  virtual void Feed(const char* data, size_t size) = 0;
  // The job is over: its sheets, the last one included when it holds anything without having
  // been fed out.
  virtual Document Finish() = 0;
};

std::unique_ptr<Interpreter> InterpreterFor(const Job& job);

}  // namespace paper
