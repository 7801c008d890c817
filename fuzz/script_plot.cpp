// A drawing-script file played on the two vector devices, the pen plotter (into a plotter file)
// and the page device (through the printer port), as Plot in the script item does.
#include "engine/device_jobs.h"
#include "engine/script_player.h"
#include "fuzz_support.h"
#include "scriptfiles/script_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  input.PutFile("FUZZ.OBY", data, size);
  int16_t result = 0;
  scriptfiles::LoadScript("C:", "FUZZ.OBY", result);
  if (result != 0) return 0;
  for (const char* driver : {"PLOTTER.VDV", "PRNPAGE.VDV"}) {
    state::Config.VectorDriverName = driver;
    engine::ResetDeviceJobs();
    engine::DeviceJobs.Preset.PlotToFile = 1;
    engine::DeviceJobs.PresetFile = "C:\\PLOT.OUT";
    std::string viewList, chartData, fontName = fonts::kDefaultFontName, fontTitle;
    int16_t characterWidth = fonts::Fonts.FontWidth;
    engine::PlayScript(engine::kPlayOnDevice, "C:", viewList, chartData, fontName, fontTitle,
                       characterWidth);
  }
  return 0;
}
