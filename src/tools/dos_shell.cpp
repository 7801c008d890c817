#include "tools/dos_shell.h"

#include <cstdint>

#include "platform/command_interpreter.h"
#include "platform/video/graphics.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace tools {

void (*StartGraphicsHook)() = nullptr;
void (*DrawMainScreenHook)(int16_t) = nullptr;

namespace {

using state::Config;

constexpr int16_t kSnapshotSlot = 2;
constexpr int kShellLine = 35;

// Page 1 of the 640 x 350 screen holds a clean main screen for the windows and help; a mode
// change has wiped it.
void RebuildSecondPage() {
  platform::SelectPage(1);
  platform::SelectGraphicsPages(1, 0);
  if (DrawMainScreenHook != nullptr) DrawMainScreenHook(1);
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
  platform::WriteText(0, 0, state::DialogueText(kShellLine));
  platform::SetCursor(1, 0);
  // An interpreter that cannot be started leaves nothing to wait for: the program comes back.
  int16_t status = 0;
  platform::RunCommandInterpreter(status);
  toolkit::CheckMemory(false);
}

void ReturnToGraphicsScreen() {
  if (StartGraphicsHook != nullptr) StartGraphicsHook();
  if (Config.AdapterKind == 4) RebuildSecondPage();
  if (DrawMainScreenHook != nullptr) DrawMainScreenHook(0);
  toolkit::RestoreArea(kSnapshotSlot);
}

bool CheckShellAvailable() {
  if (platform::CommandInterpreterAvailable()) return true;
  toolkit::MessageBox("", state::kNoShell);
  return false;
}

void DosShell() {
  if (!CheckShellAvailable()) return;
  LeaveGraphicsScreen();
  RunShellSession();
  ReturnToGraphicsScreen();
}

}  // namespace tools
