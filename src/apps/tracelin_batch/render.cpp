#include "apps/tracelin_batch/render.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "apps/tracelin_batch/batch_run.h"
#include "apps/tracelin_batch/command_arguments.h"
#include "apps/tracelin_batch/vector_picture.h"
#include "engine/script_player.h"
#include "output/picture_file.h"
#include "platform/dos/dos_files.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "platform/video/graphics.h"
#include "state/program_state.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingDrive = "F:";

bool EndsWith(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) {
      return false;
    }
  }
  return true;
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

// The rectangle of the screen the output shows.
struct Shown {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Shown ShownPart(const RenderOptions& options) {
  const state::Configuration& c = state::Config;
  if (options.fullScreen) return Shown{0, 0, 80 * c.CellWidth - 1, c.CellHeight * c.TextRows - 1};
  return Shown{c.AreaLeft, c.AreaTop, c.AreaRight, c.AreaBottom};
}

bool IsVector(const std::string& output) {
  return EndsWith(output, ".svg") || EndsWith(output, ".pdf");
}

bool WriteOutput(const RenderOptions& options, const VectorPicture* vectors) {
  const state::Configuration& c = state::Config;
  const auto [x1, y1, x2, y2] = ShownPart(options);
  if (vectors != nullptr) {
    return vectors->Write(options.output,
                          EndsWith(options.output, ".svg") ? VectorFormat::Svg : VectorFormat::Pdf);
  }
  if (EndsWith(options.output, ".msp")) {
    platform::PlanarImage image;
    platform::GetImage(x1, y1, x2, y2, image);
    const std::vector<uint8_t> bytes = output::EncodePictureFile(
        image, static_cast<int16_t>(c.AreaRight - c.AreaLeft),
        static_cast<int16_t>(c.AreaBottom - c.AreaTop), state::Run.CurrentMode);
    const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::ReplaceHostFile(options.output, file) == platform::Replacement::Done;
  }
  return platform::ReplacePng(options.output,
                              Crop(platform::ComposeVisibleFrame(true), x1, y1, x2, y2));
}

}  // namespace

bool ParseRenderArguments(const std::vector<std::string>& arguments, RenderOptions& options,
                          std::string& error) {
  for (CommandArguments args(arguments, error); args.More(); args.Next()) {
    const std::string& arg = args.Current();
    if (arg == "-o" || arg == "--output") {
      if (!args.Value(options.output)) return false;
    } else if (arg == "--user-dir") {
      if (!args.Value(options.userDirectory)) return false;
    } else if (arg == "--adapter") {
      if (!args.Choice(6, options.adapter)) return false;
    } else if (arg == "--max-steps") {
      if (!args.Steps(options.maxSteps)) return false;
    } else if (arg == "--time-limit") {
      if (!args.Steps(options.timeLimit)) return false;
    } else if (arg == "--full-screen") {
      options.fullScreen = true;
    } else if (arg == "--no-partial") {
      options.partial = false;
    } else if (!args.Operands("render", options.scripts)) {
      return false;
    }
  }
  if (options.scripts.empty()) {
    error = "render needs a script";
    return false;
  }
  if (!options.output.empty() && !EndsWith(options.output, ".png") &&
      !EndsWith(options.output, ".msp") && !IsVector(options.output)) {
    error = "the output is a .png, .msp, .svg or .pdf file";
    return false;
  }
  return true;
}

int Render(const RenderOptions& options) {
  std::error_code ec;
  const fs::path script = fs::absolute(options.script, ec);
  StagingDirectory staging;
  std::string name;
  if (OutputIsAnInput(options.output, {script})) return 2;
  if (!staging.Ready() || !staging.Take(script, "script", name)) return 1;
  const fs::path user = options.userDirectory.empty() ? script.parent_path()
                                                      : fs::absolute(options.userDirectory, ec);
  if (!fs::is_directory(user, ec)) {
    std::fprintf(stderr, "tracelin-batch: no directory %s\n", options.userDirectory.c_str());
    return 2;
  }

  // The installation on C: (read only, as the start directory), the script's directory on D:
  // (included scripts are looked up there), the user directory on E: and the copy of the script
  // on F:.
  StartRun({platform::DriveMapping{script.parent_path().string(), false, false, -1},
            platform::DriveMapping{user.string(), false, false, -1},
            platform::DriveMapping{staging.Path().string(), true, false, -1}});
  DrawingFont font;
  if (!StartDrawing(static_cast<int16_t>(options.adapter), kStagingDrive, name, font)) return 1;
  // The vectors follow the drawing from the screen as playback finds it.
  std::unique_ptr<VectorPicture> vectors;
  if (IsVector(options.output)) {
    const Shown shown = ShownPart(options);
    vectors = std::make_unique<VectorPicture>(shown.x1, shown.y1, shown.x2, shown.y2);
  }
  const int status =
      PlayLoadedScript(engine::kPlayOnScreen, {options.maxSteps, options.timeLimit}, font);
  if (status != 0 && !options.partial) {
    std::fprintf(stderr, "tracelin-batch: %s is left as it was (--no-partial)\n",
                 options.output.c_str());
    return status;
  }
  if (!WriteOutput(options, vectors.get())) {
    std::fprintf(stderr, "tracelin-batch: cannot write %s\n", options.output.c_str());
    return 1;
  }
  if (status != 0) {
    std::fprintf(stderr, "tracelin-batch: %s holds only what was drawn before playback ended\n",
                 options.output.c_str());
  }
  return status;
}

}  // namespace batch
