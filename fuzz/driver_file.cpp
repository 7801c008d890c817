// A device-driver file through both readers: the driver editor's, which fills the form of its
// device type, and the drawing program's, whose print settings and raster print take up a
// raster driver and whose device jobs a vector one.
#include <iterator>

#include "base/basic_numbers.h"
#include "drivers/driver_files.h"
#include "engine/engine_state.h"
#include "fuzz_support.h"
#include "output/print_settings.h"
#include "output/raster_print.h"
#include "toolkit/field_edit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  input.PutFile("FUZZ.RDV", data, size);
  std::string name = "FUZZ", extension = "RDV";
  int16_t result = 0, deviceType = 1;
  drivers::LoadDriverSlots("C:", name, extension, result, deviceType);
  if (result == 0) drivers::CheckDriverValues(deviceType, result);
  drivers::DriverKeyTable keys;
  drivers::LoadDriverKeys("FUZZ.RDV", keys, drivers::kDriverKeyCount, result);
  if (result != 0) return 0;
  if (drivers::IsVectorKind(base::Cint(toolkit::NumberValue(keys[1])))) {
    // A few lines of every kind the devices draw, played through it.
    const char* lines[] = {"BOX,10,10,150,100,1,1,15",    "FILLBOX,170,10,300,100,1,5",
                           "LINE,10,20/6,200,20/6,8,2,3", "ELLIPSE,100,90,80,60,1,15",
                           "ARC,300,20,450,160,1,14",     "PIE,120,90,80,0,90,9,15",
                           "TEXT,10,160,15,2,0,Driver"};
    engine::ResetEngine();
    for (size_t n = 0; n < std::size(lines); ++n) engine::Engine.DrawingScript[n + 1] = lines[n];
    fuzz::PlotOn("FUZZ.RDV");
    return 0;
  }
  state::Config.RasterDriverName = "FUZZ.RDV";
  output::InitPrintSettings();
  output::RunPrintJob("C:", fuzz::kSmallPicture, false, result);
  return 0;
}
