#include "apps/common/host_options.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/common/shipped_files.h"
#include "platform/dos/dos_files.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host_signals.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/machine.h"

namespace apps {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ParseNumber(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && value >= 0;
}

int DriveIndex(char letter) {
  const int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  return index >= 0 && index < 26 ? index : -1;
}

bool ParseDrive(const std::string& spec, platform::MachineConfig& config, std::string& error) {
  if (spec.size() < 3 || spec[1] != '=' || DriveIndex(spec[0]) < 0) {
    error = "--drive wants X=DIR, not '" + spec + "'";
    return false;
  }
  platform::DriveMapping mapping;
  std::string rest = spec.substr(2);
  // Flags follow the directory after commas.
  std::vector<std::string> parts;
  std::stringstream stream(rest);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  if (parts.empty() || parts[0].empty()) {
    error = "--drive " + spec + ": no directory";
    return false;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string flag = Lower(parts[i]);
    long limit = 0;
    if (flag == "ro") {
      mapping.readOnly = true;
    } else if (flag == "absent") {
      mapping.absent = true;
    } else if (flag.rfind("free=", 0) == 0 && ParseNumber(flag.substr(5), limit)) {
      mapping.freeLimit = limit;
    } else {
      error = "--drive " + spec + ": unknown flag '" + parts[i] + "'";
      return false;
    }
  }
  std::error_code ec;
  mapping.hostDirectory = fs::absolute(parts[0], ec).lexically_normal().string();
  config.drives[static_cast<size_t>(DriveIndex(spec[0]))] = mapping;
  return true;
}

bool TerminalPreferred = false;

}  // namespace

void PreferTerminalHost() { TerminalPreferred = true; }

std::string HostOptionsHelp() {
  return R"(Host options (before the program's own arguments):
  --headless              no window and no sound; input from --events
  --terminal              the text screen in this terminal (text-mode programs only;
                          qpe's default when started from a terminal)
  --window                a window, also for a program that prefers the terminal
  --events FILE           the event script of the headless host
  --screenshot FILE.png   write the visible screen as a PNG when the program ends
  --sound-log FILE        append each tune played as one line
  --drive X=DIR[,ro][,absent][,free=N]
                          map drive X: to a host directory; ro reports write protection,
                          absent reports the drive not ready, free=N reports at most N bytes free
  --cwd X:\PATH           the current drive and directory at start
  --install-files         copy the shipped files into a mapped C: as into the default one
  --lpt1 TARGET           printer port LPT1 (also --lpt2, --lpt3): pdf:PATH or png:PATH
                          (the virtual printer: the print as its printer would make it,
                          a PDF or PNG pages, into a file or a DIR/ of one file per job),
                          raw:PATH (the bytes), cups:QUEUE (raw to a print queue by lp),
                          a file, a device, |command, DIR/ (a raw file per job),
                          sim (a simulated printer), or none; default: a PDF per job in
                          $XDG_DATA_HOME/tracelin/printer (~/.local/share/tracelin/printer)
  --com1 DEVICE           serial port COM1 (also --com2): a serial device, or tablet
                          (the emulated tablet of the headless host)
  --adapter-limit cga|ega|vga   the video adapter the machine has (default vga)
  --free-memory N         the free memory the program sees, in bytes
  --free-string-space N   the free string space the program sees, in bytes
  --no-mouse              no mouse driver answers
  --shell COMMAND         the command interpreter of the DOS shell (default: $SHELL)
  --scale N               the window's initial size as a multiple of 640 x 480
                          (without it the window opens as it was left)
  --fullscreen            start in fullscreen (Alt+Enter or F11 leaves it)
  --smooth                smooth scaling of the picture instead of sharp pixels
  --no-fullscreen-keys    Alt+Enter and F11 go to the program instead of toggling fullscreen
  --help                  this text
)";
}

int ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
  int i = 1;
  auto value = [&](const std::string& name, std::string& out) {
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") return i + 1;
    if (arg.rfind("--", 0) != 0) return i;
    std::string text;
    long number = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--terminal") {
      options.terminal = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--events") {
      if (!value(arg, options.events)) return -1;
    } else if (arg == "--screenshot") {
      if (!value(arg, options.screenshot)) return -1;
    } else if (arg == "--sound-log") {
      if (!value(arg, options.soundLog)) return -1;
    } else if (arg == "--drive") {
      if (!value(arg, text)) return -1;
      options.drives.push_back(text);
    } else if (arg == "--cwd") {
      if (!value(arg, options.cwd)) return -1;
    } else if (arg == "--install-files") {
      options.installFiles = true;
    } else if (arg == "--lpt1" || arg == "--lpt2" || arg == "--lpt3") {
      if (!value(arg, options.printers[static_cast<size_t>(arg[5] - '1')])) return -1;
    } else if (arg == "--com1" || arg == "--com2") {
      if (!value(arg, options.serialPorts[static_cast<size_t>(arg[5] - '1')])) return -1;
    } else if (arg == "--adapter-limit") {
      if (!value(arg, text)) return -1;
      options.adapterLimit = Lower(text);
      if (options.adapterLimit != "cga" && options.adapterLimit != "ega" &&
          options.adapterLimit != "vga") {
        error = "--adapter-limit wants cga, ega or vga";
        return -1;
      }
    } else if (arg == "--free-memory" || arg == "--free-string-space" || arg == "--scale") {
      if (!value(arg, text)) return -1;
      if (!ParseNumber(text, number) || number > 100000000) {
        error = arg + " wants a number";
        return -1;
      }
      if (arg == "--free-memory") options.freeMemory = number;
      if (arg == "--free-string-space") options.freeStringSpace = number;
      if (arg == "--scale") options.scale = static_cast<int>(number);
    } else if (arg == "--no-mouse") {
      options.noMouse = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--smooth") {
      options.smooth = true;
    } else if (arg == "--no-fullscreen-keys") {
      options.fullscreenKeys = false;
    } else if (arg == "--shell") {
      if (!value(arg, options.shell)) return -1;
    } else if (arg == "--help") {
      options.help = true;
    } else {
      error = "unknown host option " + arg;
      return -1;
    }
  }
  return i;
}

std::string InstallationDirectory() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = self.parent_path().parent_path() / "share" / "tracelin";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  return TRACELIN_INSTALL_DATADIR;
}

namespace {

fs::path DataDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome == '/') return fs::path(dataHome) / "tracelin";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".local" / "share" /
         "tracelin";
}

}  // namespace

std::string DefaultDriveC() { return (DataDirectory() / "C").string(); }

std::string WindowPlaceFile(const std::string& name) {
  const char* stateHome = std::getenv("XDG_STATE_HOME");
  fs::path folder;
  if (stateHome != nullptr && *stateHome == '/') {
    folder = fs::path(stateHome) / "tracelin";
  } else {
    const char* home = std::getenv("HOME");
    folder = fs::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".local" / "state" /
             "tracelin";
  }
  return (folder / (name + ".window")).string();
}

std::string DefaultScreenshotFolder() { return (DataDirectory() / "screenshots").string(); }

std::string DefaultPrinterFolder() { return (DataDirectory() / "printer").string(); }

std::string PrinterTarget(const std::string& option) {
  if (option.empty()) return "pdf:" + DefaultPrinterFolder() + "/";
  if (Lower(option) == "none") return "";
  return option;
}

