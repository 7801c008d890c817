// The shipped files on drive C: each start copies the installation's files that the drive does
// not have yet, and puts a newer shipped version over one that is still as it was shipped. A file
// the user changed is never overwritten.
#pragma once

#include <string>

namespace apps {

// The name of the record in the drive's directory of what was shipped into it: a file DOS
// cannot name, so the programs never list it.
constexpr const char* kShippedRecordName = ".tracelin-shipped";

// Brings the shipped files of the installation directory source into the host directory drive.
void InstallShippedFiles(const std::string& source, const std::string& drive);

}  // namespace apps
