#include "apps/tracelin_batch/batch_run.h"

#include <cstdio>

#include "apps/common/host_options.h"
#include "engine/drawing_tables.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/graphics_start.h"
#include "frame/program_reset.h"
#include "frame/program_state.h"
#include "platform/dos/dos_names.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "scriptfiles/script_files.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace batch {

namespace {

constexpr const char* kScriptDrive = "D:";
constexpr const char* kUserDrive = "E:";

}  // namespace

bool DosNamed(const std::filesystem::path& path, const char* what) {
  const std::string name = path.filename().string();
  if (platform::IsValidDosName(name)) return true;
  std::fprintf(stderr, "tracelin-batch: the %s's file name %s is not a DOS name (8 + 3)\n", what,
               name.c_str());
  return false;
}

void StartRun(const std::vector<platform::DriveMapping>& drives) {
  platform::Config.drives[2] = platform::DriveMapping{apps::InstallationDirectory(), true, false, -1};
  for (size_t i = 0; i < drives.size(); ++i) platform::Config.drives[3 + i] = drives[i];
  platform::Config.startDrive = 2;
  platform::Config.startDirectory.clear();
  frame::ResetWholeProgram();
  frame::Run.EndStatus = 1;  // every end through EndProgram is a failure here
  toolkit::Messages.ToStandardError = true;

  toolkit::SetTextScreen();
  resources::ReadErrorFile();
  resources::ReadDialogueFile();
  files::BuildDriveList();
}

bool StartDrawing(int16_t adapter, const std::string& script, DrawingFont& font) {
  resources::SetAdapterValues(adapter);
  resources::DeriveColours();
  frame::Config.UserDirectory = kUserDrive;
  int16_t result = 0;
  fonts::LoadDefaultFont(font.name, font.title, font.characterWidth, result);
  if (result != 0) return false;
  toolkit::BuildPointerImages();
  engine::BuildDrawingTables();
  std::string drawingName;
  engine::StartEmptyDrawing(drawingName);
  frame::StartGraphics();

  scriptfiles::LoadScript(kScriptDrive, script, result);
  if (result != 0) return false;
  toolkit::HidePointer();  // the busy sign of the load is not part of the picture
  return true;
}

int PlayLoadedScript(int16_t mode, long maxSteps, DrawingFont& font) {
  engine::Player.KeyWaitContinues = 1;
  engine::Player.LineLimit = static_cast<int32_t>(maxSteps);
  std::string viewList, chartData;
  toolkit::Messages.LastShown = 0;
  engine::PlayScript(mode, kScriptDrive, viewList, chartData, font.name, font.title,
                     font.characterWidth);
  int status = toolkit::Messages.LastShown != 0 ? 1 : 0;
  if (engine::Player.LastEnd == engine::PlaybackEnd::LineLimit) {
    std::fprintf(stderr, "tracelin-batch: playback stopped after %ld lines (a loop?)\n", maxSteps);
    status = 1;
  }
  return status;
}

}  // namespace batch
