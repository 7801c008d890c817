#include "apps/common/host_settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos/dos_files.h"

namespace apps {

namespace fs = std::filesystem;

namespace {

// One setting the file keeps. Its value goes through the setter of the command-line option, so
// the file and the command line accept the same values.
struct HostSetting {
  const char* section;
  const char* key;      // for a drive letter: the one written; every letter is read
  const char* option;   // the command-line option
  const char* value;    // the default as written; empty stands for the program's own choice
  const char* comment;  // the lines above the key
  bool driveLetter = false;
};

// The order of the rows is the order of the file.
const HostSetting kHostSettings[] = {
    {"window", "scale", "--scale", "0",
     "The window's first size as N times 640 x 480; 0 (the default) chooses the largest\n"
     "that fits the desktop."},
    {"window", "fullscreen", "--fullscreen", "off",
     "Whether the window starts in fullscreen: off (the default) or on. Alt+Enter or F11\n"
     "toggles it; the window otherwise opens as it was left."},
    {"window", "smooth", "--smooth", "off",
     "Smooth scaling of the picture instead of sharp pixels: off (the default) or on."},
    {"window", "fullscreen-keys", "--fullscreen-keys", "on",
     "Whether Alt+Enter and F11 toggle fullscreen: on (the default), or off to give them\n"
     "to the program."},
    {"display", "adapter-limit", "--adapter-limit", "vga",
     "The video adapter the machine has: cga, ega or vga (the default). Modes it cannot\n"
     "show fail as on that card."},
    {"drives", "C", "--drive", "",
     "One key for each drive letter A to Z maps that drive to a host directory:\n"
     "  X = DIR[,ro][,absent][,free=N]\n"
     "ro reports the drive write-protected, absent not ready, free=N at most N bytes free.\n"
     "Drive C: without a directory (the default) is $XDG_DATA_HOME/tracelin/C\n"
     "(~/.local/share/tracelin/C), which every start gives the shipped files.\n"
     "For example: D = /home/me/drawings,ro",
     true},
    {"ports", "lpt1", "--lpt1", "",
     "Printer port LPT1: pdf:PATH or png:PATH (the virtual printer, into a file or a DIR/\n"
     "of one file per job), raw:PATH (the bytes), cups:QUEUE (raw to a print queue),\n"
     "a file, a device, |command, DIR/ (a raw file per job), sim (a simulated printer)\n"
     "or none. Empty (the default): a PDF per job in $XDG_DATA_HOME/tracelin/printer\n"
     "(~/.local/share/tracelin/printer)."},
    {"ports", "lpt2", "--lpt2", "", "Printer port LPT2, as LPT1."},
    {"ports", "lpt3", "--lpt3", "", "Printer port LPT3, as LPT1."},
    {"ports", "com1", "--com1", "",
     "Serial port COM1: a serial device such as /dev/ttyUSB0, or tablet (the emulated\n"
     "tablet of the headless host). Empty (the default): none, or the tablet when\n"
     "there is no window."},
    {"ports", "com2", "--com2", "", "Serial port COM2, as COM1."},
    {"sound", "sound", "--sound", "on",
     "Whether the window plays the tunes: on (the default) or off. A tune takes its\n"
     "time either way."},
    {"sound", "volume", "--volume", "100", "The tunes' loudness, 0 (silent) to 100 (the default)."},
    {"shell", "command", "--shell", "",
     "The command interpreter of the DOS shell. Empty (the default): $SHELL, in the\n"
     "terminal the program was started from."},
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool KnownSection(const std::string& section) {
  for (const HostSetting& setting : kHostSettings) {
    if (section == setting.section) return true;
  }
  return false;
}

const HostSetting* FindSetting(const std::string& section, const std::string& key) {
  for (const HostSetting& setting : kHostSettings) {
    if (section != setting.section) continue;
    if (setting.driveLetter ? key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))
                            : key == setting.key) {
      return &setting;
    }
  }
  return nullptr;
}

// A settings file is a few kilobytes; a larger one is not one, so only its start is read.
constexpr size_t kLargestSettingsFile = size_t{1} << 20;

bool ReadHostFile(const std::string& path, std::string& text) {
  std::error_code ec;
  std::ifstream file(path, std::ios::binary);
  if (!fs::is_regular_file(path, ec) || !file) return false;
  text.resize(kLargestSettingsFile);
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  return !file.bad();
}

fs::path ConfigDirectory() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && *configHome == '/') return fs::path(configHome) / "tracelin";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".config" / "tracelin";
}

}  // namespace

