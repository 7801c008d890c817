#include "platform/dos/dos_drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/dos/dos_names.h"
#include "platform/machine.h"

namespace platform {

DosState Dos;

namespace {

bool IsSeparator(char character) { return character == '\\' || character == '/'; }

std::string JoinHost(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

bool RealPath(const std::string& path, std::string& real) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) == nullptr) return false;
  real = buffer;
  return true;
}

bool Inside(const std::string& root, const std::string& real) {
  if (root == "/") return true;
  return real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                          real[root.size()] == '/');
}

// The real host directory of each drive as last found, and the directory it was: while the
// drive's directory is still that one, its real path is not worked out again.
struct KeptRoot {
  std::string hostDirectory, real;
  dev_t device = 0;
  ino_t inode = 0;
};
std::array<KeptRoot, kDriveCount> KeptRoots;

// The real host directory of a drive; empty when it is missing.
std::string DriveRoot(int drive) {
  const std::string& hostDirectory = Config.drives[drive].hostDirectory;
  KeptRoot& kept = KeptRoots[static_cast<size_t>(drive)];
  struct stat info {};
  if (::stat(hostDirectory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  if (!kept.real.empty() && kept.hostDirectory == hostDirectory && kept.device == info.st_dev &&
      kept.inode == info.st_ino) {
    return kept.real;
  }
  std::string real;
  if (!RealPath(hostDirectory, real) || ::stat(real.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    return {};
  }
  kept = KeptRoot{hostDirectory, real, info.st_dev, info.st_ino};
  return real;
}

// A kept listing and the state of its directory when it was taken.
struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  // Taken long enough after the directory's last change that a later change shows in its
  // times; until then every lookup lists the directory again.
  bool settled = false;
  std::shared_ptr<const DirectoryNames> names;
};

// Far more directories than a program works in at once; past that the listings start afresh.
constexpr size_t kMostListings = 64;
std::map<std::string, Listing> Listings;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Whether a change made after `now` would surely give the directory other times. A file system
// keeps times in clock ticks of a few milliseconds, or in whole seconds (two on FAT) when both
// times have no fraction; a time that near now, or ahead of it, could come again.
bool SettledAt(const struct stat& info, const timespec& now) {
  const bool whole = info.st_mtim.tv_nsec == 0 && info.st_ctim.tv_nsec == 0;
  const int64_t grain = whole ? int64_t{2500000000} : int64_t{50000000};
  const int64_t latest = std::max(Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim));
  return Nanoseconds(now) - latest > grain;
}

std::shared_ptr<const DirectoryNames> ReadNames(const std::string& hostDirectory) {
  std::map<std::string, std::string> names;
  if (DIR* directory = ::opendir(hostDirectory.c_str()); directory != nullptr) {
    while (const dirent* item = ::readdir(directory)) {
      const std::string hostName = item->d_name;
      if (!IsValidDosName(hostName)) continue;
      auto [place, added] = names.emplace(UpperDosName(hostName), hostName);
      if (!added && hostName < place->second) place->second = hostName;
    }
    ::closedir(directory);
  }
  return std::make_shared<const DirectoryNames>(names.begin(), names.end());
}

// Lists a directory again, whatever is kept.
std::shared_ptr<const DirectoryNames> Relist(const std::string& hostDirectory) {
  Listings.erase(hostDirectory);
  return ListDirectory(hostDirectory);
}

const std::string* FindName(const DirectoryNames& names, const std::string& dosName) {
  const auto place = std::lower_bound(names.begin(), names.end(), dosName,
                                      [](const std::pair<std::string, std::string>& item,
                                         const std::string& name) { return item.first < name; });
  return place != names.end() && place->first == dosName ? &place->second : nullptr;
}

bool HostEntryPresent(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Where a host entry really is and what it is. 5 for an entry that leads out of the drive, a
// dangling link, or anything that is neither a file nor a directory. The directory is a real
// path inside the drive, so only a link needs its real path worked out.
// `seen` is the entry's lstat when the caller has it.
int16_t Examine(const std::string& root, const std::string& hostDirectory,
                const std::string& dosName, const std::string& hostName, HostEntry& entry,
                const struct stat* seen = nullptr) {
  const std::string path = JoinHost(hostDirectory, hostName);
  std::string real = path;
  struct stat info {};
  if (seen != nullptr) {
    info = *seen;
  } else if (::lstat(path.c_str(), &info) != 0) {
    return kDosAccessDenied;
  }
  if (S_ISLNK(info.st_mode) &&
      (!RealPath(path, real) || !Inside(root, real) || ::stat(real.c_str(), &info) != 0)) {
    return kDosAccessDenied;
  }
  if (!(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode))) return kDosAccessDenied;
  entry.dosName = dosName;
  entry.hostName = hostName;
  entry.hostPath = real;
  entry.directory = S_ISDIR(info.st_mode);
  entry.size = entry.directory ? 0 : static_cast<int64_t>(info.st_size);
  entry.modified = static_cast<int64_t>(info.st_mtime);
  return kDosOk;
}

// Looks a DOS name up in a host directory: 0 found, 2 missing, 5 refused. The kept listing is
// checked against the host where it could be behind: a name it lacks that the host has in
// capitals or small letters, or a name it has that the host no longer has, lists again.
int16_t Lookup(const std::string& root, const std::string& hostDirectory,
               const std::string& dosName, HostEntry& entry) {
  std::shared_ptr<const DirectoryNames> names = ListDirectory(hostDirectory);
  const std::string* hostName = FindName(*names, dosName);
  if (hostName == nullptr) {
    const std::string lower = [&] {
      std::string text = dosName;
      for (char& character : text) {
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character + 32);
      }
      return text;
    }();
    if (!HostEntryPresent(JoinHost(hostDirectory, dosName)) &&
        !HostEntryPresent(JoinHost(hostDirectory, lower))) {
      return kDosFileNotFound;
    }
    names = Relist(hostDirectory);
    hostName = FindName(*names, dosName);
    if (hostName == nullptr) return kDosFileNotFound;
  } else {
    struct stat info {};
    if (::lstat(JoinHost(hostDirectory, *hostName).c_str(), &info) == 0) {
      return Examine(root, hostDirectory, dosName, *hostName, entry, &info);
    }
    names = Relist(hostDirectory);
    hostName = FindName(*names, dosName);
    if (hostName == nullptr) return kDosFileNotFound;
  }
  return Examine(root, hostDirectory, dosName, *hostName, entry);
}

