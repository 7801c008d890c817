// A view list loaded and shown as a slide show of the sample pictures it may name.
#include "fuzz_support.h"
#include "scriptfiles/view_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  input.PutFile("FUZZ.VW", data, size);
  int16_t result = 0;
  scriptfiles::LoadViewList("C:", "FUZZ.VW", result);
  if (result != 0) return 0;
  state::Config.UserDirectory = "C:\\MACROS";
  scriptfiles::ShowViews(0, result);
  return 0;
}
