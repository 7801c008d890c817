#include "apps/tracelin_batch/plot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "apps/common/host_options.h"
#include "engine/device_jobs.h"
#include "engine/drawing_tables.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/graphics_start.h"
#include "frame/program_reset.h"
#include "frame/program_state.h"
#include "platform/devices/printer.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"
#include "platform/machine.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "scriptfiles/script_files.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// The drives of a plot run: the installation on C: (the start directory), the script's
// directory on D:, the user directory on E:, the driver's directory on F: and the output's on G:.
constexpr const char* kScriptDrive = "D:";
constexpr const char* kUserDrive = "E:";
constexpr const char* kDriverDrive = "F:";
constexpr const char* kOutputDrive = "G:";

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

bool DosName(const fs::path& path, const char* what) {
  const std::string name = path.filename().string();
  if (platform::IsValidDosName(name)) return true;
  std::fprintf(stderr, "tracelin-batch: the %s's file name %s is not a DOS name (8 + 3)\n", what,
               name.c_str());
  return false;
}

}  // namespace

bool ParsePlotArguments(const std::vector<std::string>& arguments, PlotOptions& options,
                        std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    std::string text;
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    long number = 0;
    auto choice = [&](long high, int& out) {
      if (!value(text)) return false;
      if (!ParseNumber(text, 1, high, number)) {
        error = arg + " wants a number 1 to " + std::to_string(high);
        return false;
      }
      out = static_cast<int>(number);
      return true;
    };
    if (arg == "-o" || arg == "--output") {
      if (!value(options.output)) return false;
    } else if (arg == "--driver") {
      if (!value(options.driver)) return false;
    } else if (arg == "--user-dir") {
      if (!value(options.userDirectory)) return false;
    } else if (arg == "--copies") {
      if (!choice(99, options.copies)) return false;
    } else if (arg == "--option-a") {
      if (!choice(2, options.optionA)) return false;
    } else if (arg == "--option-b") {
      if (!choice(2, options.optionB)) return false;
    } else if (arg == "--max-steps") {
      if (!value(text)) return false;
      if (!ParseNumber(text, 1, 2000000000, number)) {
        error = "--max-steps wants a positive number";
        return false;
      }
      options.maxSteps = number;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg + " of plot";
      return false;
    } else if (options.script.empty()) {
      options.script = arg;
    } else {
      error = "plot takes one script";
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
  if (!DosName(script, "script") || !DosName(driver, "driver") || !DosName(output, "output")) {
    return 2;
  }
  const fs::path user =
      options.userDirectory.empty() ? script.parent_path() : fs::absolute(options.userDirectory, ec);
  if (!fs::is_directory(user, ec) || !fs::is_directory(output.parent_path(), ec)) {
    std::fprintf(stderr, "tracelin-batch: no directory %s\n",
                 fs::is_directory(user, ec) ? output.parent_path().c_str() : user.c_str());
    return 2;
  }

  platform::Config.drives[2] = platform::DriveMapping{apps::InstallationDirectory(), true, false, -1};
  platform::Config.drives[3] = platform::DriveMapping{script.parent_path().string(), false, false, -1};
  platform::Config.drives[4] = platform::DriveMapping{user.string(), false, false, -1};
  platform::Config.drives[5] = platform::DriveMapping{driver.parent_path().string(), true, false, -1};
  platform::Config.drives[6] = platform::DriveMapping{output.parent_path().string(), false, false, -1};
  platform::Config.startDrive = 2;
  platform::Config.startDirectory.clear();
  // The page device's bytes are kept by a simulated printer and written out at the end.
  platform::Config.printers[0] = "sim";
  frame::ResetWholeProgram();
  platform::ResetPrinters();
  frame::Run.EndStatus = 1;  // every end through EndProgram is a failure here
  toolkit::Messages.ToStandardError = true;

  toolkit::SetTextScreen();
  resources::ReadErrorFile();
  resources::ReadDialogueFile();
  files::BuildDriveList();
  resources::SetAdapterValues(1);
  resources::DeriveColours();
  frame::Config.UserDirectory = kUserDrive;
  frame::Config.PrinterPort = 0;
  frame::Config.VectorDriverName = driver.filename().string();
  std::string fontName, fontTitle;
  int16_t characterWidth = 0, result = 0;
  fonts::LoadDefaultFont(fontName, fontTitle, characterWidth, result);
  if (result != 0) return 1;
  toolkit::BuildPointerImages();
  engine::BuildDrawingTables();
  std::string drawingName;
  engine::StartEmptyDrawing(drawingName);
  frame::StartGraphics();

  scriptfiles::LoadScript(kScriptDrive, script.filename().string(), result);
  if (result != 0) return 1;
  toolkit::HidePointer();

  engine::ResetDeviceJobs();
  engine::DeviceJobState& jobs = engine::DeviceJobs;
  jobs.Unattended = 1;
  jobs.DriverDirectory = kDriverDrive;
  jobs.Preset.Copies = static_cast<int16_t>(options.copies);
  jobs.Preset.PlotToFile = 1;  // the plotter writes the file itself
  jobs.Preset.OptionA = static_cast<int16_t>(options.optionA);
  jobs.Preset.OptionB = static_cast<int16_t>(options.optionB);
  const std::string target = scriptfiles::PathIn(kOutputDrive, output.filename().string());
  jobs.PresetFile = target;
  engine::Player.KeyWaitContinues = 1;
  engine::Player.LineLimit = static_cast<int32_t>(options.maxSteps);
  std::string viewList, chartData;
  toolkit::Messages.LastShown = 0;
  engine::PlayScript(engine::kPlayOnDevice, kScriptDrive, viewList, chartData, fontName, fontTitle,
                     characterWidth);
  int status = toolkit::Messages.LastShown != 0 ? 1 : 0;
  if (engine::Player.LastEnd == engine::PlaybackEnd::LineLimit) {
    std::fprintf(stderr, "tracelin-batch: playback stopped after %ld lines (a loop?)\n",
                 options.maxSteps);
    status = 1;
  }
  if (jobs.DeviceType == engine::kPageDevice &&
      platform::WriteWholeFile(target, platform::PrinterReceived(1)) != platform::kDosOk) {
    std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
    status = 1;
  }
  return status;
}

}  // namespace batch
