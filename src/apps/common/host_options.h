// Host options: what every program takes before its own arguments to choose the backend, map
// the drives and ports, and shape the emulated machine.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/window_options.h"

namespace apps {

struct HostOptions {
  bool headless = false;
  bool terminal = false;   // text mode in the terminal the program was started from
  bool window = false;     // the window, also where the terminal is the program's default
  std::string events;      // event script file (headless)
  std::string screenshot;  // PNG written when the program ends
  std::string soundLog;
  std::vector<std::string> drives;  // "X=DIR[,ro][,absent][,free=N]"
  std::string cwd;                  // "X:\PATH"
  bool installFiles = false;        // copy the shipped files into a mapped C: too
  std::array<std::string, 3> printers;
  std::array<std::string, 2> serialPorts;
  std::string adapterLimit = "vga";  // cga | ega | vga
  long freeMemory = -1;
  long freeStringSpace = -1;
  bool noMouse = false;
  std::string shell;
  int scale = 0;
  bool sound = true;
  int volume = 100;    // 0 silent .. 100 full
  std::string config;  // the settings file read in place of the default one
  bool fullscreen = false;
  bool smooth = false;
  bool fullscreenKeys = true;  // Alt+Enter and F11 toggle fullscreen
  bool help = false;
  bool version = false;
  bool batch = false;  // a batch run: headless, and the end of the script does not end it

  bool operator==(const HostOptions&) const = default;
};

// One host option of the command line. A flag takes no value: its setter gets "on". The settings
// file sets an option through the same setter, so both accept exactly the same values. A setter
// names the option in error by name.
struct HostOption {
  const char* name;  // "--scale"
  bool takesValue;
  bool (*set)(HostOptions& options, const std::string& value, const std::string& name,
              std::string& error);
};

// The option of that name, or null.
const HostOption* FindHostOption(const std::string& name);

// Parses the host options at the front of argv. Gives the index of the first argument that is
// the program's own, or -1 with a message in error.
int ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

// The text that --help prints for the host options.
std::string HostOptionsHelp();

// The directory of the installation files: share/tracelin beside the program's bin directory
// (the build tree and an installed copy alike), else the directory the build was configured to
// install them to.
std::string InstallationDirectory();

// The default home of drive C: $XDG_DATA_HOME/tracelin/C, or ~/.local/share/tracelin/C.
std::string DefaultDriveC();

// Where a printer port without a mapping puts its jobs, one PDF each (the virtual printer):
// $XDG_DATA_HOME/tracelin/printer, or ~/.local/share/tracelin/printer.
std::string DefaultPrinterFolder();

// Where the window of the program called name remembers its place between starts:
// $XDG_STATE_HOME/tracelin/NAME.window, or ~/.local/state/tracelin/NAME.window.
std::string WindowPlaceFile(const std::string& name);

// The screenshot key's folder for a user without a pictures folder:
// $XDG_DATA_HOME/tracelin/screenshots, or ~/.local/share/tracelin/screenshots.
std::string DefaultScreenshotFolder();

// The printer target of a --lpt option: a port without one leads into DefaultPrinterFolder,
// "none" is no printer at all.
std::string PrinterTarget(const std::string& option);

// Sets up the emulated machine from the options: drives (C: by default in DefaultDriveC, created
// on the first start and given the shipped installation files it does not have yet), ports,
// adapter, memory figures; then resets the machine. False with a message on a bad option.
bool ConfigureMachine(const HostOptions& options, std::string& error);

// For a program that runs in text mode only: without --headless, --window or --terminal it uses
// the terminal whenever standard input and output are one.
void PreferTerminalHost();

// Exit status of a program that found no display to open its window on.
constexpr int kNoDisplayStatus = 1;

// The window host's opener of a program that can open a window, set by its main before
// StartProgram; a batch program links no window libraries and leaves it null.
extern host::WindowOpener OpenWindow;

// Starts the backend the options choose and attaches it. Null with a message when it cannot;
// noDisplay then tells whether it was for want of a display.
std::unique_ptr<host::Host> StartHost(const HostOptions& options, const std::string& title,
                                      std::string& error, bool& noDisplay);

}  // namespace apps