std::vector<std::string> SplitParts(const std::string& path, size_t from) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = from; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += path[i];
    }
  }
  return parts;
}

// A walk down a drive's directories: DOS names and real host locations below the root.
struct Walk {
  std::string root;
  std::vector<std::string> dosNames;
  std::vector<std::string> hostDirectories;

  const std::string& Here() const {
    return hostDirectories.empty() ? root : hostDirectories.back();
  }

  // Goes into a directory: ".", ".." (which stops at the root) or a name.
  int16_t Enter(const std::string& part) {
    if (part == ".") return kDosOk;
    if (part == "..") {
      if (!dosNames.empty()) {
        dosNames.pop_back();
        hostDirectories.pop_back();
      }
      return kDosOk;
    }
    if (!IsValidDosName(part)) return kDosPathNotFound;
    HostEntry entry;
    const int16_t status = Lookup(root, Here(), UpperDosName(part), entry);
    if (status == kDosAccessDenied) return status;
    if (status != kDosOk || !entry.directory) return kDosPathNotFound;
    dosNames.push_back(entry.dosName);
    hostDirectories.push_back(entry.hostPath);
    return kDosOk;
  }

  std::string DosDirectory() const {
    std::string text;
    for (const std::string& name : dosNames) text += (text.empty() ? "" : "\\") + name;
    return text;
  }
};

}  // namespace

bool DriveMapped(int drive) {
  return drive >= 0 && drive < kDriveCount && !Config.drives[drive].hostDirectory.empty();
}

int16_t DriveStatus(int drive) {
  if (!DriveMapped(drive)) return kDosInvalidDrive;
  if (Config.drives[drive].absent || DriveRoot(drive).empty()) return kDosNotReady;
  return kDosOk;
}

