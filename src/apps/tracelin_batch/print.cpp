#include "apps/tracelin_batch/print.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "apps/tracelin_batch/batch_run.h"
#include "apps/tracelin_batch/command_arguments.h"
#include "files/file_checks.h"
#include "output/device_output.h"
#include "output/print_settings.h"
#include "output/raster_print.h"
#include "platform/devices/printer.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "toolkit/messages.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// The drives of a print run: the installation on C: (read only, current, for the text files) and
// the copies of the picture and the driver on D:, which the job reads drivers from.
constexpr const char* kStagingDrive = "D:";

}  // namespace

bool ParsePrintArguments(const std::vector<std::string>& arguments, PrintOptions& options,
                         std::string& error) {
  for (CommandArguments args(arguments, error); args.More(); args.Next()) {
    const std::string& arg = args.Current();
    if (arg == "-o" || arg == "--output" || arg == "--driver") {
      if (!args.Value(arg == "--driver" ? options.driver : options.output)) return false;
    } else if (!args.Operands("print", options.pictures)) {
      return false;
    }
  }
  if (options.pictures.empty()) {
    error = "print needs a picture";
    return false;
  }
  if (options.driver.empty()) {
    error = "print needs --driver FILE.RDV";
    return false;
  }
  return true;
}

namespace {

// The print job on the staged picture and driver, into the port's target; result is the job's.
int16_t RunPrint(const StagingDirectory& staging, const std::string& pictureName,
                 const std::string& driverName, const std::string& target) {
  int16_t result = 0;
  platform::Config.printers[0] = target;
  StartRun({platform::DriveMapping{staging.Path().string(), true, false, -1}});
  files::Checks.StartDirectory = kStagingDrive;
  if (!DriverOfKind(kStagingDrive, driverName, true)) return state::kWrongDriverKind;
  state::Config.RasterDriverName = driverName;
  state::Config.PrinterPort = 0;
  toolkit::Messages.LastShown = 0;
  output::InitPrintSettings();
  result = toolkit::Messages.LastShown;
  if (result == 0) output::RunPrintJob(kStagingDrive, pictureName, false, result);
  return result;
}

}  // namespace

int Print(const PrintOptions& options) {
  std::error_code ec;
  StagingDirectory staging;
  std::string pictureName, driverName;
  fs::path driver;
  if (!FindDriver(options.driver, driver)) return 1;
  if (OutputIsAnInput(options.output, {fs::absolute(options.picture, ec), driver})) return 2;
  if (!staging.Ready() ||
      !staging.Take(fs::absolute(options.picture, ec), "picture", pictureName) ||
      !staging.Take(driver, "driver", driverName)) {
    return 1;
  }
  const std::string output = fs::absolute(options.output, ec).string();

  // A PDF or PNG is what the virtual printer makes of the bytes the job sent, once it is done.
  platform::PaperFormat format{};
  if (PaperOutput(output, format)) {
    const int16_t result = RunPrint(staging, pictureName, driverName, "sim");
    if (result != 0) return 1;
    return WritePrinted(output, format, platform::PrinterPorts.ports[0].description,
                        platform::PrinterReceived(1))
               ? 0
               : 1;
  }

  // The port appends to the new file beside the output, which replaces it once the job is
  // done, so that a failed job leaves the old output.
  int16_t result = 0;
  const auto job = [&](int, const std::string& temporary) {
    result = RunPrint(staging, pictureName, driverName, temporary);
    platform::ResetPrinters();  // closes the file
    return result == 0;
  };
  const platform::Replacement done = platform::ReplaceHostFile(output, job);
  if (done == platform::Replacement::Done) return 0;
  if (result != 0) return 1;  // the job has said why
  std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
  return 1;
}

}  // namespace batch
