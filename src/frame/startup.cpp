#include "frame/startup.h"

#include "frame/graphics_start.h"
#include "frame/program_state.h"
#include "toolkit/screen.h"

namespace frame {

void StartDrawingProgram(const std::string&) {
  ResetProgramState();
  Run.ProgramVersion = 320;
  Run.CurrentMode = 3;
  Config.TextMode = 3;
  Config.GraphicsMode = 6;
  Config.BackColour = 0;
  Config.MaxColour = 15;
  Config.CurrentColour = 15;
  Config.FrameColour = 15;
  Config.AccentColour = 15;
  toolkit::SetTextScreen();
  // The start-up goes on from here as the text files, the configuration and the main loop
  // arrive; until then the program ends cleanly.
  EndProgram();
}

}  // namespace frame
