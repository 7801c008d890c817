#include "frame/program_reset.h"

#include <string>

#include "charts/chart_drawing.h"
#include "charts/chart_table.h"
#include "drivers/driver_files.h"
#include "engine/command_parser.h"
#include "engine/command_recorder.h"
#include "engine/coordinate_mapping.h"
#include "engine/cursor_coordinates.h"
#include "engine/device_jobs.h"
#include "engine/engine_state.h"
#include "engine/plotter_output.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "fonts/font_format.h"
#include "fonts/font_recording.h"
#include "frame/graphics_start.h"
#include "frame/main_loop.h"
#include "frame/main_screen.h"
#include "frame/option_rows.h"
#include "output/device_output.h"
#include "output/picture_file.h"
#include "output/print_settings.h"
#include "platform/machine.h"
#include "scriptfiles/script_files.h"
#include "scriptfiles/view_lists.h"
#include "state/program_end.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/event_service.h"
#include "toolkit/field_edit.h"
#include "toolkit/list_editor.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"
#include "tools/dos_shell.h"
#include "tools/help_viewer.h"
#include "tools/settings_screen.h"
#include "tools/side_panels.h"

namespace frame {

using state::ResetProgramState;

void ConnectLayers() {
  state::TextScreenAtEnd = toolkit::SetTextScreen;
  toolkit::ShowCoordinatesHook = engine::ShowCursorCoordinates;
  toolkit::SetReferenceHook = engine::SetTransform;
  toolkit::LineCheckHook = engine::ParseCommand;
  toolkit::PanelClickHook = tools::LeftPanelClick;
  fonts::Recording.font = [](const std::string& name) {
    engine::RecordCommand(engine::kRecordFont, 0, 0, 0, 0, 0, 0, name);
  };
  fonts::Recording.text = [](int16_t x, int16_t y, int16_t size, int16_t colour,
                             const std::string& text) {
    engine::RecordCommand(engine::kRecordText, x, y, size, 0, 0, colour, text);
  };
  fonts::Recording.textSize = [](int16_t size) {
    engine::RecordCommand(engine::kRecordTextSize, size, 0, 0, 0, 0, 0, "");
  };
  engine::PlayerReach.loadChartTable = charts::LoadChartTable;
  engine::PlayerReach.drawChart = charts::DrawChart;
  engine::PlayerReach.playSlideShow = scriptfiles::PlaySlideShow;
  engine::PlayerReach.redrawPatternColumn = tools::RedrawPatternColumn;
  engine::PlayerReach.scriptExtension = scriptfiles::kScriptExtension;
  engine::PlayerReach.readScriptFile = scriptfiles::ReadScriptFile;
  engine::LineWidthHook = [] { return tools::Choices.LineWidth; };
  tools::StartGraphicsHook = StartGraphics;
  tools::DrawMainScreenHook = DrawMainScreen;
  tools::IsDrawingItemHook = IsDrawingItem;
  toolkit::DefaultGlyphPixelHook = [](int glyph, int row, int column) {
    return fonts::GlyphPixel(fonts::Fonts.DefaultGlyphs[static_cast<size_t>(16 * glyph + row)],
                             column);
  };
}

void ResetWholeProgram() {
  ConnectLayers();
  platform::ResetMachine();
  ResetProgramState();
  ResetMainLoop();
  state::ResetTextTables();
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
