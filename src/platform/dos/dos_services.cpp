#include "platform/dos/dos_services.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dos/dos_drives.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr int64_t kBytesPerSector = 512;
constexpr int64_t kMostClusters = 32767;
constexpr int64_t kMostSectorsPerCluster = 128;
// DOS reports at most 2 GB: the product the programs form stays within 32 bits.
constexpr int64_t kMostFreeBytes = kMostClusters * kMostSectorsPerCluster * kBytesPerSector;

constexpr int16_t kBiosNotReady = 128;
constexpr int16_t kBiosWriteProtected = 3;
constexpr int16_t kBiosBadCommand = 1;

// The drive DOS means by a number with 0 for the current drive and 1 for A:; -1 for none.
int DriveOfNumber(int16_t drive) {
  if (drive == 0) return Dos.currentDrive;
  return drive >= 1 && drive <= kDriveCount ? drive - 1 : -1;
}

}  // namespace

void SelectDrive(int16_t drive, int16_t& driveCount) {
  if (DriveMapped(drive)) Dos.currentDrive = drive;
  int count = 5;
  for (int letter = 0; letter < kDriveCount; ++letter) {
    if (DriveMapped(letter)) count = std::max(count, letter + 1);
  }
  driveCount = static_cast<int16_t>(count);
}

void DiskFree(int16_t drive, int16_t& sectorsPerCluster, int16_t& freeClusters,
              int16_t& bytesPerSector) {
  const int letter = DriveOfNumber(drive);
  ResolvedPath root;
  struct statvfs space {};
  if (letter < 0 ||
      ResolvePath(std::string(1, static_cast<char>('A' + letter)) + ":\\", root) != kDosOk ||
      ::statvfs(root.hostPath.c_str(), &space) != 0) {
    sectorsPerCluster = -1;
    return;
  }
  int64_t bytes = static_cast<int64_t>(space.f_bavail) * static_cast<int64_t>(space.f_frsize);
  const int64_t limit = Config.drives[letter].freeLimit;
  if (limit >= 0) bytes = std::min(bytes, limit);
  bytes = std::min(bytes, kMostFreeBytes);
  int64_t sectors = 1;
  while (bytes / (kBytesPerSector * sectors) > kMostClusters) sectors *= 2;
  sectorsPerCluster = static_cast<int16_t>(sectors);
  freeClusters = static_cast<int16_t>(bytes / (kBytesPerSector * sectors));
  bytesPerSector = static_cast<int16_t>(kBytesPerSector);
}

void CurrentDrive(int16_t& drive) { drive = static_cast<int16_t>(Dos.currentDrive); }

void CurrentDirectory(int16_t drive, std::string& path) {
  const int letter = DriveOfNumber(drive);
  if (!DriveMapped(letter)) return;
  path = Dos.currentDirectory[letter];
}

void ChangeDirectory(const std::string& path, int16_t& status) {
  ResolvedPath target;
  if (ResolvePath(path, target) != kDosOk || !target.exists || !target.directoryEntry ||
      DosPathOf(target).size() > kLongestDirectory) {
    status = kDosPathNotFound;
    return;
  }
  Dos.currentDirectory[target.drive] = DosPathOf(target);
  status = kDosOk;
}

void MakeDirectory(const std::string& path, int16_t& status) {
  ResolvedPath target;
  const int16_t found = ResolvePath(path, target);
  if (found == kDosAccessDenied) {
    status = kDosAccessDenied;
  } else if (found != kDosOk) {
    status = kDosPathNotFound;
  } else if (Config.drives[target.drive].readOnly) {
    status = kDosWriteProtected;
  } else if (target.exists || target.name.empty() || ::mkdir(target.hostPath.c_str(), 0777) != 0) {
    status = kDosAccessDenied;
  } else {
    ForgetListings();
    status = kDosOk;
  }
}

uint16_t EquipmentWord() {
  const int floppies = (DriveMapped(0) ? 1 : 0) + (DriveMapped(1) ? 1 : 0);
  // Ports count up to the last one configured: a COM2 alone still answers as COM2.
  const auto configured = [](const auto& ports) {
    unsigned count = 0;
    for (size_t i = 0; i < ports.size(); ++i) {
      if (!ports[i].empty()) count = static_cast<unsigned>(i + 1);
    }
    return count;
  };
  unsigned word = 0;
  if (floppies > 0) word |= 1u | (static_cast<unsigned>(floppies - 1) << 6);
  word |= (configured(Config.serialPorts) & 7u) << 9;
  word |= (configured(Config.printers) & 3u) << 14;
  return static_cast<uint16_t>(word);
}

void Equipment(int16_t& floppyDrives, int16_t& printers, int16_t& serialPorts) {
  const uint16_t word = EquipmentWord();
  floppyDrives = static_cast<int16_t>((word & 1u) ? ((word >> 6) & 3u) + 1 : 0);
  printers = static_cast<int16_t>((word >> 14) & 3u);
  serialPorts = static_cast<int16_t>((word >> 9) & 7u);
}

void DiskTest(int16_t biosDrive, int16_t& status) {
  if (biosDrive != 0 && biosDrive != 1) {
    status = kBiosBadCommand;
    return;
  }
  if (DriveStatus(biosDrive) != kDosOk) {
    status = kBiosNotReady;
    return;
  }
  ResolvedPath root;
  const std::string path = std::string(1, static_cast<char>('A' + biosDrive)) + ":\\";
  if (ResolvePath(path, root) != kDosOk) {
    status = kBiosNotReady;
  } else if (Config.drives[biosDrive].readOnly || ::access(root.hostPath.c_str(), W_OK) != 0) {
    status = kBiosWriteProtected;
  } else {
    status = 0;
  }
}

}  // namespace platform
