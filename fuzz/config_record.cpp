// The configuration record read at start-up; one that is taken starts the graphics screen and
// draws the main screen with its values, as the drawing program's start does.
#include "frame/main_screen.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(fuzz::Screen::None);
  input.PutFile(resources::kConfigFileName, data, size);
  int16_t status = 0;
  resources::ReadConfig(status);
  if (status != 0) return 0;
  engine::BuildDrawingTables();
  toolkit::BuildPointerImages();
  std::string drawingName;
  engine::StartEmptyDrawing(drawingName);
  frame::StartGraphics();
  frame::DrawMainScreen(0);
  return 0;
}
