// The picture fixture with a simulated printer on LPT1, drive C: as the start directory (where
// drivers are read), the texts of the print windows and a mouse; messages go to standard error
// unless a test wants the windows to wait.
#pragma once

#include <string>
#include <vector>

#include "output/device_output.h"
#include "output/print_settings.h"
#include "picture_fixture.h"
#include "platform/devices/printer.h"
#include "toolkit/event_service.h"
#include "toolkit/run_context.h"
#include "toolkit/windows.h"

namespace picture_test {

class PrintFixture : public PictureFixture {
 protected:
  void BeginPrinting(const std::string& script = "") {
    Begin(18, script);
    platform::Config.printers[0] = "sim";
    Config.PrinterPort = 0;
    files::BuildDriveList();
    toolkit::ResetWindows();
    int16_t device = 2, ignored = 0;
    toolkit::InitPointer(device, ignored);
    state::Run.InputMode = 2;
    toolkit::Context.MessagesToStandardError = true;
    const struct {
      size_t number;
      const char* text;
    } texts[] = {{144, "Print settings"},
                 {145, "Mono"},
                 {146, "Colour"},
                 {147, "Dragged frame"},
                 {148, "Whole area"},
                 {151, "Saving:"},
                 {152, "Printing:"},
                 {153, "Width inch  cm"},
                 {154, "Position:"},
                 {155, "Left"},
                 {156, "Centre"},
                 {157, "Right"},
                 {158, "Top"},
                 {159, "Bottom"},
                 {160, "Dots per pixel"},
                 {161, "Across"},
                 {162, "Down"},
                 {190, "Bytes free:"},
                 {195, "Start the job?"},
                 {196, "Copies:"},
                 {197, "Printing, Esc ends"}};
    for (const auto& t : texts) state::Texts.DialogueText[t.number] = t.text;
  }

  // A driver file in the start directory made the current raster driver, its values taken.
  static void UseDriver(const std::vector<std::string>& lines, const std::string& name = "T.RDV") {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    ASSERT_EQ(platform::WriteWholeFile("C:\\" + name, text), 0);
    Config.RasterDriverName = name;
    output::InitPrintSettings();
  }

  static const std::string& Received() { return platform::PrinterReceived(1); }
};

}  // namespace picture_test
