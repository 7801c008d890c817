#include "output/device_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drivers/driver_files.h"
#include "engine/drawing_tables.h"
#include "files/file_checks.h"
#include "platform/devices/printer.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_services.h"
#include "platform/machine.h"
#include "resources/config_file.h"
#include "state/message_numbers.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/run_context.h"

namespace output {
namespace {

using state::Config;

// The 640 x 480 screen with a simulated printer on LPT1 (PrinterPort 0) and drive C: on a fresh
// host directory, current and the start directory. Messages go to standard error, so that nothing
// waits; the last one shown is kept.
class DeviceOutputTest : public testing_support::ProgramFixture {
 protected:
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  void Begin(const std::string& script = "", int printerState = platform::kPrinterReady,
             int timeoutAfter = 0) {
    Start(18, script);
    platform::Config.printers[0] = "sim";
    platform::SetPrinterState(1, printerState, timeoutAfter);
    Config.PrinterPort = 0;
    toolkit::Context.MessagesToStandardError = true;
    ResetDeviceOutput();
    drivers::ResetDriverFiles();
  }

  // As Begin, with drive C: and the file selector's texts, for the driver choice.
  void BeginWithDrive(const std::string& script) {
    Begin(script);
    dir_ = testing_support::FreshTestDirectory("output");
    platform::Config.drives[2].hostDirectory = dir_.string();
    platform::ResetDrives();
    files::BuildDriveList();
    engine::BuildDrawingTables();
    toolkit::BuildPointerImages();
    Config.AdapterKind = 1;
    state::Run.InputMode = 1;
    state::Texts.DialogueText[140] = "Raster drivers";
    state::Texts.DialogueText[141] = "Vector drivers";
    for (int n = 175; n <= 181; ++n) state::Texts.DialogueText[n] = "t" + std::to_string(n);
  }

  static void Put(const std::string& path, const std::string& text) {
    ASSERT_EQ(platform::WriteWholeFile(path, text), platform::kDosOk) << path;
  }