bool ConfigureMachine(const HostOptions& options, std::string& error) {
  platform::MachineConfig config;
  bool driveCMapped = false;
  for (const std::string& spec : options.drives) {
    if (!ParseDrive(spec, config, error)) return false;
    if (DriveIndex(spec[0]) == 2) driveCMapped = true;
  }
  std::error_code ec;
  if (!driveCMapped) {
    const std::string driveC = DefaultDriveC();
    fs::create_directories(driveC, ec);
    if (!fs::is_directory(driveC, ec)) {
      error = "cannot create drive C: in " + driveC;
      return false;
    }
    config.drives[2].hostDirectory = driveC;
    InstallShippedFiles(InstallationDirectory(), driveC);
  } else if (options.installFiles) {
    InstallShippedFiles(InstallationDirectory(), config.drives[2].hostDirectory);
  }
  // A missing directory of a floppy drive is a drive without a disk; any other is a mistake.
  for (size_t letter = 2; letter < config.drives.size(); ++letter) {
    const platform::DriveMapping& drive = config.drives[letter];
    if (!drive.hostDirectory.empty() && !drive.absent && !fs::exists(drive.hostDirectory, ec)) {
      error = "the directory " + drive.hostDirectory + " of drive " +
              std::string(1, static_cast<char>('A' + letter)) + ": does not exist";
      return false;
    }
  }
  // What a program killed while saving left behind on the drives goes now.
  for (const platform::DriveMapping& drive : config.drives) {
    if (!drive.hostDirectory.empty() && !drive.readOnly && !drive.absent) {
      platform::RemoveStaleTemporaries(drive.hostDirectory, 3);
    }
  }
  if (!options.cwd.empty()) {
    const std::string& cwd = options.cwd;
    if (cwd.size() < 2 || cwd[1] != ':' || DriveIndex(cwd[0]) < 0 ||
        config.drives[static_cast<size_t>(DriveIndex(cwd[0]))].hostDirectory.empty()) {
      error = "--cwd wants X:\\PATH on a mapped drive";
      return false;
    }
    config.startDrive = DriveIndex(cwd[0]);
    std::string path = cwd.substr(2);
    while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.erase(0, 1);
    for (char& c : path)
      c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    config.startDirectory = path;
  }
  for (size_t port = 0; port < config.printers.size(); ++port) {
    config.printers[port] = PrinterTarget(options.printers[port]);
  }
  config.serialPorts = options.serialPorts;
  if ((options.headless || options.batch) && config.serialPorts[0].empty() &&
      config.serialPorts[1].empty()) {
    config.serialPorts[0] = "tablet";
  }
  if (options.adapterLimit == "cga") config.adapter = platform::AdapterLimit::Cga;
  if (options.adapterLimit == "ega") config.adapter = platform::AdapterLimit::Ega;
  if (options.freeMemory >= 0) config.freeMemory = static_cast<int32_t>(options.freeMemory);
  if (options.freeStringSpace >= 0) {
    config.freeStringSpace = static_cast<int32_t>(options.freeStringSpace);
  }
  config.mouseDriver = !options.noMouse;
  config.shellCommand = options.shell;
  platform::Config = config;
  platform::ResetMachine();
  return true;
}

std::unique_ptr<host::Host> StartHost(const HostOptions& options, const std::string& title,
                                      std::string& error, bool& noDisplay) {
  noDisplay = false;
  std::unique_ptr<host::Host> started;
  // Ctrl+C asks to close, as the window's close button does; a batch run just ends.
  if (!options.batch) host::CloseOnInterrupt();
  if (options.headless || options.batch) {
    host::HeadlessOptions headless;
    if (!options.events.empty()) {
      std::ifstream file(options.events, std::ios::binary);
      if (!file) {
        error = "cannot read the event script " + options.events;
        return nullptr;
      }
      std::ostringstream text;
      text << file.rdbuf();
      headless.eventScript = text.str();
    }
    headless.screenshot = options.screenshot;
    headless.soundLog = options.soundLog;
    headless.endWhenWaiting = !options.batch;
    headless.tabletPort =
        platform::Config.serialPorts[1] == "tablet" && platform::Config.serialPorts[0] != "tablet"
            ? 2
            : 1;
    auto host = std::make_unique<host::HeadlessHost>();
    std::string problem;
    if (!host->Open(headless, problem)) {
      error = options.events + ": " + problem;
      return nullptr;
    }
    started = std::move(host);
  } else if (options.terminal ||
             (TerminalPreferred && !options.window && host::TerminalAvailable())) {
    host::TerminalOptions terminal;
    terminal.soundLog = options.soundLog;
    terminal.screenshot = options.screenshot;
    started = host::OpenTerminalHost(terminal, error);
    if (!started) {
      error = "cannot use the terminal (" + error + ")";
      return nullptr;
    }
  } else {
    host::WindowOptions window;
    window.title = title;
    window.soundLog = options.soundLog;
    window.screenshot = options.screenshot;
    window.scale = options.scale;
    window.fullscreen = options.fullscreen;
    window.smooth = options.smooth;
    window.fullscreenKeys = options.fullscreenKeys;
    window.placeFile = WindowPlaceFile(title);
    window.screenshotFallback = DefaultScreenshotFolder();
    started = host::OpenWindowHost(window, error);
    if (!started) {
      error = "no display to open a window on (" + error +
              "); --headless runs without a window, --terminal runs a text-mode program in "
              "this terminal";
      noDisplay = true;
      return nullptr;
    }
  }
  platform::AttachHost(started.get());
  return started;
}

}  // namespace apps
