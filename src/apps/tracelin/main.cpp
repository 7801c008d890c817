// tracelin: the drawing program.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/common/host_options.h"
#include "apps/common/program_start.h"
#include "apps/common/window_module.h"
#include "frame/startup.h"

namespace {

namespace fs = std::filesystem;

// The drive a drawing given by its host path is opened from: its directory mapped as the last
// letter that no --drive of the command line names.
char OpenDrive(int argc, char** argv) {
  std::string named;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--drive" && argv[i + 1][0] != '\0') {
      named += static_cast<char>(std::toupper(static_cast<unsigned char>(argv[i + 1][0])));
    }
  }
  for (char letter = 'Z'; letter > 'C'; --letter) {
    if (named.find(letter) == std::string::npos) return letter;
  }
  return 0;
}

// Whether the last argument is a drawing or a picture on the host to open (an existing .OBY or
// .MSP file, by a path or in the current directory) rather than the DOS name of a script to play
// or an option's value.
bool IsHostDrawing(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string argument = argv[argc - 1];
  if (argc > 2) {
    const apps::HostOption* before = apps::FindHostOption(argv[argc - 2]);
    if (before != nullptr && before->takesValue) return false;
  }
  std::error_code ec;
  std::string extension = fs::path(argument).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (extension == ".oby" || extension == ".msp") && fs::is_regular_file(argument, ec);
}

// A DOS name: 1 to 8 letters, digits or DOS punctuation, then .OBY or .MSP.
bool IsDosDrawingName(const std::string& name) {
  const fs::path path(name);
  std::string stem = path.stem().string(), extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (stem.empty() || stem.size() > 8 || (extension != ".OBY" && extension != ".MSP")) {
    return false;
  }
  return std::all_of(stem.begin(), stem.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_-$~!#%&@", c) != nullptr;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "Usage: tracelin [host options] [DEBUG | SCRIPT | FILE.OBY | FILE.MSP]\n"
      "The drawing program. DEBUG shows the free memory figures while it waits for input;\n"
      "SCRIPT names a drawing script in the data directory to play once before the program\n"
      "ends; FILE.OBY or FILE.MSP, a drawing or a picture on the host (a path to it, or a file\n"
      "of the current directory), is opened from a drive of its own: the drawing as the\n"
      "script item's Open would, the picture made the picture item's current one.\n";
  apps::OpenWindow = apps::OpenWindowFromModule;
  // A drawing on the host gets its directory as a drive before the program starts.
  std::vector<std::string> arguments(argv, argv + argc);
  std::string openName;
  char drive = 0;
  if (IsHostDrawing(argc, argv)) {
    const fs::path file = fs::absolute(arguments.back());
    openName = file.filename().string();
    for (char& c : openName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    drive = OpenDrive(argc, argv);
    if (!IsDosDrawingName(openName) || drive == 0) {
      std::fprintf(
          stderr,
          "tracelin: %s cannot be opened: its name must be 1 to 8 letters and .OBY or .MSP\n",
          arguments.back().c_str());
      return 2;
    }
    arguments.pop_back();
    arguments.insert(arguments.begin() + 1,
                     {"--drive", std::string(1, drive) + "=" + file.parent_path().string()});
  }
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  apps::Started started =
      apps::StartProgram(static_cast<int>(arguments.size()), pointers.data(), "tracelin", usage);
  if (started.done) return started.status;
  if (started.arguments.size() > 1 || (!openName.empty() && !started.arguments.empty())) {
    std::fprintf(stderr, "tracelin: one argument at most (DEBUG, a script name or a drawing)\n");
    return 2;
  }
  if (!openName.empty()) frame::StartDrawingProgramWith(std::string(1, drive) + ":", openName);
  frame::StartDrawingProgram(started.arguments.empty() ? "" : started.arguments[0]);
}
