#include "apps/tracelin_batch/render.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "apps/common/host_options.h"
#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/script_lifecycle.h"
#include "engine/script_player.h"
#include "files/file_checks.h"
#include "fonts/font_files.h"
#include "frame/graphics_start.h"
#include "frame/program_reset.h"
#include "frame/program_state.h"
#include "output/picture_file.h"
#include "platform/dos/dos_names.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "scriptfiles/script_files.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

// The drives of a batch run: the installation on C: (read only, as the start directory), the
// script's directory on D: (included scripts are looked up there) and the user directory on E:.
constexpr const char* kScriptDrive = "D:";
constexpr const char* kUserDrive = "E:";

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) {
      return false;
    }
  }
  return true;
}

// Writes beside the target and renames over it, so that a failed write leaves the old file.
bool ReplaceHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.good()) {
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

bool WritePngReplacing(const std::string& path, const host::Frame& frame) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  std::error_code ec;
  if (!platform::WritePng(temporary, frame)) {
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

host::Frame Crop(const host::Frame& frame, int x1, int y1, int x2, int y2) {
  host::Frame part;
  part.width = x2 - x1 + 1;
  part.height = y2 - y1 + 1;
  part.pixels.reserve(static_cast<size_t>(part.width) * static_cast<size_t>(part.height));
  for (int y = y1; y <= y2; ++y) {
    const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width;
    part.pixels.insert(part.pixels.end(), row + x1, row + x2 + 1);
  }
  return part;
}

bool WriteOutput(const RenderOptions& options) {
  const frame::Configuration& c = frame::Config;
  const int x1 = options.fullScreen ? 0 : c.AreaLeft;
  const int y1 = options.fullScreen ? 0 : c.AreaTop;
  const int x2 = options.fullScreen ? 80 * c.CellWidth - 1 : c.AreaRight;
  const int y2 = options.fullScreen ? c.CellHeight * c.TextRows - 1 : c.AreaBottom;
  if (EndsWith(options.output, ".msp")) {
    platform::PlanarImage image;
    platform::GetImage(x1, y1, x2, y2, image);
    return ReplaceHostFile(options.output,
                           output::EncodePictureFile(image, static_cast<int16_t>(c.AreaRight - c.AreaLeft),
                                                     static_cast<int16_t>(c.AreaBottom - c.AreaTop),
                                                     frame::Run.CurrentMode));
  }
  return WritePngReplacing(options.output, Crop(platform::ComposeVisibleFrame(true), x1, y1, x2, y2));
}

}  // namespace

bool ParseRenderArguments(const std::vector<std::string>& arguments, RenderOptions& options,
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
    if (arg == "-o" || arg == "--output") {
      if (!value(options.output)) return false;
    } else if (arg == "--user-dir") {
      if (!value(options.userDirectory)) return false;
    } else if (arg == "--adapter") {
      if (!value(text)) return false;
      if (!ParseNumber(text, 1, 6, number)) {
        error = "--adapter wants a number 1 to 6";
        return false;
      }
      options.adapter = static_cast<int>(number);
    } else if (arg == "--max-steps") {
      if (!value(text)) return false;
      if (!ParseNumber(text, 1, 2000000000, number)) {
        error = "--max-steps wants a positive number";
        return false;
      }
      options.maxSteps = number;
    } else if (arg == "--full-screen") {
      options.fullScreen = true;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + arg + " of render";
      return false;
    } else if (options.script.empty()) {
      options.script = arg;
    } else {
      error = "render takes one script";
      return false;
    }
  }
  if (options.script.empty()) {
    error = "render needs a script";
    return false;
  }
  if (options.output.empty()) {
    options.output = fs::path(options.script).replace_extension(".png").string();
  }
  if (!EndsWith(options.output, ".png") && !EndsWith(options.output, ".msp")) {
    error = "the output is a .png or a .msp file";
    return false;
  }
  return true;
}

int Render(const RenderOptions& options) {
  std::error_code ec;
  const fs::path script = fs::absolute(options.script, ec);
  if (!fs::is_regular_file(script, ec)) {
    std::fprintf(stderr, "tracelin-batch: cannot read the script %s\n", options.script.c_str());
    return 1;
  }
  const std::string name = script.filename().string();
  if (!platform::IsValidDosName(name)) {
    std::fprintf(stderr, "tracelin-batch: the script's file name %s is not a DOS name (8 + 3)\n",
                 name.c_str());
    return 2;
  }
  const fs::path user =
      options.userDirectory.empty() ? script.parent_path() : fs::absolute(options.userDirectory, ec);
  if (!fs::is_directory(user, ec)) {
    std::fprintf(stderr, "tracelin-batch: no directory %s\n", options.userDirectory.c_str());
    return 2;
  }

  platform::Config.drives[2] = platform::DriveMapping{apps::InstallationDirectory(), true, false, -1};
  platform::Config.drives[3] = platform::DriveMapping{script.parent_path().string(), false, false, -1};
  platform::Config.drives[4] = platform::DriveMapping{user.string(), false, false, -1};
  platform::Config.startDrive = 2;
  platform::Config.startDirectory.clear();
  frame::ResetWholeProgram();
  frame::Run.EndStatus = 1;  // every end through EndProgram is a failure here
  toolkit::Messages.ToStandardError = true;

  // The start-up of the drawing program, without the questions a person would answer.
  toolkit::SetTextScreen();
  resources::ReadErrorFile();
  resources::ReadDialogueFile();
  files::BuildDriveList();
  resources::SetAdapterValues(static_cast<int16_t>(options.adapter));
  resources::DeriveColours();
  frame::Config.UserDirectory = kUserDrive;
  std::string fontName, fontTitle;
  int16_t characterWidth = 0, result = 0;
  fonts::LoadDefaultFont(fontName, fontTitle, characterWidth, result);
  if (result != 0) return 1;
  toolkit::BuildPointerImages();
  engine::BuildDrawingTables();
  std::string drawingName;
  engine::StartEmptyDrawing(drawingName);
  frame::StartGraphics();

  scriptfiles::LoadScript(kScriptDrive, name, result);
  if (result != 0) return 1;
  toolkit::HidePointer();  // the busy sign of the load is not part of the picture
  engine::Player.KeyWaitContinues = 1;
  engine::Player.LineLimit = static_cast<int32_t>(options.maxSteps);
  std::string viewList, chartData;
  toolkit::Messages.LastShown = 0;
  engine::PlayScript(1, kScriptDrive, viewList, chartData, fontName, fontTitle, characterWidth);
  int status = toolkit::Messages.LastShown != 0 ? 1 : 0;
  if (engine::Player.LastEnd == engine::PlaybackEnd::LineLimit) {
    std::fprintf(stderr, "tracelin-batch: playback stopped after %ld lines (a loop?)\n",
                 options.maxSteps);
    status = 1;
  }
  if (!WriteOutput(options)) {
    std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
    status = 1;
  }
  return status;
}

}  // namespace batch
