#include "platform/dos/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <string_view>

#include "platform/dos/dos_drives.h"
#include "platform/machine.h"

namespace platform {

namespace {

// An existing file: 2 when there is none, 5 when the path is a directory.
int16_t ResolveFile(const std::string& path, ResolvedPath& file) {
  if (const int16_t status = ResolvePath(path, file); status != kDosOk) return status;
  if (file.directoryEntry) return kDosAccessDenied;
  return file.exists ? kDosOk : kDosFileNotFound;
}

// A file that may be made or changed: not a directory, on a drive that may be written.
int16_t ResolveForWriting(const std::string& path, ResolvedPath& file) {
  if (const int16_t status = ResolvePath(path, file); status != kDosOk) return status;
  if (Config.drives[file.drive].readOnly) return kDosWriteProtected;
  return file.directoryEntry ? kDosAccessDenied : kDosOk;
}

bool WriteAll(int descriptor, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

int16_t ReadBytes(const std::string& path, std::string& bytes, size_t limit) {
  ResolvedPath file;
  if (const int16_t status = ResolveFile(path, file); status != kDosOk) return status;
  const int descriptor = ::open(file.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno == EACCES ? kDosAccessDenied : kDosReadFault;
  std::string contents;
  char buffer[65536];
  while (contents.size() < limit) {
    const ssize_t got =
        ::read(descriptor, buffer, std::min(sizeof buffer, limit - contents.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(descriptor);
      return kDosReadFault;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<size_t>(got));
  }
  ::close(descriptor);
  bytes = std::move(contents);
  return kDosOk;
}

std::string HostParent(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

// Writes the new contents beside the old file and renames them over it once they are on the disk.
int16_t ReplaceFile(const std::string& path, const char* data, size_t size) {
  ResolvedPath file;
  if (const int16_t status = ResolveForWriting(path, file); status != kDosOk) return status;
  const Replacement done = ReplaceHostFile(file.hostPath, std::string_view(data, size));
  if (done == Replacement::Done) return kDosOk;
  return done == Replacement::NotWritten ? kDosWriteFault : kDosAccessDenied;
}

// The process id in a name of our temporaries, ".tlw-PID-N" exactly; 0 for any other name.
long TemporaryOwner(const char* name) {
  const std::string_view prefix(kTemporaryPrefix);
  if (std::string_view(name).substr(0, prefix.size()) != prefix) return 0;
  const char* at = name + prefix.size();
  char* end = nullptr;
  const long owner = std::strtol(at, &end, 10);
  if (end == at || *end != '-' || owner <= 0 || !std::isdigit(static_cast<unsigned char>(*at))) {
    return 0;
  }
  at = end + 1;
  if (!std::isdigit(static_cast<unsigned char>(*at))) return 0;
  while (std::isdigit(static_cast<unsigned char>(*at))) ++at;
  return *at == '\0' ? owner : 0;
}

// Whether the process that made a temporary is gone, so that the file is a leftover.
bool OwnerIsGone(long owner) {
  if (owner == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
}

void RemoveStaleIn(const std::string& directory, int depth, int& budget) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (--budget < 0) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The name first, so that only our temporaries and (when going deeper) the directories
    // cost a look at the entry itself.
    const long owner = TemporaryOwner(name.c_str());
    const bool maybeDirectory =
        depth > 0 && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN);
    if (owner == 0 && !maybeDirectory) continue;
    const std::string path = directory + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;
    if (S_ISREG(info.st_mode) && owner != 0 && OwnerIsGone(owner)) {
      ::unlink(path.c_str());
    } else if (S_ISDIR(info.st_mode) && maybeDirectory) {
      RemoveStaleIn(path, depth - 1, budget);
    }
  }
  ::closedir(listing);
}

}  // namespace

void RemoveStaleTemporaries(const std::string& directory, int depth) {
  int budget = 20000;  // entries looked at, so that a huge tree costs no long start
  RemoveStaleIn(directory, depth, budget);
}

void RemoveStaleTemporariesBeside(const std::string& hostPath) {
  // Once a run for each directory written into: what a killed run left there goes, and later
  // saves cost nothing for it.
  static std::set<std::string> swept;
  const std::string directory = HostParent(hostPath);
  if (swept.insert(directory).second) RemoveStaleTemporaries(directory, 0);
}

Replacement ReplaceHostFile(
    const std::string& hostPath,
    const std::function<bool(int descriptor, const std::string& temporary)>& fill) {
  const std::string directory = HostParent(hostPath);
  RemoveStaleTemporariesBeside(hostPath);
  struct stat old {};
  const bool hadFile = ::stat(hostPath.c_str(), &old) == 0;

  // The temporary name starts with a point, so it is no DOS name and never shows in a listing.
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporary = directory + "/" + kTemporaryPrefix + std::to_string(::getpid()) + "-" +
                std::to_string(++Dos.temporaryFiles);
    // Made anew, never through a name planted before: a link there is refused, not followed.
    descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) return Replacement::NotCreated;
  }
  if (descriptor < 0) return Replacement::NotCreated;
  if (hadFile) ::fchmod(descriptor, old.st_mode & 07777);
  const bool written = fill(descriptor, temporary) && ::fsync(descriptor) == 0;
  if (::close(descriptor) != 0 || !written) {
    ::unlink(temporary.c_str());
    return Replacement::NotWritten;
  }
  const bool renamed = ::rename(temporary.c_str(), hostPath.c_str()) == 0;
  // Our own changes never wait for the directory's times to show them.
  ForgetListings();
  if (!renamed) {
    ::unlink(temporary.c_str());
    return Replacement::NotRenamed;
  }
  // The rename itself must reach the disk too.
  if (const int handle = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      handle >= 0) {
    ::fsync(handle);
    ::close(handle);
  }
  return Replacement::Done;
}

Replacement ReplaceHostFile(const std::string& hostPath, std::string_view bytes) {
  return ReplaceHostFile(hostPath, [bytes](int descriptor, const std::string&) {
    return WriteAll(descriptor, bytes.data(), bytes.size());
  });
}

int16_t ReadWholeFile(const std::string& path, std::string& bytes, size_t limit) {
  return ReadBytes(path, bytes, limit);
}

int16_t ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
  std::string contents;
  const int16_t status = ReadBytes(path, contents, limit);
  if (status == kDosOk) bytes.assign(contents.begin(), contents.end());
  return status;
}

