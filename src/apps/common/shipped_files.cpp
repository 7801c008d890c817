#include "apps/common/shipped_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dos/dos_files.h"

namespace apps {

namespace fs = std::filesystem;

namespace {

// Relative path -> digest of the file as it was shipped into the drive.
using ShippedRecord = std::map<std::string, uint64_t>;

// The file whole, read at once into a string of its size.
bool ReadBytes(const fs::path& path, std::string& bytes) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat info {};
  bool read = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
  if (read) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (read && done < bytes.size()) {
      const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      read = got > 0;
      if (read) done += static_cast<size_t>(got);
    }
  }
  ::close(descriptor);
  return read;
}

// 64-bit FNV-1a: enough to tell a changed file from the shipped one.
uint64_t Digest(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

ShippedRecord ReadRecord(const fs::path& path) {
  ShippedRecord record;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0) continue;
    try {
      record[line.substr(blank + 1)] = std::stoull(line.substr(0, blank), nullptr, 16);
    } catch (const std::exception&) {
      // A damaged line only forgets that file's shipped state.
    }
  }
  return record;
}

bool ReplaceFile(const fs::path& path, const std::string& bytes) {
  return platform::ReplaceHostFile(path.string(), bytes) == platform::Replacement::Done;
}

void WriteRecord(const fs::path& path, const ShippedRecord& record) {
  std::ostringstream text;
  for (const auto& [name, digest] : record) text << std::hex << digest << ' ' << name << '\n';
  ReplaceFile(path, text.str());
}

}  // namespace

void InstallShippedFiles(const std::string& source, const std::string& drive) {
  std::error_code ec;
  if (!fs::is_directory(source, ec) || !fs::is_directory(drive, ec)) return;
  const fs::path recordPath = fs::path(drive) / kShippedRecordName;
  ShippedRecord record = ReadRecord(recordPath);
  bool changed = false;
  for (const auto& entry : fs::recursive_directory_iterator(source, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().lexically_relative(source).generic_string();
    std::string shipped;
    if (name.empty() || !ReadBytes(entry.path(), shipped)) continue;
    const uint64_t shippedDigest = Digest(shipped);
    const fs::path target = fs::path(drive) / name;
    const auto known = record.find(name);
    std::string present;
    if (!fs::exists(target, ec)) {
      fs::create_directories(target.parent_path(), ec);
      if (!ReplaceFile(target, shipped)) continue;
    } else if (!ReadBytes(target, present)) {
      continue;
    } else if (Digest(present) == shippedDigest) {
      // Already the shipped version (also when it was there before the record was kept).
    } else if (known != record.end() && known->second == Digest(present)) {
      // Still as an earlier version shipped it: the user did not change it.
      if (!ReplaceFile(target, shipped)) continue;
    } else {
      continue;  // the user's own file or their changes: left alone
    }
    if (known == record.end() || known->second != shippedDigest) {
      record[name] = shippedDigest;
      changed = true;
    }
  }
  if (changed) WriteRecord(recordPath, record);
}

}  // namespace apps
