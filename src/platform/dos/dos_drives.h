// The DOS drives of the emulated PC.
//
// Each drive letter is a host directory (Config.drives). DOS keeps a current drive and, for every
// drive, a current directory; both start from Config.startDrive and Config.startDirectory. Every
// file service finds its host file through ResolvePath, which gives DOS paths their meaning:
// an optional drive letter, "\" or "/" between names, "." and "..", relative to the drive's current
// directory.
//
// A path never leaves its drive's directory: ".." stops at the drive's root, and a host entry
// whose real location lies outside the drive's directory (a symbolic link leading out) is refused.
// Names are 8.3 names matched case-insensitively against the host's entries; host entries whose
// names are not 8.3 names cannot be reached. When host entries differ only in letter case, the
// first in byte order is taken (the one in capitals, when there is one). New entries get the name
// in capitals, as DOS writes names.
//
// A directory's names are listed once and kept while the directory stays as it was (its inode,
// size and change times), so a lookup costs the same in a directory of ten entries as in one of
// ten thousand; only the entry looked up is resolved on the host.
//
// Status numbers are DOS error codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_names.h"

namespace platform {

constexpr int kDriveCount = 26;
// DOS keeps at most 64 characters of a current directory, the terminating zero included.
constexpr size_t kLongestDirectory = 63;

constexpr int16_t kDosOk = 0;
constexpr int16_t kDosFileNotFound = 2;
constexpr int16_t kDosPathNotFound = 3;
constexpr int16_t kDosAccessDenied = 5;
constexpr int16_t kDosInvalidDrive = 15;
constexpr int16_t kDosNotSameDevice = 17;
constexpr int16_t kDosNoMoreFiles = 18;
constexpr int16_t kDosWriteProtected = 19;
constexpr int16_t kDosNotReady = 21;
constexpr int16_t kDosWriteFault = 29;
constexpr int16_t kDosReadFault = 30;

// A host entry reachable on a drive under a DOS name.
struct HostEntry {
  std::string dosName;   // in capitals
  std::string hostName;  // its name in its host directory
  std::string hostPath;  // its real location on the host
  bool directory = false;
  int64_t size = 0;
  int64_t modified = 0;  // host modification time, seconds since 1970
};

// The 8.3 names of a host directory in the order of their DOS names: DOS name and host name.
using DirectoryNames = std::vector<std::pair<std::string, std::string>>;

// The search FindFirst started: its leading entries ("." and ".."), then the matching names of
// the directory as they stood at its start, each examined when FindNext comes to it.
struct DirectorySearch {
  std::vector<HostEntry> leading;
  size_t nextLeading = 0;
  std::shared_ptr<const DirectoryNames> names;
  size_t nextName = 0;
  NameFields pattern{};
  std::string root;  // the drive's real host directory
  std::string hostDirectory;
};

struct DosState {
  int currentDrive = 2;  // 0 = A:
  // Each drive's current directory without drive and leading "\" ("" for the root), in capitals.
  std::array<std::string, kDriveCount> currentDirectory;
  DirectorySearch search;
  unsigned temporaryFiles = 0;  // files written beside others so far, for their unique names
};

extern DosState Dos;

// Current drive and directories from Config; no search in progress. A start directory that does
// not lead to a directory of the drive leaves the drive at its root.
void ResetDrives();

// Whether a drive letter (0 = A:) is mapped onto a host directory.
bool DriveMapped(int drive);

// 0 when the drive can be used: 15 when it is not mapped, 21 when it is marked absent or its
// host directory is missing.
int16_t DriveStatus(int drive);

// A DOS path resolved onto the host.
struct ResolvedPath {
  int drive = 0;              // 0 = A:
  std::string directory;      // DOS directory holding the entry, without drive and leading "\"
  std::string name;           // the entry's name in capitals; empty when the path is a directory
                              // by itself (a drive, its root, ".", "..")
  std::string hostDirectory;  // real host location of directory
  std::string hostPath;       // real location of the entry, or where a new entry goes
  std::string hostEntry;      // the entry itself in hostDirectory (a link, not where it leads)
  bool exists = false;
  bool directoryEntry = false;  // the entry is a directory
};

// Resolves path. The last name need not exist (exists says whether it does); every directory
// before it must. Status 0; 15 invalid drive; 21 drive not ready; 3 a directory on the way is
// missing or a name is not an 8.3 name; 5 a link leading out of the drive.
int16_t ResolvePath(const std::string& path, ResolvedPath& resolved);

// The full DOS path of a resolved entry, without drive and leading "\".
std::string DosPathOf(const ResolvedPath& resolved);

// The names of a host directory, from the kept listing while the directory is unchanged. Never
// null; empty when the directory cannot be read.
std::shared_ptr<const DirectoryNames> ListDirectory(const std::string& hostDirectory);

// Forgets every kept listing; the file services call it after they change a directory.
void ForgetListings();

// The real host directory of a mapped drive; empty when it is not mapped or missing.
std::string DriveHostRoot(int drive);

// Examines one named entry of a host directory below a drive's real root: 0 with entry filled
// when it is a file or directory within the drive, otherwise 5 (leads out of the drive, dangling,
// or gone).
int16_t ExamineEntry(const std::string& root, const std::string& hostDirectory,
                     const std::string& dosName, const std::string& hostName, HostEntry& entry);

}  // namespace platform
