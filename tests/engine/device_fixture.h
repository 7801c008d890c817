// A fresh engine ready for jobs on the vector devices: drive C: (the start and user directory)
// holding the sample plotter driver and a small page-device driver, a simulated printer on LPT1,
// messages written out, and jobs run with preset options rather than the dialogue.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device_jobs.h"
#include "engine/plotter_output.h"
#include "engine/script_player.h"
#include "engine_fixture.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "output/device_output.h"
#include "platform/devices/printer.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"
#include "tools/side_panels.h"

namespace engine_test {

inline const std::filesystem::path kInstallation =
    std::filesystem::path(TEST_DATA_DIR "/../../../data/install").lexically_normal();

// A page device: type 7, one copy count, ESC "E" sent at the start of a job.
constexpr const char* kPageDriver = "QV01=7\r\nQV 2=Page printer\r\nQV 3=1\r\nQV16=027069\r\n";

class DeviceFixture : public EngineFixture {
 protected:
  // events: the headless host's script (printer states); the default keeps the host from taking
  // the player's polls for a wait with nothing to come.
  void Begin(const std::string& events = "wait 1000000\n") {
    host_ = host::HeadlessHost();
    StartEngine(18, events);
    state::Config.PanelSlot = 19;
    engine::ResetPlayer();
    engine::ResetDeviceJobs();
    engine::ResetPlotter();
    tools::ResetChoices();
    files::ResetFileChecks();
    fonts::ResetFonts();
    fonts::Fonts.FontWidth = 8;
    fonts::Fonts.FontHeight = 8;
    characterWidth_ = 8;
    drive_ = testing_support::FreshTestDirectory("devices");
    std::filesystem::copy_file(kInstallation / "PLOTTER.VDV", drive_ / "PLOTTER.VDV");
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    platform::Config.printers[0] = "sim";
    platform::ResetPrinters();
    state::Config.PrinterPort = 0;
    files::Checks.StartDirectory = "C:";
    state::Config.UserDirectory = "C:";
    ASSERT_EQ(platform::WriteWholeFile("C:\\PAGE.VDV", kPageDriver), platform::kDosOk);
    toolkit::Context.MessagesToStandardError = true;
    toolkit::Context.Unattended = true;
  }

  void TearDown() override {
    EngineFixture::TearDown();
    std::error_code ignored;
    if (!drive_.empty()) std::filesystem::remove_all(drive_, ignored);
  }

  void Play(const std::string& driver, const std::vector<std::string>& lines) {
    state::Config.VectorDriverName = driver;
    for (size_t n = 0; n < lines.size(); ++n) engine::Engine.DrawingScript[n + 1] = lines[n];
    toolkit::Messages.LastShown = 0;
    engine::PlayScript(engine::kPlayOnDevice, "C:", viewList_, chartData_, fontName_, fontTitle_,
                       characterWidth_);
  }

  // What the printer on LPT1 has taken.
  static const std::string& Received() { return platform::PrinterReceived(1); }

  std::filesystem::path drive_;
  std::string viewList_, chartData_, fontName_, fontTitle_;
  int16_t characterWidth_ = 8;
};

}  // namespace engine_test