int16_t WriteWholeFile(const std::string& path, const std::string& bytes) {
  return ReplaceFile(path, bytes.data(), bytes.size());
}

int16_t WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return ReplaceFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool AppendHostLine(const std::string& hostPath, const std::string& line) {
  const int descriptor =
      ::open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  const std::string text = line + "\n";
  const bool written = WriteAll(descriptor, text.data(), text.size());
  return ::close(descriptor) == 0 && written;
}

int16_t AppendToFile(const std::string& path, const std::string& bytes) {
  ResolvedPath file;
  if (const int16_t status = ResolveForWriting(path, file); status != kDosOk) return status;
  const int descriptor =
      ::open(file.hostPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (!file.exists) ForgetListings();
  if (descriptor < 0) return kDosAccessDenied;
  const bool written = WriteAll(descriptor, bytes.data(), bytes.size());
  return ::close(descriptor) == 0 && written ? kDosOk : kDosWriteFault;
}

int16_t DeleteFile(const std::string& path) {
  ResolvedPath file;
  if (const int16_t status = ResolveFile(path, file); status != kDosOk) return status;
  if (Config.drives[file.drive].readOnly) return kDosWriteProtected;
  const bool removed = ::unlink(file.hostEntry.c_str()) == 0;
  ForgetListings();
  return removed ? kDosOk : kDosAccessDenied;
}

int16_t RenameFile(const std::string& from, const std::string& to) {
  ResolvedPath source, target;
  if (const int16_t status = ResolvePath(from, source); status != kDosOk) return status;
  if (!source.exists) return kDosFileNotFound;
  if (source.name.empty()) return kDosAccessDenied;
  if (const int16_t status = ResolvePath(to, target); status != kDosOk) return status;
  if (target.drive != source.drive) return kDosNotSameDevice;
  if (target.exists || target.name.empty()) return kDosAccessDenied;
  if (Config.drives[source.drive].readOnly) return kDosWriteProtected;
  const bool renamed = ::rename(source.hostEntry.c_str(), target.hostEntry.c_str()) == 0;
  ForgetListings();
  return renamed ? kDosOk : kDosAccessDenied;
}

bool FileExists(const std::string& path) {
  ResolvedPath file;
  return ResolveFile(path, file) == kDosOk;
}

int16_t FileSize(const std::string& path, int64_t& size) {
  ResolvedPath file;
  if (const int16_t status = ResolveFile(path, file); status != kDosOk) return status;
  struct stat info {};
  if (::stat(file.hostPath.c_str(), &info) != 0) return kDosReadFault;
  size = static_cast<int64_t>(info.st_size);
  return kDosOk;
}

}  // namespace platform
