#include "frame/startup.h"

#include <cctype>

#include "base/basic_numbers.h"
#include "charts/chart_table.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/graphics_start.h"
#include "frame/main_loop.h"
#include "frame/main_screen.h"
#include "frame/program_reset.h"
#include "frame/title_screen.h"
#include "output/print_settings.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "resources/config_file.h"
#include "resources/setup_dialog.h"
#include "resources/text_files.h"
#include "scriptfiles/script_files.h"
#include "scriptfiles/view_lists.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "tools/help_viewer.h"

namespace frame {

using state::Config;
using state::ResetProgramState;
using state::Run;

namespace {

std::string TrimmedCapitals(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : trimmed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return trimmed;
}

}  // namespace

namespace {

[[noreturn]] void StartProgram(const std::string& commandTail, const std::string& openDirectory,
                               const std::string& openName);

}  // namespace

void StartDrawingProgram(const std::string& commandTail) { StartProgram(commandTail, "", ""); }

void StartDrawingProgramWith(const std::string& openDirectory, const std::string& openName) {
  StartProgram("", openDirectory, openName);
}

namespace {

void StartProgram(const std::string& commandTail, const std::string& openDirectory,
                  const std::string& openName) {
  ConnectLayers();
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
  Run.VersionText =
      state::DialogueText(1) + base::SingleText(static_cast<float>(Run.ProgramVersion) / 100.0f);
  toolkit::BuildKeyMap();

  // A missing configuration, or one of another version, is made anew by the first installation.
  int16_t status = 0;
  resources::ReadConfig(status);
  if (status != 0) resources::SetupDialog(1);
  ShowTitleScreen();
  // The drawings go into the data directory: the setup (on the first start or from the title
  // screen) may just have named it, or it went missing since. A failure is shown and the program
  // goes on; a save there then says why it cannot.
  files::MakeDataDirectory(Config.UserDirectory, status);

  files::BuildDriveList();
  scriptfiles::ResetViewLists();
  output::InitPrintSettings();
  tools::BuildHelpIndex();
  toolkit::ResetScreen();  // the saved-area registry
  Run.UndoLineCount = 0;
  engine::Engine.RecordingOn = 0;

  Run.ViewPause = -1;
  Run.PictureName.clear();
  Run.ChartFileName.clear();
  Run.ScriptName.clear();
  Run.ViewListName.clear();
  int16_t result = 0;
  fonts::LoadDefaultFont(Run.FontName, Run.FontTitle, Run.CharacterWidth, result);

  engine::BuildDrawingTables();
  toolkit::BuildPointerImages();
  charts::NewChartTable(Run.ChartFileName);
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
    engine::PlayScript(engine::kPlayOnScreen, Config.UserDirectory, Run.ViewListName,
                       Run.ChartFileName, Run.FontName, Run.FontTitle, Run.CharacterWidth);
    state::EndProgram();
  }
  // A drawing given to open: as if the script item had opened it (a failure is shown and the
  // program starts with the empty drawing); a picture: as if the picture item had chosen it.
  if (openName.size() > 4 && openName.compare(openName.size() - 4, 4, ".MSP") == 0) {
    Run.PictureName = openName;
    Run.PictureDirectory = openDirectory;
  } else if (!openName.empty()) {
    scriptfiles::LoadScript(openDirectory, openName, result);
    if (result == 0) {
      Run.ScriptName = openName;
      Run.ScriptDirectory = openDirectory;
    }
  }

  // The EGA screen keeps a clean copy of the main screen in page 1 for fast restoring.
  if (Config.AdapterKind == 4) {
    platform::SelectPage(1);
    platform::SelectGraphicsPages(1, 0);
    DrawMainScreen(1);
    platform::SelectGraphicsPages(0, 0);
    platform::SelectPage(0);
    toolkit::LoadPalette();
  }
  DrawMainScreen(0);
  Run.PointerX = static_cast<int16_t>(40 * Config.CellWidth);
  Run.PointerY = static_cast<int16_t>(13 * Config.CellHeight);
  RunMainMenu();
}

}  // namespace

}  // namespace frame
