// qpe: the device-driver editor. It runs in text mode only, so it takes the terminal it was
// started from unless a window or the headless host is asked for.
#include "apps/common/host_options.h"
#include "apps/common/program_start.h"
#include "apps/common/window_module.h"
#include "drivers/driver_editor.h"
#include "state/program_end.h"
#include "toolkit/screen.h"

int main(int argc, char** argv) {
  const char* usage =
      "Usage: qpe [host options]\n"
      "The device-driver editor for the drawing program's printer and plotter drivers.\n";
  apps::PreferTerminalHost();
  apps::OpenWindow = apps::OpenWindowFromModule;
  apps::Started started = apps::StartProgram(argc, argv, "qpe", usage);
  if (started.done) return started.status;
  state::TextScreenAtEnd = toolkit::SetTextScreen;
  drivers::ResetDriverEditor();
  drivers::RunDriverEditor();
}
