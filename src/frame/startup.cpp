#include "frame/startup.h"

#include <cctype>

#include "base/basic_numbers.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/graphics_start.h"
#include "frame/program_state.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "resources/text_tables.h"
#include "scriptfiles/script_files.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace frame {

namespace {

std::string TrimmedCapitals(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : trimmed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return trimmed;
}

}  // namespace

void StartDrawingProgram(const std::string& commandTail) {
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
  toolkit::BuildKeyMap();

  // Without a configuration the setup dialog would make one in its first-installation mode; the
  // dialog arrives with the setup screens, and until then the program cannot go on without one.
  int16_t status = 0;
  resources::ReadConfig(status);
  if (status != 0) EndProgram();

  files::BuildDriveList();
  toolkit::ResetScreen();  // the saved-area registry
  Run.UndoLineCount = 0;
  engine::Engine.RecordingOn = 0;

  std::string fontName, fontTitle;
  int16_t characterWidth = 0, result = 0;
  fonts::LoadDefaultFont(fontName, fontTitle, characterWidth, result);

  engine::BuildDrawingTables();
  toolkit::BuildPointerImages();
  std::string drawingName;
  engine::StartEmptyDrawing(drawingName);

  toolkit::InitPointer(Config.InputDevice, Run.InputMode);
  toolkit::CheckMemory(true);
  StartGraphics();

  // The command line: DEBUG, or a drawing script to play once before the program ends.
  const std::string tail = TrimmedCapitals(commandTail);
  if (tail == "DEBUG") {
    Run.DebugFlag = 1;
  } else if (!tail.empty()) {
    scriptfiles::LoadScript(Config.UserDirectory, tail, result);
    toolkit::HidePointer();
    std::string viewList, chartData;
    engine::PlayScript(engine::kPlayOnScreen, Config.UserDirectory, viewList, chartData, fontName,
                       fontTitle, characterWidth);
    EndProgram();
  }
  // The main screen and the main loop follow here as they arrive; until then the program ends.
  EndProgram();
}

}  // namespace frame
