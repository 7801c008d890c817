// A chart-data file loaded into the chart table and drawn as its settings say, then as every
// chart kind in turn.
#include "charts/chart_table.h"

#include "charts/chart_drawing.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  input.PutFile("FUZZ.DAT", data, size);
  int16_t result = 0;
  charts::LoadChartTable("C:", "FUZZ.DAT", result);
  if (result != 0) return 0;
  const int16_t characterWidth = fonts::Fonts.FontWidth;
  charts::DrawChart(-1, -1, characterWidth, result);
  for (int16_t kind = charts::kMarkers; kind <= charts::kPie; ++kind) {
    charts::DrawChart(kind, static_cast<int16_t>(1 + kind % 5), characterWidth, result);
  }
  return 0;
}
