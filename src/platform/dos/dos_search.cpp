#include "platform/dos/dos_search.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/dos_names.h"

namespace platform {

namespace {

// The listing shows at most seven digits; larger files show the largest such figure.
constexpr int64_t kLargestListedSize = 9999999;

void PutText(std::string& line, size_t column, const std::string& text) {
  line.replace(column, text.size(), text);
}

void PutTwoDigits(std::string& line, size_t column, unsigned value) {
  line[column] = static_cast<char>('0' + value / 10 % 10);
  line[column + 1] = static_cast<char>('0' + value % 10);
}

HostEntry DirectoryItself(const std::string& dosName, const std::string& hostPath) {
  HostEntry entry;
  entry.dosName = dosName;
  entry.hostPath = hostPath;
  entry.directory = true;
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) == 0) entry.modified = static_cast<int64_t>(info.st_mtime);
  return entry;
}

// The next entry of the search: a leading one, then the next matching name that is reachable.
bool NextEntry(HostEntry& entry) {
  DirectorySearch& search = Dos.search;
  if (search.nextLeading < search.leading.size()) {
    entry = search.leading[search.nextLeading++];
    return true;
  }
  if (search.names == nullptr) return false;
  while (search.nextName < search.names->size()) {
    const auto& [dosName, hostName] = (*search.names)[search.nextName++];
    if (!MatchesPattern(search.pattern, dosName)) continue;
    if (ExamineEntry(search.root, search.hostDirectory, dosName, hostName, entry) == kDosOk) {
      return true;
    }
  }
  return false;
}

// Gives the next entry of the search into the caller's line.
void GiveNext(std::string& line, int16_t& status) {
  HostEntry entry;
  if (!NextEntry(entry)) {
    status = kDosNoMoreFiles;
    return;
  }
  uint16_t date = 0, clock = 0;
  DosDateTime(static_cast<std::time_t>(entry.modified), date, clock);
  if (line.size() < kDirectoryLineLength) line.resize(kDirectoryLineLength, ' ');
  line.replace(0, kDirectoryLineLength,
               FormatDirectoryLine(entry.dosName, entry.directory, entry.size, date, clock));
  status = kDosOk;
}

}  // namespace

void DosDateTime(std::time_t time, uint16_t& date, uint16_t& clock) {
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr || local.tm_year < 80) {
    date = (1 << 5) | 1;  // 1 January 1980, the earliest DOS date
    clock = 0;
    return;
  }
  if (local.tm_year > 207) {
    date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    clock = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                               local.tm_mday);
  clock = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                (std::min(local.tm_sec, 59) / 2));
}

std::string FormatDirectoryLine(const std::string& dosName, bool directory, int64_t size,
                                uint16_t date, uint16_t clock) {
  std::string line(kDirectoryLineLength, ' ');
  if (dosName == ".") return line;
  const size_t point = dosName == ".." ? std::string::npos : dosName.find('.');
  PutText(line, 0, dosName.substr(0, std::min<size_t>(point, 8)));
  if (directory) {
    PutText(line, 15, "<DIR>");
  } else {
    if (point != std::string::npos) PutText(line, 10, dosName.substr(point + 1, 3));
    const std::string digits = std::to_string(std::clamp<int64_t>(size, 0, kLargestListedSize));
    PutText(line, 22 - digits.size(), digits);
  }
  PutTwoDigits(line, 24, (1980u + (date >> 9u)) % 100u);
  line[26] = '-';
  PutTwoDigits(line, 27, (date >> 5u) & 15u);
  line[29] = '-';
  PutTwoDigits(line, 30, date & 31u);
  const unsigned hour = clock >> 11u;
  if (hour >= 10) line[34] = static_cast<char>('0' + hour / 10);
  line[35] = static_cast<char>('0' + hour % 10);
  line[36] = ':';
  PutTwoDigits(line, 37, (clock >> 5u) & 63u);
  return line;
}

void FindFirst(std::string& line, int16_t& status) {
  Dos.search = DirectorySearch{};
  const std::string pattern = line.substr(0, line.find('\0'));
  const size_t separator = pattern.find_last_of("\\/");
  size_t cut = separator == std::string::npos ? 0 : separator + 1;
  if (cut == 0 && pattern.size() >= 2 && pattern[1] == ':') cut = 2;
  const std::string directoryPart = pattern.substr(0, cut);

  ResolvedPath directory;
  if (ResolvePath(directoryPart, directory) != kDosOk || !directory.exists ||
      !directory.directoryEntry) {
    status = kDosPathNotFound;
    return;
  }
  DirectorySearch search;
  if (!PatternFields(pattern.substr(cut), search.pattern)) {
    status = kDosFileNotFound;
    return;
  }
  if (!DosPathOf(directory).empty()) {
    ResolvedPath parent;
    if (ResolvePath(directoryPart + "..", parent) == kDosOk) {
      for (HostEntry entry :
           {DirectoryItself(".", directory.hostPath), DirectoryItself("..", parent.hostPath)}) {
        if (MatchesPattern(search.pattern, entry.dosName)) search.leading.push_back(entry);
      }
    }
  }
  // Only the names are taken now; each entry is looked at on the host when it is given, so that
  // a search costs by the entries it gives, not by the size of the directory.
  search.root = DriveHostRoot(directory.drive);
  search.hostDirectory = directory.hostPath;
  if (!search.root.empty()) search.names = ListDirectory(directory.hostPath);
  Dos.search = std::move(search);
  GiveNext(line, status);
}

void FindNext(std::string& line, int16_t& status) { GiveNext(line, status); }

}  // namespace platform
