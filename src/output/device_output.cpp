#include "output/device_output.h"

#include <algorithm>
#include <cctype>

#include "base/basic_numbers.h"
#include "drivers/driver_files.h"
#include "files/file_checks.h"
#include "files/file_selector.h"
#include "output/print_settings.h"
#include "platform/devices/printer.h"
#include "resources/config_file.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"

namespace output {

DeviceOutputState DeviceOutput;

void ResetDeviceOutput() { DeviceOutput = DeviceOutputState{}; }

namespace {

using state::Config;

constexpr int kRasterTitleText = 140;
constexpr int kVectorTitleText = 141;

bool Has(int16_t status, int16_t bit) { return (status & bit) != 0; }

// An I/O error is told apart by paper-out; the caller decides what an on-line printer means.
int16_t ErrorOrOffLine(int16_t status) {
  if (Has(status, platform::kPrinterIoError)) {
    return Has(status, platform::kPrinterPaperOut) ? state::kPrinterOutOfPaper
                                                   : state::kPrinterFault;
  }
  return state::kPrinterOffLine;
}

// The status after bytes were sent without a time-out: on line is only a failure without paper.
int16_t DeliveryResult(int16_t status) {
  if (!Has(status, platform::kPrinterIoError) && Has(status, platform::kPrinterSelected)) {
    return Has(status, platform::kPrinterPaperOut) ? state::kPrinterNotReady : 0;
  }
  return ErrorOrOffLine(status);
}

std::string Capitals(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return text;
}

// Directories as the selector and the start-up write them, with or without a closing "\".
bool SameDirectory(std::string first, std::string second) {
  if (!first.empty() && first.back() == '\\') first.pop_back();
  if (!second.empty() && second.back() == '\\') second.pop_back();
  return Capitals(first) == Capitals(second);
}

int16_t RoundedValue(const std::string& text) { return base::Cint(toolkit::NumberValue(text)); }

}  // namespace

void CheckPrinterReady(int16_t& result) {
  int16_t status = 0;
  platform::PrinterReadStatus(Config.PrinterPort, status);
  if (!Has(status, platform::kPrinterIoError) && Has(status, platform::kPrinterSelected)) {
    result = Has(status, platform::kPrinterNotBusy) ? 0 : state::kPrinterNotReady;
  } else {
    result = ErrorOrOffLine(status);
  }
  if (result != 0) {
    toolkit::MessageBox("", result);
    return;
  }
  platform::PrinterInitialise(Config.PrinterPort, status);
}

void EndPrinterJob() { platform::PrinterEndJob(Config.PrinterPort); }

// The paper's length in inches: the page printers' placement keeps an inch above and below the
// nine inches it centres a picture in.
constexpr double kPaperLength = 11;

void DescribeDeviceJob(const drivers::DriverKeyTable& keys) {
  paper::Job job;
  job.deviceType = RoundedValue(keys[1]);
  for (size_t key = 1; key < job.keys.size() && key < keys.size(); ++key) job.keys[key] = keys[key];
  if (PrintSettings.PrintWidth > 0 && PrintSettings.PrintWidth < 100) {
    job.paperWidth = PrintSettings.PrintWidth;
  }
  job.paperHeight = kPaperLength;
  platform::PrinterDescribeJob(Config.PrinterPort, job);
}

void SendToDevice(const std::string& text, int16_t& result) {
  if (text.empty()) return;
  const int16_t port = Config.PrinterPort;
  int16_t polls = 0;
  std::string unsent = text;
  for (;;) {
    int16_t status = 0;
    int32_t remaining = 0;
    platform::PrinterSendBytes(port, unsent, status, remaining);
    if (!Has(status, platform::kPrinterTimeOut)) {
      result = DeliveryResult(status);
      break;
    }
    bool sendAgain = false;
    while (polls < kDeliveryPollLimit) {
      ++polls;
      int16_t ticks = kDeliveryWaitTicks;
      toolkit::WaitTicks(ticks);
      if (ticks == -1) {
        result = kOutputEscaped;
        return;
      }
      platform::PrinterReadStatus(port, status);
      if (Has(status, platform::kPrinterTimeOut)) {
        result = state::kPrinterNotReady;
      } else if (Has(status, platform::kPrinterIoError) ||
                 !Has(status, platform::kPrinterSelected)) {
        result = ErrorOrOffLine(status);
      } else if (Has(status, platform::kPrinterPaperOut)) {
        result = state::kPrinterNotReady;
      } else {
        // Back on line: the byte that failed and all after it go again.
        const size_t left = static_cast<size_t>(
            std::clamp<int32_t>(remaining, 0, static_cast<int32_t>(unsent.size())));
        unsent = unsent.substr(unsent.size() - left);
        sendAgain = true;
      }
      break;
    }
    if (sendAgain) continue;
    if (polls >= kDeliveryPollLimit) result = state::kPrinterNotReady;
    break;
  }
  if (result != 0) toolkit::MessageBox("", result);
}

void LoadRasterDriverValues(int16_t& result) {
  result = 0;
  if (Config.RasterDriverName.empty()) return;
  drivers::DriverKeyTable keys;
  drivers::LoadDriverKeys(Config.RasterDriverName, keys, drivers::kDriverKeyCount, result);
  if (result != 0) return;
  DeviceOutput.RasterDeviceType = RoundedValue(keys[1]);
  DeviceOutput.DotsPerPixelX = RoundedValue(keys[5]);
  DeviceOutput.DotsPerPixelY = RoundedValue(keys[6]);
}

void SelectDeviceDriver(int16_t kind) {
  if (kind != kRasterDriver && kind != kVectorDriver) return;
  const bool raster = kind == kRasterDriver;
  std::string& current = raster ? Config.RasterDriverName : Config.VectorDriverName;
  const std::string& startDirectory = files::Checks.StartDirectory;
  std::string directory = startDirectory;
  std::string name = current;
  int16_t chosen = 0;
  files::SelectFile(directory, name, raster ? "RDV" : "VDV",
                    state::DialogueText(raster ? kRasterTitleText : kVectorTitleText), chosen);
  if (chosen != 1) return;
  // The configuration keeps the name alone and the drivers are read from the start directory, so
  // a driver picked elsewhere could never be found (or another file of its name would be read).
  if (!SameDirectory(directory, startDirectory)) {
    toolkit::MessageBox(name, state::kDriverMissing);
    return;
  }
  const std::string previous = current;
  current = name;
  if (raster && !name.empty()) {
    int16_t result = 0;
    LoadRasterDriverValues(result);
    if (result != 0) {
      // Keep the driver that the configuration on the disk still names.
      current = previous;
      return;
    }
  }
  int16_t status = 0;
  resources::WriteConfig(status);
}

}  // namespace output
