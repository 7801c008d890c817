// The interpreter of each device language; InterpreterFor chooses among them.
#pragma once

#include <memory>

#include "paper/interpreters.h"

namespace paper {

// Dot-matrix printers; pins 8 or 24 (how many dots a graphics column holds, and the line-feed
// unit), colour when the ribbon has colours.
std::unique_ptr<Interpreter> MakeDotMatrixInterpreter(const Job& job, int pins, bool colour);
// Page printers with decimal counts (raster rows).
std::unique_ptr<Interpreter> MakeRasterRowsInterpreter(const Job& job);
// Page printers with binary counts, read by the driver's sequences.
std::unique_ptr<Interpreter> MakeFramedRowsInterpreter(const Job& job);
// The page device's graphics language.
std::unique_ptr<Interpreter> MakePageDeviceInterpreter(const Job& job);
// The pen plotter's command language.
std::unique_ptr<Interpreter> MakePlotterInterpreter(const Job& job);

}  // namespace paper
