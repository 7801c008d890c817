#include "apps/tracelin_batch/plot.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "apps/tracelin_batch/batch_run.h"
#include "apps/tracelin_batch/command_arguments.h"
#include "drivers/device_kinds.h"
#include "engine/device_jobs.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "platform/devices/printer.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "state/program_state.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// The drives of a plot run: the installation on C: (the start directory), the script's
// directory on D:, the user directory on E:, and on F: the copies of the script and the driver
// and the plotter's file.
constexpr const char* kStagingDrive = "F:";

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
    } else if (arg == "--time-limit") {
      if (!args.Steps(options.timeLimit)) return false;
    } else if (!args.Operands("plot", options.scripts)) {
      return false;
    }
  }
  if (options.scripts.empty())
    error = "plot needs a script";
  else if (options.driver.empty())
    error = "plot needs --driver FILE.VDV";
  return error.empty();
}

int Plot(const PlotOptions& options) {
  std::error_code ec;
  const fs::path script = fs::absolute(options.script, ec);
  const fs::path output = fs::absolute(options.output, ec);
  StagingDirectory staging;
  std::string scriptName, driverName;
  fs::path driver;
  if (!FindDriver(options.driver, driver)) return 1;
  if (OutputIsAnInput(options.output, {script, driver})) return 2;
  if (!staging.Ready() || !staging.Take(script, "script", scriptName) ||
      !staging.Take(driver, "driver", driverName)) {
    return 1;
  }
  const fs::path user = options.userDirectory.empty() ? script.parent_path()
                                                      : fs::absolute(options.userDirectory, ec);
  if (!fs::is_directory(user, ec) || !fs::is_directory(output.parent_path(), ec)) {
    std::fprintf(stderr, "tracelin-batch: no directory %s\n",
                 fs::is_directory(user, ec) ? output.parent_path().c_str() : user.c_str());
    return 2;
  }

  // The page device's bytes are kept by a simulated printer and written out at the end.
  platform::Config.printers[0] = "sim";
  StartRun({platform::DriveMapping{script.parent_path().string(), false, false, -1},
            platform::DriveMapping{user.string(), false, false, -1},
            platform::DriveMapping{staging.Path().string(), false, false, -1}});
  if (!DriverOfKind(kStagingDrive, driverName, false)) return 1;
  state::Config.PrinterPort = 0;
  state::Config.VectorDriverName = driverName;
  DrawingFont font;
  if (!StartDrawing(1, kStagingDrive, scriptName, font)) return 1;

  engine::ResetDeviceJobs();
  engine::DeviceJobState& jobs = engine::DeviceJobs;
  jobs.DriverDirectory = kStagingDrive;
  jobs.Preset.Copies = static_cast<int16_t>(options.copies);
  jobs.Preset.PlotToFile = 1;  // the plotter writes the file itself
  jobs.Preset.OptionA = static_cast<int16_t>(options.optionA);
  jobs.Preset.OptionB = static_cast<int16_t>(options.optionB);
  const std::string plotted = staging.NameFor(output.filename().string());
  jobs.PresetFile = files::PathIn(kStagingDrive, plotted);
  int status = PlayLoadedScript(engine::kPlayOnDevice, {options.maxSteps, options.timeLimit}, font);
  if (status != 0 && !options.partial) {
    std::fprintf(stderr, "tracelin-batch: %s is left as it was\n", options.output.c_str());
    return status;
  }

  // Whatever the device made goes out under the name asked for, replacing the old file whole.
  std::string made;
  bool wrote = true;
  if (drivers::KindOf(jobs.DeviceType).pageDevice) {
    made = platform::PrinterReceived(1);
  } else if (platform::FileExists(jobs.PresetFile)) {
    wrote = platform::ReadWholeFile(jobs.PresetFile, made, SIZE_MAX) == platform::kDosOk;
  } else {
    return status;
  }
  platform::PaperFormat format{};
  if (wrote && PaperOutput(output.string(), format)) {
    if (!WritePrinted(output.string(), format, platform::PrinterPorts.ports[0].description, made)) {
      status = 1;
    }
    return status;
  }
  if (!wrote || platform::ReplaceHostFile(output.string(), made) != platform::Replacement::Done) {
    std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
    status = 1;
  }
  return status;
}

}  // namespace batch
