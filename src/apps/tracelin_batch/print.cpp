#include "apps/tracelin_batch/print.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "apps/common/host_options.h"
#include "apps/common/replaced_files.h"
#include "apps/tracelin_batch/batch_run.h"
#include "apps/tracelin_batch/command_arguments.h"
#include "files/file_checks.h"
#include "frame/program_state.h"
#include "output/print_settings.h"
#include "output/raster_print.h"
#include "platform/devices/printer.h"
#include "platform/machine.h"
#include "toolkit/messages.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// The drives of a print run: the installation on C: (read only, current, for the text files),
// the picture's directory on D: and the driver's on E:, which the job reads drivers from.
constexpr const char* kPictureDrive = "D:";
constexpr const char* kDriverDrive = "E:";

// A driver named without a directory that is not beside us may be one of the shipped ones.
fs::path FindDriver(const std::string& given) {
  std::error_code ec;
  const fs::path path = fs::absolute(given, ec);
  if (fs::is_regular_file(path, ec)) return path;
  const fs::path shipped = fs::path(apps::InstallationDirectory()) / given;
  if (fs::path(given).filename() == given && fs::is_regular_file(shipped, ec)) return shipped;
  return {};
}

}  // namespace

bool ParsePrintArguments(const std::vector<std::string>& arguments, PrintOptions& options,
                         std::string& error) {
  for (CommandArguments args(arguments, error); args.More(); args.Next()) {
    const std::string& arg = args.Current();
    if (arg == "-o" || arg == "--output" || arg == "--driver") {
      if (!args.Value(arg == "--driver" ? options.driver : options.output)) return false;
    } else if (!args.Operand("print", "picture", options.picture)) {
      return false;
    }
  }
  if (options.picture.empty()) {
    error = "print needs a picture";
    return false;
  }
  if (options.driver.empty()) {
    error = "print needs --driver FILE.RDV";
    return false;
  }
  if (options.output.empty()) {
    options.output = fs::path(options.picture).replace_extension(".prn").string();
  }
  return true;
}

int Print(const PrintOptions& options) {
  std::error_code ec;
  const fs::path picture = fs::absolute(options.picture, ec);
  if (!fs::is_regular_file(picture, ec)) {
    std::fprintf(stderr, "tracelin-batch: cannot read the picture %s\n", options.picture.c_str());
    return 1;
  }
  const fs::path driver = FindDriver(options.driver);
  if (driver.empty()) {
    std::fprintf(stderr, "tracelin-batch: cannot read the driver %s\n", options.driver.c_str());
    return 1;
  }
  if (!DosNamed(picture, "picture") || !DosNamed(driver, "driver")) return 2;

  // The port appends to a file of our own beside the output, renamed over it once the job is
  // done, so that a failed job leaves the old output.
  const std::string output = fs::absolute(options.output, ec).string();
  const std::string temporary = apps::TemporaryBeside(output);
  if (!std::ofstream(temporary, std::ios::binary | std::ios::trunc).good()) {
    std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
    return 1;
  }

  platform::Config.printers[0] = temporary;
  StartRun({platform::DriveMapping{picture.parent_path().string(), true, false, -1},
            platform::DriveMapping{driver.parent_path().string(), true, false, -1}});
  files::Checks.StartDirectory = kDriverDrive;
  frame::Config.RasterDriverName = driver.filename().string();
  frame::Config.PrinterPort = 0;
  toolkit::Messages.LastShown = 0;
  output::InitPrintSettings();
  int16_t result = toolkit::Messages.LastShown;  // a driver that cannot be read is said once
  if (result == 0) output::RunPrintJob(kPictureDrive, picture.filename().string(), false, result);
  platform::ResetPrinters();  // closes the file

  if (result != 0) {
    fs::remove(temporary, ec);
    return 1;
  }
  if (!apps::RenameOver(temporary, output)) {
    std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace batch
