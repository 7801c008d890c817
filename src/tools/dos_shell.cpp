#include "tools/dos_shell.h"

#include <cstdint>

#include "frame/graphics_start.h"
#include "frame/main_screen.h"
#include "frame/program_state.h"
#include "platform/command_interpreter.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "resources/message_numbers.h"
#include "resources/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace tools {

namespace {

using frame::Config;

constexpr int16_t kSnapshotSlot = 2;
constexpr int kShellLine = 35;

// Page 1 of the 640 x 350 screen holds a clean main screen for the windows and help; a mode
// change has wiped it.
void RebuildSecondPage() {
  platform::SelectPage(1);
  platform::SelectGraphicsPages(1, 0);
  frame::DrawMainScreen(1);
  platform::SelectGraphicsPages(0, 0);
  platform::SelectPage(0);
  toolkit::LoadPalette();
}

}  // namespace

void LeaveGraphicsScreen() {
  toolkit::HidePointer();
  toolkit::ReleaseArea(kSnapshotSlot);
  toolkit::SaveArea(Config.AreaLeft, Config.AreaTop, Config.AreaRight, Config.AreaBottom,
                    kSnapshotSlot);
  toolkit::SetTextScreen();
  toolkit::ClearCells(0, 0, 79, 24);
}

void RunShellSession() {
  platform::WriteText(0, 0, resources::DialogueText(kShellLine));
  platform::SetCursor(1, 0);
  // An interpreter that cannot be started leaves nothing to wait for: the program comes back.
  int16_t status = 0;
  platform::RunCommandInterpreter(status);
  toolkit::CheckMemory(false);
}

void ReturnToGraphicsScreen() {
  frame::StartGraphics();
  if (Config.AdapterKind == 4) RebuildSecondPage();
  frame::DrawMainScreen(0);
  toolkit::RestoreArea(kSnapshotSlot);
}

bool CheckShellAvailable() {
  if (platform::CommandInterpreterAvailable()) return true;
  toolkit::MessageBox("", resources::kNoShell);
  return false;
}

void DosShell() {
  if (!CheckShellAvailable()) return;
  LeaveGraphicsScreen();
  RunShellSession();
  ReturnToGraphicsScreen();
}

}  // namespace tools
