// A picture file through every reader of it: the converter's whole decode, the picture item's
// load that the user places with a click, the slide show's load and the printer's loads.
#include "output/picture_file.h"

#include <vector>

#include "fuzz_support.h"
#include "output/picture_capture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::Drawing, "click 200 150\n");
  input.PutFile("FUZZ.MSP", data, size);
  output::PictureFileContents contents;
  if (output::DecodePictureFile(std::vector<uint8_t>(data, data + size), contents) ==
      output::PictureReading::Read) {
    for (int planes : {1, 4}) output::PlanesForScreen(contents.image, planes);
  }
  int16_t result = 0;
  state::Run.MenuItem = 7;  // the picture item
  output::LoadPicture("C:", "FUZZ.MSP", 0, result);
  state::Run.MenuItem = 0;
  for (const int16_t mode : {int16_t{0}, int16_t{1}, int16_t{2}}) {
    output::LoadPicture("C:", "FUZZ.MSP", mode, result);
    output::ReleasePictureBuffers();
  }
  return 0;
}
