// A drawing-script file loaded and played on the screen, as the script item's File: field and
// Play do; includes, fonts and charts are looked up on the drive with the installation.
#include "fuzz_support.h"
#include "scriptfiles/script_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  input.PutFile("FUZZ.OBY", data, size);
  int16_t result = 0;
  scriptfiles::LoadScript("C:", "FUZZ.OBY", result);
  if (result != 0) return 0;
  fuzz::PlayOnScreen();
  return 0;
}
