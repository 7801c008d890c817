// One drawing-script line through the parser, as the player and the script editor's line check
// hand it over.
#include "engine/command_parser.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing);
  int16_t error = 0;
  engine::ParseCommand(fuzz::Text(data, size), 1, error);
  return 0;
}
