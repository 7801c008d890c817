#include "apps/common/host_options.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "apps/common/shipped_files.h"
#include "platform/dos/dos_files.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host_signals.h"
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

bool ParseDrive(const std::string& spec, const std::string& name, platform::MachineConfig& config,
                std::string& error) {
  if (spec.size() < 3 || spec[1] != '=' || DriveIndex(spec[0]) < 0) {
    error = name + " wants X=DIR, not '" + spec + "'";
    return false;
  }
  platform::DriveMapping mapping;
  std::string rest = spec.substr(2);
  // Flags follow the directory after commas.
  std::vector<std::string> parts;
  std::stringstream stream(rest);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  if (parts.empty() || parts[0].empty()) {
    error = name + " " + spec + ": no directory";
    return false;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    // Blanks after a comma read better in the settings file.
    std::string flag = Lower(parts[i]);
    flag.erase(0, flag.find_first_not_of(' '));
    long limit = 0;
    if (flag == "ro") {
      mapping.readOnly = true;
    } else if (flag == "absent") {
      mapping.absent = true;
    } else if (flag.rfind("free=", 0) == 0 && ParseNumber(flag.substr(5), limit)) {
      mapping.freeLimit = limit;
    } else {
      error = name + " " + spec + ": unknown flag '" + parts[i] + "'";
      return false;
    }
  }
  std::error_code ec;
  mapping.hostDirectory = fs::absolute(parts[0], ec).lexically_normal().string();
  // A missing directory of a floppy drive is a drive without a disk; any other is a mistake.
  const int letter = DriveIndex(spec[0]);
  if (letter >= 2 && !mapping.absent && !fs::exists(mapping.hostDirectory, ec)) {
    error = "the directory " + mapping.hostDirectory + " of drive " +
            std::string(1, static_cast<char>('A' + letter)) + ": does not exist";
    return false;
  }
  config.drives[static_cast<size_t>(letter)] = mapping;
  return true;
}

// The setters of the options, one for each kind of value.
bool ParseSwitch(const std::string& value, bool& on) {
  const std::string word = Lower(value);
  on = word == "on" || word == "yes" || word == "true" || word == "1";
  return on || word == "off" || word == "no" || word == "false" || word == "0";
}

template <std::string HostOptions::*field>
bool SetText(HostOptions& options, const std::string& value, const std::string&, std::string&) {
  options.*field = value;
  return true;
}

template <bool HostOptions::*field>
bool SetSwitch(HostOptions& options, const std::string& value, const std::string& name,
               std::string& error) {
  bool on = false;
  if (!ParseSwitch(value, on)) {
    error = name + " wants on or off, not '" + value + "'";
    return false;
  }
  options.*field = on;
  return true;
}

// The flag that turns a switch off ("--no-..."), set as on.
template <bool HostOptions::*field>
bool ClearSwitch(HostOptions& options, const std::string& value, const std::string& name,
                 std::string& error) {
  if (!SetSwitch<field>(options, value, name, error)) return false;
  options.*field = !(options.*field);
  return true;
}

constexpr long kLargestNumber = 100000000;

// A number up to limit into an int or long field.
template <auto field, long limit = kLargestNumber>
bool SetNumber(HostOptions& options, const std::string& value, const std::string& name,
               std::string& error) {
  long number = 0;
  if (!ParseNumber(value, number) || number > limit) {
    const std::string range =
        limit < kLargestNumber ? " from 0 to " + std::to_string(limit) : std::string();
    error = name + " wants a number" + range + ", not '" + value + "'";
    return false;
  }
  options.*field = static_cast<std::remove_reference_t<decltype(options.*field)>>(number);
  return true;
}

template <size_t port>
bool SetPrinter(HostOptions& options, const std::string& value, const std::string&, std::string&) {
  options.printers[port] = value;
  return true;
}

template <size_t port>
bool SetSerialPort(HostOptions& options, const std::string& value, const std::string&,
                   std::string&) {
  options.serialPorts[port] = value;
  return true;
}

bool SetDrive(HostOptions& options, const std::string& value, const std::string& name,
              std::string& error) {
  platform::MachineConfig config;
  if (!ParseDrive(value, name, config, error)) return false;
  options.drives.push_back(value);
  return true;
}

bool SetAdapterLimit(HostOptions& options, const std::string& value, const std::string& name,
                     std::string& error) {
  const std::string limit = Lower(value);
  if (limit != "cga" && limit != "ega" && limit != "vga") {
    error = name + " wants cga, ega or vga, not '" + value + "'";
    return false;
  }
  options.adapterLimit = limit;
  return true;
}

