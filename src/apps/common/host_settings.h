// The host settings file: the host options worth keeping between starts (window, adapter,
// drives, ports, sound, shell) as an INI-style text the user edits. Built-in defaults, then the
// file, then the command line: each overrides the one before.
#pragma once

#include <string>
#include <vector>

#include "apps/common/host_options.h"

namespace apps {

// $XDG_CONFIG_HOME/tracelin/tracelin.conf, or ~/.config/tracelin/tracelin.conf.
std::string DefaultSettingsFile();

// The file as the first start writes it: every setting at its default, each with a comment
// saying what it does.
std::string DefaultSettingsText();

// Sets options from the text of a settings file named file. A line that is no setting, an
// unknown section or key, or a value the option refuses adds a warning "FILE:LINE: TEXT" and is
// otherwise ignored, so that option keeps what it had. drivesOnly reads the [drives] section
// alone and passes over the rest.
void ReadSettings(const std::string& text, const std::string& file, bool drivesOnly,
                  HostOptions& options, std::vector<std::string>& warnings);

// The settings of a start: the file configFile when given (false with error when it cannot be
// read), otherwise the default file, which is written with the defaults when there is none yet
// unless readOnly. Problems that do not stop the start go into warnings.
bool LoadSettings(const std::string& configFile, bool readOnly, bool drivesOnly,
                  HostOptions& options, std::vector<std::string>& warnings, std::string& error);

}  // namespace apps
