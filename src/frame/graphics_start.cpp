#include "frame/graphics_start.h"

#include "platform/devices/keyboard.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "toolkit/messages.h"
#include "toolkit/screen.h"

namespace frame {

using state::Config;
using state::Run;

namespace {

[[noreturn]] void RefuseMode() {
  toolkit::SetTextScreen();
  toolkit::MessageBox("Press Enter to return to DOS", state::kNoGraphicsMode);
  state::EndProgram();
}

}  // namespace

void StartGraphics() {
  platform::HideCursor();
  Run.CurrentMode = Config.GraphicsMode;
  int16_t failed = 0;
  platform::SetVideoMode(Config.GraphicsMode, failed);
  if (failed != 0) RefuseMode();
  if (!platform::SetGraphicsScreen(Config.GraphicsMode)) RefuseMode();
  toolkit::LoadPalette();
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  toolkit::ClearCells(0, 0, 79, 24);
}

}  // namespace frame
