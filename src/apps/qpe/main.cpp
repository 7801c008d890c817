// qpe: the device-driver editor. It runs in text mode only, so it takes the terminal it was
// started from unless a window or the headless host is asked for.
#include "apps/common/host_options.h"
#include "apps/common/program_start.h"
#include "drivers/driver_editor.h"
#include "platform/host/sdl/sdl_host.h"
#include "state/program_end.h"
#include "toolkit/screen.h"

int main(int argc, char** argv) {
  const char* usage =
      "Usage: qpe [host options]\n"
      "The device-driver editor for the drawing program's printer and plotter drivers.\n";
  apps::PreferTerminalHost();
  apps::OpenWindow = host::OpenWindowHost;
  apps::Started started = apps::StartProgram(argc, argv, "qpe", usage);
  if (started.done) return started.status;
  state::TextScreenAtEnd = toolkit::SetTextScreen;
  drivers::ResetDriverEditor();
  drivers::RunDriverEditor();
}
