#include "apps/tracelin_batch/plot.h"

#include <cstdio>
#include <filesystem>

#include "apps/common/host_options.h"
#include "apps/tracelin_batch/batch_run.h"
#include "apps/tracelin_batch/command_arguments.h"
#include "engine/device_jobs.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "frame/program_state.h"
#include "platform/devices/printer.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// The drives of a plot run: the installation on C: (the start directory), the script's
// directory on D:, the user directory on E:, the driver's directory on F: and the output's on G:.
constexpr const char* kDriverDrive = "F:";
constexpr const char* kOutputDrive = "G:";

}  // namespace

bool ParsePlotArguments(const std::vector<std::string>& arguments, PlotOptions& options,
                        std::string& error) {
  for (CommandArguments args(arguments, error); args.More(); args.Next()) {
    const std::string& arg = args.Current();
    if (arg == "-o" || arg == "--output") {
      if (!args.Value(options.output)) return false;
    } else if (arg == "--driver") {
      if (!args.Value(options.driver)) return false;
    } else if (arg == "--user-dir") {
      if (!args.Value(options.userDirectory)) return false;
    } else if (arg == "--copies") {
      if (!args.Choice(99, options.copies)) return false;
    } else if (arg == "--option-a") {
      if (!args.Choice(2, options.optionA)) return false;
    } else if (arg == "--option-b") {
      if (!args.Choice(2, options.optionB)) return false;
    } else if (arg == "--max-steps") {
      if (!args.Steps(options.maxSteps)) return false;
    } else if (!args.Operand("plot", "script", options.script)) {
      return false;
    }
  }
  if (options.script.empty()) error = "plot needs a script";
  else if (options.driver.empty()) error = "plot needs --driver FILE.VDV";
  else if (options.output.empty()) error = "plot needs -o OUT";
  return error.empty();
}

int Plot(const PlotOptions& options) {
  std::error_code ec;
  const fs::path script = fs::absolute(options.script, ec);
  fs::path driver = fs::absolute(options.driver, ec);
  // A bare name that is not here names a driver of the installation.
  if (!fs::exists(driver, ec) && fs::path(options.driver).parent_path().empty()) {
    driver = fs::path(apps::InstallationDirectory()) / options.driver;
  }
  const fs::path output = fs::absolute(options.output, ec);
  for (const auto& [path, what] : {std::pair{script, "script"}, std::pair{driver, "driver"}}) {
    if (!fs::is_regular_file(path, ec)) {
      std::fprintf(stderr, "tracelin-batch: cannot read the %s %s\n", what, path.c_str());
      return 1;
    }
  }
  if (!DosNamed(script, "script") || !DosNamed(driver, "driver") || !DosNamed(output, "output")) {
    return 2;
  }
  const fs::path user =
      options.userDirectory.empty() ? script.parent_path() : fs::absolute(options.userDirectory, ec);
  if (!fs::is_directory(user, ec) || !fs::is_directory(output.parent_path(), ec)) {
    std::fprintf(stderr, "tracelin-batch: no directory %s\n",
                 fs::is_directory(user, ec) ? output.parent_path().c_str() : user.c_str());
    return 2;
  }

  // The page device's bytes are kept by a simulated printer and written out at the end.
  platform::Config.printers[0] = "sim";
  StartRun({platform::DriveMapping{script.parent_path().string(), false, false, -1},
            platform::DriveMapping{user.string(), false, false, -1},
            platform::DriveMapping{driver.parent_path().string(), true, false, -1},
            platform::DriveMapping{output.parent_path().string(), false, false, -1}});
  frame::Config.PrinterPort = 0;
  frame::Config.VectorDriverName = driver.filename().string();
  DrawingFont font;
  if (!StartDrawing(1, script.filename().string(), font)) return 1;

  engine::ResetDeviceJobs();
  engine::DeviceJobState& jobs = engine::DeviceJobs;
  jobs.Unattended = 1;
  jobs.DriverDirectory = kDriverDrive;
  jobs.Preset.Copies = static_cast<int16_t>(options.copies);
  jobs.Preset.PlotToFile = 1;  // the plotter writes the file itself
  jobs.Preset.OptionA = static_cast<int16_t>(options.optionA);
  jobs.Preset.OptionB = static_cast<int16_t>(options.optionB);
  const std::string target = files::PathIn(kOutputDrive, output.filename().string());
  jobs.PresetFile = target;
  int status = PlayLoadedScript(engine::kPlayOnDevice, options.maxSteps, font);
  if (jobs.DeviceType == engine::kPageDevice &&
      platform::WriteWholeFile(target, platform::PrinterReceived(1)) != platform::kDosOk) {
    std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
    status = 1;
  }
  return status;
}

}  // namespace batch
