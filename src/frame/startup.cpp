#include "frame/startup.h"

#include "base/basic_numbers.h"
#include "frame/graphics_start.h"
#include "frame/program_state.h"
#include "resources/text_files.h"
#include "resources/text_tables.h"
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
  resources::ReadErrorFile();
  resources::ReadDialogueFile();
  Run.VersionText = resources::DialogueText(1) +
                    base::SingleText(static_cast<float>(Run.ProgramVersion) / 100.0f);
  // The start-up goes on from here as the event service, the configuration and the main loop
  // arrive; until then the program ends cleanly.
  EndProgram();
}

}  // namespace frame
