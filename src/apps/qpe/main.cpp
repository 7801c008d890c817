// qpe: the device-driver editor.
#include "apps/common/program_start.h"
#include "frame/graphics_start.h"
#include "toolkit/screen.h"

int main(int argc, char** argv) {
  const char* usage =
      "Usage: qpe [host options]\n"
      "The device-driver editor for the drawing program's printer and plotter drivers.\n";
  apps::Started started = apps::StartProgram(argc, argv, "qpe", usage);
  if (started.done) return started.status;
  // The editor itself comes with the driver files; until then it shows its text screen and ends.
  toolkit::SetTextScreen();
  frame::EndProgram();
}