const HostOption kHostOptions[] = {
    {"--headless", false, SetSwitch<&HostOptions::headless>},
    {"--terminal", false, SetSwitch<&HostOptions::terminal>},
    {"--window", false, SetSwitch<&HostOptions::window>},
    {"--events", true, SetText<&HostOptions::events>},
    {"--screenshot", true, SetText<&HostOptions::screenshot>},
    {"--sound-log", true, SetText<&HostOptions::soundLog>},
    {"--drive", true, SetDrive},
    {"--cwd", true, SetText<&HostOptions::cwd>},
    {"--install-files", false, SetSwitch<&HostOptions::installFiles>},
    {"--lpt1", true, SetPrinter<0>},
    {"--lpt2", true, SetPrinter<1>},
    {"--lpt3", true, SetPrinter<2>},
    {"--com1", true, SetSerialPort<0>},
    {"--com2", true, SetSerialPort<1>},
    {"--adapter-limit", true, SetAdapterLimit},
    {"--free-memory", true, SetNumber<&HostOptions::freeMemory>},
    {"--free-string-space", true, SetNumber<&HostOptions::freeStringSpace>},
    {"--no-mouse", false, SetSwitch<&HostOptions::noMouse>},
    {"--fullscreen", false, SetSwitch<&HostOptions::fullscreen>},
    {"--smooth", false, SetSwitch<&HostOptions::smooth>},
    {"--fullscreen-keys", true, SetSwitch<&HostOptions::fullscreenKeys>},
    {"--no-fullscreen-keys", false, ClearSwitch<&HostOptions::fullscreenKeys>},
    {"--shell", true, SetText<&HostOptions::shell>},
    {"--scale", true, SetNumber<&HostOptions::scale>},
    {"--sound", true, SetSwitch<&HostOptions::sound>},
    {"--volume", true, SetNumber<&HostOptions::volume, 100>},
    {"--config", true, SetText<&HostOptions::config>},
    {"--help", false, SetSwitch<&HostOptions::help>},
    {"--version", false, SetSwitch<&HostOptions::version>},
};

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
                          (--fullscreen-keys on|off says the same in the settings' words)
  --sound on|off          whether the window plays the tunes (default on)
  --volume N              their loudness, 0 to 100 (default 100)
  --config FILE           read the settings from FILE instead of
                          $XDG_CONFIG_HOME/tracelin/tracelin.conf (~/.config/tracelin/...),
                          which the first start writes with every setting at its default;
                          the options given here override the settings
  --help                  this text
  --version               the program's name and version
)";
}

const HostOption* FindHostOption(const std::string& name) {
  for (const HostOption& option : kHostOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

int ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") return i + 1;
    if (arg.rfind("--", 0) != 0) return i;
    const HostOption* option = FindHostOption(arg);
    if (option == nullptr) {
      error = "unknown host option " + arg;
      return -1;
    }
    std::string value = "on";
    if (option->takesValue) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return -1;
      }
      value = argv[++i];
    }
    if (!option->set(options, value, arg, error)) return -1;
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

host::WindowOpener OpenWindow = nullptr;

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
    if (!ParseDrive(spec, "--drive", config, error)) return false;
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
      // Its text is kept while it runs: one far larger than any session is refused, not read
      // whole (a pipe or a device is read only that far).
      constexpr std::streamsize kLargestEventScript = std::streamsize{64} << 20;
      std::ifstream file(options.events, std::ios::binary);
      if (!file) {
        error = "cannot read the event script " + options.events;
        return nullptr;
      }
      std::error_code ec;
      if (fs::is_regular_file(options.events, ec) &&
          fs::file_size(options.events, ec) > static_cast<uintmax_t>(kLargestEventScript)) {
        error = "the event script " + options.events + " is larger than 64 MB";
        return nullptr;
      }
      std::string text;
      char piece[65536];
      while (file.read(piece, sizeof piece) || file.gcount() > 0) {
        text.append(piece, static_cast<size_t>(file.gcount()));
        if (static_cast<std::streamsize>(text.size()) > kLargestEventScript) {
          error = "the event script " + options.events + " is larger than 64 MB";
          return nullptr;
        }
      }
      headless.eventScript = std::move(text);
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
    terminal.sound = options.sound;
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
    window.sound = options.sound;
    window.volume = options.volume;
    window.fullscreen = options.fullscreen;
    window.smooth = options.smooth;
    window.fullscreenKeys = options.fullscreenKeys;
    window.placeFile = WindowPlaceFile(title);
    window.screenshotFallback = DefaultScreenshotFolder();
    if (OpenWindow != nullptr) {
      started = OpenWindow(window, error);
    } else {
      error = "this program opens no window";
    }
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
