// Host files replaced whole: written beside under a temporary name and renamed over, so that a
// failed write leaves the old file.
#pragma once

#include <string>
#include <string_view>

namespace apps {

// A temporary name beside path that no other running process uses.
std::string TemporaryBeside(const std::string& path);

// Renames temporary over path, and removes it when that fails. True when path has the new file.
bool RenameOver(const std::string& temporary, const std::string& path);

// Writes bytes into temporary and renames it over path; a failed write removes temporary.
bool WriteReplacing(const std::string& path, std::string_view bytes, const std::string& temporary);

}  // namespace apps
