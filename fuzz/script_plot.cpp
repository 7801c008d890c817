// A drawing-script file played on the two vector devices, the pen plotter (into a plotter file)
// and the page device (through the printer port), as Plot in the script item does.
#include "fuzz_support.h"
#include "scriptfiles/script_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  input.PutFile("FUZZ.OBY", data, size);
  int16_t result = 0;
  scriptfiles::LoadScript("C:", "FUZZ.OBY", result);
  if (result != 0) return 0;
  for (const char* driver : {"PLOTTER.VDV", "PRNPAGE.VDV"}) fuzz::PlotOn(driver);
  return 0;
}