int16_t ResolvePath(const std::string& path, ResolvedPath& resolved) {
  int drive = Dos.currentDrive;
  size_t from = 0;
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = UpperDosName(path.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z') return kDosInvalidDrive;
    drive = letter - 'A';
    from = 2;
  }
  if (!DriveMapped(drive)) return kDosInvalidDrive;
  Walk walk;
  // DriveStatus, with the root it finds kept for the walk.
  if (!Config.drives[drive].absent) walk.root = DriveRoot(drive);
  if (walk.root.empty()) return kDosNotReady;
  if (from >= path.size() || !IsSeparator(path[from])) {
    for (const std::string& part : SplitParts(Dos.currentDirectory[drive], 0)) {
      if (const int16_t status = walk.Enter(part); status != kDosOk) return status;
    }
  }
  std::vector<std::string> parts = SplitParts(path, from);
  std::string last;
  if (!parts.empty() && parts.back() != "." && parts.back() != "..") {
    last = parts.back();
    parts.pop_back();
  }
  for (const std::string& part : parts) {
    if (const int16_t status = walk.Enter(part); status != kDosOk) return status;
  }

  ResolvedPath result;
  result.drive = drive;
  result.directory = walk.DosDirectory();
  result.hostDirectory = walk.Here();
  if (last.empty()) {
    result.hostPath = result.hostDirectory;
    result.hostEntry = result.hostDirectory;
    result.exists = true;
    result.directoryEntry = true;
  } else {
    if (!IsValidDosName(last)) return kDosPathNotFound;
    result.name = UpperDosName(last);
    HostEntry entry;
    const int16_t status = Lookup(walk.root, result.hostDirectory, result.name, entry);
    if (status == kDosAccessDenied) return status;
    result.exists = status == kDosOk;
    result.directoryEntry = result.exists && entry.directory;
    result.hostEntry = JoinHost(result.hostDirectory, result.exists ? entry.hostName : result.name);
    result.hostPath = result.exists ? entry.hostPath : result.hostEntry;
  }
  resolved = result;
  return kDosOk;
}

std::string DosPathOf(const ResolvedPath& resolved) {
  if (resolved.directory.empty()) return resolved.name;
  if (resolved.name.empty()) return resolved.directory;
  return resolved.directory + "\\" + resolved.name;
}

std::shared_ptr<const DirectoryNames> ListDirectory(const std::string& hostDirectory) {
  struct stat info {};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (::stat(hostDirectory.c_str(), &info) != 0) {
    Listings.erase(hostDirectory);
    return std::make_shared<const DirectoryNames>();
  }
  const auto kept = Listings.find(hostDirectory);
  if (kept != Listings.end()) {
    const Listing& listing = kept->second;
    if (listing.settled && listing.device == info.st_dev && listing.inode == info.st_ino &&
        listing.size == info.st_size && SameTime(listing.modified, info.st_mtim) &&
        SameTime(listing.changed, info.st_ctim)) {
      return listing.names;
    }
  }
  if (kept == Listings.end() && Listings.size() >= kMostListings) Listings.clear();
  // The times are taken before the names, so a change while listing shows as a change later.
  Listing& listing = Listings[hostDirectory];
  listing.device = info.st_dev;
  listing.inode = info.st_ino;
  listing.size = info.st_size;
  listing.modified = info.st_mtim;
  listing.changed = info.st_ctim;
  listing.settled = SettledAt(info, now);
  listing.names = ReadNames(hostDirectory);
  return listing.names;
}

void ForgetListings() { Listings.clear(); }

std::string DriveHostRoot(int drive) {
  return DriveMapped(drive) ? DriveRoot(drive) : std::string();
}

int16_t ExamineEntry(const std::string& root, const std::string& hostDirectory,
                     const std::string& dosName, const std::string& hostName, HostEntry& entry) {
  if (root.empty()) return kDosAccessDenied;
  return Examine(root, hostDirectory, dosName, hostName, entry);
}

void ResetDrives() {
  Dos = DosState{};
  ForgetListings();
  KeptRoots = {};
  Dos.currentDrive =
      Config.startDrive >= 0 && Config.startDrive < kDriveCount ? Config.startDrive : 2;
  if (Config.startDirectory.empty()) return;
  ResolvedPath start;
  const std::string path =
      std::string(1, static_cast<char>('A' + Dos.currentDrive)) + ":\\" + Config.startDirectory;
  if (ResolvePath(path, start) == kDosOk && start.exists && start.directoryEntry &&
      DosPathOf(start).size() <= kLongestDirectory) {
    Dos.currentDirectory[Dos.currentDrive] = DosPathOf(start);
  }
}

}  // namespace platform
