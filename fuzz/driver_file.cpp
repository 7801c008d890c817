// A device-driver file through both readers: the driver editor's, which fills the form of its
// device type, and the drawing program's, whose print settings and raster print take it up.
#include "drivers/driver_files.h"
#include "fuzz_support.h"
#include "output/print_settings.h"
#include "output/raster_print.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::None);
  input.PutFile("FUZZ.RDV", data, size);
  std::string name = "FUZZ", extension = "RDV";
  int16_t result = 0, deviceType = 1;
  drivers::LoadDriverSlots("C:", name, extension, result, deviceType);
  if (result == 0) drivers::CheckDriverValues(deviceType, result);
  drivers::DriverKeyTable keys;
  drivers::LoadDriverKeys("FUZZ.RDV", keys, drivers::kDriverKeyCount, result);
  if (result != 0) return 0;
  state::Config.RasterDriverName = "FUZZ.RDV";
  output::InitPrintSettings();
  output::RunPrintJob("C:", fuzz::kSmallPicture, false, result);
  return 0;
}
