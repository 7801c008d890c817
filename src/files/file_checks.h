// The checks every load and save runs before it opens or creates a file: the name, the drive and
// its disk, the directory and the file itself. Each check that fails shows its message (a number
// of the error-message file, with the name, drive or directory on the second line) and gives that
// number as its result; 0 is success.
//
// Directories are written as a drive letter and ":", optionally followed by "\" and a path;
// empty means the current directory of the current drive.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace files {

constexpr int kMostDrives = 26;

struct FileCheckState {
  // The drive and directory current at start-up: "X:", plus "\" and the path when not the root.
  std::string StartDirectory;
  // The drives the file selector offers, "[-A-]" and so on, and how many there are.
  std::array<std::string, kMostDrives> DriveList;
  int16_t DriveCount = 0;
  // 1 around a drive check made only for reading: a write-protected disk is then no error.
  int16_t ReadOnly = 0;
};

extern FileCheckState Checks;
void ResetFileChecks();

// directory "\" name; name alone for an empty directory, no second "\" after one that ends in it.
std::string PathIn(const std::string& directory, const std::string& name);

// A base of 1 to 8 characters, optionally "." and an extension of at most 3, one "." at most.
// A bad name gives 15 (message 15 with the name) and is made empty. Which characters the name
// holds is left to DOS.
void CheckName(std::string& name, int16_t& result);

// Whether the drive of directory exists, holds a disk that can be read (and written, unless
// Checks.ReadOnly is 1) and whether the directory can be searched. Floppy drives A: and B: are
// tested for a disk: 14 beyond the installed floppies, 2 not ready (shown once more after one
// retry, so the user can put a disk in), 32 write-protected, 31 any other failure. 1 when the
// directory cannot be searched. A directory that does not start with a drive letter and ":"
// names the current drive.
void CheckDrive(const std::string& directory, int16_t& result);

// All checks for a file that is to be read: the name, the drive with ReadOnly set, and the file.
// A missing file gives 3 (message 3 with the name), except the configuration file TRACELIN.CFG,
// which gives 1 without a message so that a first start can create it. A directory of that name
// is not a file.
void CheckFileExists(const std::string& directory, const std::string& name, int16_t& result);

// The bytes free on the drive of directory (its first letter), or on the current drive when
// directory is empty; 0 for a drive that does not answer.
void FreeSpace(const std::string& directory, int32_t& bytes);

// Before a file is written to directory: asks for its name (AskSaveName) and checks where it
// goes (CheckSaveTarget). result 0 when the caller may write directory "\" name; 1 when the
// user did not confirm the name or did not let an existing file be replaced; otherwise the
// number of the message shown. extension includes its point (".OBY"); empty adds none.
void PrepareSave(const std::string& directory, std::string& name, const std::string& extension,
                 int32_t bytesNeeded, int16_t& result);

// The name prompt of a save: name comes back in capitals with extension added unless it has
// that one already (a name typed with another extension then holds two points, which the name
// check refuses). result 0, or 1 when the user did not confirm.
void AskSaveName(std::string& name, const std::string& extension, int16_t& result);

// The checks of a save once the name is known: the name, the drive for writing, the question
// before an existing file is replaced (1 when the answer is not the yes word), and the room for
// bytesNeeded (36, message 36 with the drive). The existing file is not touched: it is only
// replaced when the new one has been written in full.
void CheckSaveTarget(const std::string& directory, std::string& name, int32_t bytesNeeded,
                     int16_t& result);

// At start-up: the drive list (floppies from the equipment list, then every further drive DOS
// lets us select) and StartDirectory. The current drive is left as it was.
void BuildDriveList();

// The message for a transfer that the checks let through and DOS still refused: 3 for a file or
// path that is not there, 32 write-protected, 2 not ready, 31 any other disk error.
int16_t DiskFailureMessage(int16_t dosStatus);

// The data directory the drawings are saved in, made with every missing level of its path when
// it is not there. A failure is shown with the directory on the second line: 2 the drive is not
// there or not ready, 32 write-protected, 56 a file holds the name of one of its levels, 57 any
// other refusal. A drive alone ("C:") is always there.
void MakeDataDirectory(const std::string& directory, int16_t& result);

}  // namespace files