  std::filesystem::path dir_;
};

// 100 different bytes.
std::string HundredBytes() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>(' ' + i % 90);
  return text;
}

TEST_F(DeviceOutputTest, TheReadinessCheckTellsTheConditionsApart) {
  struct Case {
    int state;
    int16_t result;
  } cases[] = {
      {platform::kPrinterReady, 0},
      {platform::kPrinterOffline, state::kPrinterOffLine},
      {platform::kPrinterOutOfPaper, state::kPrinterOutOfPaper},
      {platform::kPrinterInError, state::kPrinterFault},
      {platform::kPrinterBusy, state::kPrinterNotReady},  // on line but busy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Begin("", c.state);
    int16_t result = -9;
    CheckPrinterReady(result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(toolkit::Messages.LastShown, c.result);
  }
}

TEST_F(DeviceOutputTest, DeliveryWaitsOutTimeOutsAndSendsTheRestAgain) {
  const std::string text = HundredBytes();
  struct Case {
    const char* what;
    int state;
    int timeoutAfter;
    std::string script;
    int16_t result;
    std::string received;
  } cases[] = {
      {"a ready printer", platform::kPrinterReady, 0, "", 0, text},
      // Bytes 10 to 100 go again, not the whole text.
      {"a time-out at the 10th byte", platform::kPrinterTimesOut, 9, "", 0, text},
      {"busy for a while", platform::kPrinterBusy, 0, "wait 100\nprinter lpt1 ready", 0, text},
      {"busy for ever", platform::kPrinterBusy, 0, "", state::kPrinterNotReady, ""},
      {"a time-out, then off line", platform::kPrinterTimesOut, 9, "printer lpt1 offline",
       state::kPrinterOffLine, text.substr(0, 9)},
      {"off line", platform::kPrinterOffline, 0, "", state::kPrinterOffLine, ""},
      {"out of paper", platform::kPrinterOutOfPaper, 0, "", state::kPrinterOutOfPaper, ""},
      {"an I/O error", platform::kPrinterInError, 0, "", state::kPrinterFault, ""},
      {"Escape during a wait", platform::kPrinterBusy, 0, "key Esc", kOutputEscaped, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.script, c.state, c.timeoutAfter);
    int16_t result = -9;
    SendToDevice(text, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(platform::PrinterReceived(1), c.received);
    // Esc is no failure to show.
    EXPECT_EQ(toolkit::Messages.LastShown, c.result == kOutputEscaped ? 0 : c.result);
    EXPECT_EQ(host_.PendingSteps(), 0u);
  }
}

TEST_F(DeviceOutputTest, AnEmptyTextSendsNothingAndKeepsTheResult) {
  Begin("", platform::kPrinterOffline);
  int16_t result = 99;
  SendToDevice("", result);
  EXPECT_EQ(result, 99);
  EXPECT_EQ(toolkit::Messages.LastShown, 0);
}

TEST_F(DeviceOutputTest, PrinterPortTwoIsTheThirdPrinter) {
  Begin();
  platform::Config.printers[2] = "sim";
  Config.PrinterPort = 2;
  int16_t result = -9;
  CheckPrinterReady(result);
  EXPECT_EQ(result, 0);
  SendToDevice("abc", result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(platform::PrinterReceived(3), "abc");
  EXPECT_EQ(platform::PrinterReceived(1), "");
}

TEST_F(DeviceOutputTest, ChoosingADriverTakesItsValuesAndSavesTheConfiguration) {
  // The selector lists [-C-] first, then the sub-directory SUB, then the files.
  struct Case {
    const char* what;
    int16_t kind;
    std::string keys;
    std::string raster, vector;  // the names afterwards
    int16_t shown;
    bool saved;
    int16_t deviceType, across, down;
  } cases[] = {
      {"a raster driver", kRasterDriver, "key Down\nkey Down\nkey Enter", "A.RDV", "OLD.VDV", 0,
       true, 2, 3, 2},
      {"a malformed raster driver keeps the old one", kRasterDriver,
       "key Down\nkey Down\nkey Down\nkey Enter", "OLD.RDV", "OLD.VDV", 13, false, 0, 1, 1},
      {"a vector driver is not read", kVectorDriver, "key Down\nkey Down\nkey Enter", "OLD.RDV",
       "V.VDV", 0, true, 0, 1, 1},
      {"Escape in the selector", kRasterDriver, "key Esc", "OLD.RDV", "OLD.VDV", 0, false, 0, 1, 1},
      {"a driver outside the start directory", kVectorDriver,
       "key Down\nkey Enter\nkey Down\nkey Down\nkey Enter", "OLD.RDV", "OLD.VDV", 12, false, 0, 1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeginWithDrive(c.keys);
    int16_t status = -1;
    platform::MakeDirectory("C:\\SUB", status);
    ASSERT_EQ(status, 0);
    Put("C:\\A.RDV", "QV01=2\r\nQV 2=Wide\r\nQV 5=3\r\nQV 6=2\r\n");
    Put("C:\\B.RDV", "QV01=1\r\nwrong\r\n");
    Put("C:\\V.VDV", "not a driver\r\n");
    Put("C:\\SUB\\X.VDV", "QV01=8\r\n");
    Config.RasterDriverName = "OLD.RDV";
    Config.VectorDriverName = "OLD.VDV";

    SelectDeviceDriver(c.kind);
    EXPECT_EQ(Config.RasterDriverName, c.raster);
    EXPECT_EQ(Config.VectorDriverName, c.vector);
    EXPECT_EQ(toolkit::Messages.LastShown, c.shown);
    EXPECT_EQ(DeviceOutput.RasterDeviceType, c.deviceType);
    EXPECT_EQ(DeviceOutput.DotsPerPixelX, c.across);
    EXPECT_EQ(DeviceOutput.DotsPerPixelY, c.down);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    ASSERT_EQ(platform::FileExists("C:\\TRACELIN.CFG"), c.saved);
    if (c.saved) {
      // The record's two name fields (the fixture's screen values are no installation's, so the
      // record is looked at rather than read back).
      std::vector<uint8_t> record;
      ASSERT_EQ(platform::ReadWholeFile("C:\\TRACELIN.CFG", record), platform::kDosOk);
      ASSERT_EQ(record.size(), 164u);
      const std::string names(record.begin() + 140, record.end());
      EXPECT_EQ(names, (c.raster + std::string(12 - c.raster.size(), ' ')) +
                           (c.vector + std::string(12 - c.vector.size(), ' ')));
    }
  }
}

}  // namespace
}  // namespace output
