#include "frame/program_reset.h"

#include "charts/chart_table.h"
#include "drivers/driver_files.h"
#include "engine/device_jobs.h"
#include "engine/engine_state.h"
#include "engine/plotter_output.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/main_loop.h"
#include "frame/program_state.h"
#include "output/device_output.h"
#include "output/picture_file.h"
#include "output/print_settings.h"
#include "platform/machine.h"
#include "resources/text_tables.h"
#include "scriptfiles/view_lists.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"
#include "tools/help_viewer.h"
#include "tools/settings_screen.h"
#include "tools/side_panels.h"

namespace frame {

void ResetWholeProgram() {
  platform::ResetMachine();
  ResetProgramState();
  ResetMainLoop();
  resources::ResetTextTables();
  toolkit::ResetScreen();
  toolkit::ResetPointer();
  toolkit::ResetMessages();
  toolkit::ResetRunContext();
  toolkit::ResetEventService();
  toolkit::ResetWindows();
  toolkit::ResetFieldEdit();
  files::ResetFileChecks();
  fonts::ResetFonts();
  engine::ResetEngine();
  engine::ResetPlayer();
  engine::ResetDeviceJobs();
  engine::ResetPlotter();
  tools::ResetChoices();
  drivers::ResetDriverFiles();
  output::ResetDeviceOutput();
  tools::ResetHelp();
  tools::ResetSettings();
  output::ResetPictureFiles();
  output::ResetPrintSettings();
  scriptfiles::ResetViewLists();
  charts::ResetChartTable();
}

}  // namespace frame