std::string DefaultSettingsFile() { return (ConfigDirectory() / "tracelin.conf").string(); }

std::string DefaultSettingsText() {
  std::string text =
      "# Host settings of tracelin and qpe; tracelin-batch reads the [drives] alone.\n"
      "# The first start wrote this file with every setting at its default; from then on it\n"
      "# is yours and no program writes it again. One setting a line, KEY = VALUE, under its\n"
      "# [SECTION]; a line starting with # or ; is a comment; an empty value stands for the\n"
      "# default. The host options of the command line override these.\n";
  std::string section;
  for (const HostSetting& setting : kHostSettings) {
    text += "\n";
    if (section != setting.section) {
      section = setting.section;
      text += "[" + section + "]\n";
    }
    std::string comment = setting.comment;
    for (size_t start = 0; start <= comment.size();) {
      const size_t end = std::min(comment.find('\n', start), comment.size());
      text += "# " + comment.substr(start, end - start) + "\n";
      start = end + 1;
    }
    text += std::string(setting.key) + " =" + (*setting.value != '\0' ? " " : "") + setting.value +
            "\n";
  }
  return text;
}

void ReadSettings(const std::string& text, const std::string& file, bool drivesOnly,
                  HostOptions& options, std::vector<std::string>& warnings) {
  std::string section;
  bool sectionSeen = false;
  bool sectionKnown = false;
  int number = 0;
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // an editor's byte-order mark
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    const auto warn = [&](const std::string& what) {
      warnings.push_back(file + ":" + std::to_string(number) + ": " + what);
    };
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      sectionSeen = true;
      sectionKnown = false;
      if (line.back() != ']') {
        warn("a section wants [NAME], not '" + line + "'; its settings are ignored");
        continue;
      }
      section = Lower(Trim(line.substr(1, line.size() - 2)));
      sectionKnown = KnownSection(section);
      if (!sectionKnown) warn("unknown section [" + section + "], its settings are ignored");
      continue;
    }
    const size_t equals = line.find('=');
    const std::string key = equals == std::string::npos ? "" : Lower(Trim(line.substr(0, equals)));
    if (key.empty()) {
      warn("not a setting (KEY = VALUE), ignored: '" + line + "'");
      continue;
    }
    if (!sectionSeen) {
      warn("'" + key + "' comes before any [SECTION], ignored");
      continue;
    }
    if (!sectionKnown) continue;
    const HostSetting* setting = FindSetting(section, key);
    if (setting == nullptr) {
      warn("unknown setting '" + key + "' in [" + section + "], ignored");
      continue;
    }
    const std::string value = Trim(line.substr(equals + 1));
    if (value.empty() || (drivesOnly && !setting->driveLetter)) continue;
    const HostOption* option = FindHostOption(setting->option);
    std::string error;
    const bool set = setting->driveLetter
                         ? option->set(options, Upper(key) + "=" + value, "drive", error)
                         : option->set(options, value, key, error);
    if (!set) warn(error + " (the default is used)");
  }
}

bool LoadSettings(const std::string& configFile, bool readOnly, bool drivesOnly,
                  HostOptions& options, std::vector<std::string>& warnings, std::string& error) {
  std::error_code ec;
  std::string text;
  if (!configFile.empty()) {
    if (!ReadHostFile(configFile, text)) {
      error = "cannot read the settings file " + configFile;
      return false;
    }
    ReadSettings(text, configFile, drivesOnly, options, warnings);
    return true;
  }
  const std::string file = DefaultSettingsFile();
  if (!fs::exists(file, ec)) {
    if (readOnly) return true;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (platform::ReplaceHostFile(file, DefaultSettingsText()) != platform::Replacement::Done) {
      warnings.push_back("cannot write the settings file " + file);
    }
    return true;
  }
  if (!ReadHostFile(file, text)) {
    warnings.push_back("cannot read the settings file " + file + "; the defaults are used");
    return true;
  }
  ReadSettings(text, file, drivesOnly, options, warnings);
  return true;
}

}  // namespace apps
