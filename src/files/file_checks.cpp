#include "files/file_checks.h"

#include <cctype>

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_search.h"
#include "platform/dos/dos_services.h"
#include "toolkit/messages.h"

namespace files {

FileCheckState Checks;

void ResetFileChecks() { Checks = FileCheckState{}; }

namespace {

// What the BIOS disk test reports.
constexpr int16_t kDiskReady = 0;
constexpr int16_t kDiskWriteProtected = 3;
constexpr int16_t kDiskNotReady = 128;

// The search buffer of DOS takes the pattern padded with zero bytes.
constexpr size_t kSearchLineLength = 46;

constexpr const char* kConfigFileName = "TRACELIN.CFG";

std::string Capitals(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return text;
}

// directory "\" name; a directory that already ends in "\" gets none added.
std::string PathIn(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '\\' ? directory + name : directory + "\\" + name;
}

// The drive a directory names, 0 = A:.
int16_t DriveOf(const std::string& directory) {
  if (directory.size() >= 2 && directory[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(directory[0]))) {
    return static_cast<int16_t>(std::toupper(static_cast<unsigned char>(directory[0])) - 'A');
  }
  int16_t drive = 0;
  platform::CurrentDrive(drive);
  return drive;
}

std::string DriveText(int16_t drive) {
  return std::string(1, static_cast<char>('A' + drive)) + ":";
}

int16_t DiskTestResult(int16_t status) {
  switch (status) {
    case kDiskReady:
      return 0;
    case kDiskNotReady:
      return 2;
    case kDiskWriteProtected:
      return Checks.ReadOnly == 1 ? int16_t{0} : int16_t{32};
    default:
      return 31;
  }
}

// Whether the floppy drive holds a usable disk. Not ready is asked about once and tested again,
// so the user can put a disk in.
void CheckFloppy(int16_t drive, int16_t& result) {
  int16_t floppies = 0, printers = 0, serialPorts = 0;
  platform::Equipment(floppies, printers, serialPorts);
  if (drive + 1 > floppies) {
    result = 14;
    toolkit::MessageBox(DriveText(drive), 14);
    return;
  }
  int16_t status = 0;
  platform::DiskTest(drive, status);
  result = DiskTestResult(status);
  if (result == 2) {
    toolkit::MessageBox(DriveText(drive), 2);
    platform::DiskTest(drive, status);
    result = DiskTestResult(status);
  }
  if (result != 0) toolkit::MessageBox(DriveText(drive), result);
}

}  // namespace

void CheckName(std::string& name, int16_t& result) {
  result = 0;
  const size_t point = name.find('.');
  const std::string base = name.substr(0, point);
  const std::string extension = point == std::string::npos ? "" : name.substr(point + 1);
  const bool secondPoint = extension.find('.') != std::string::npos;
  if (base.empty() || base.size() > 8 || extension.size() > 3 || secondPoint) {
    result = 15;
    toolkit::MessageBox(name, 15);
    name.clear();
  }
}

void CheckDrive(const std::string& directory, int16_t& result) {
  result = 0;
  const int16_t drive = DriveOf(directory);
  if (drive == 0 || drive == 1) {
    CheckFloppy(drive, result);
    if (result != 0) return;
  }
  std::string line = PathIn(directory, "*.*");
  line.resize(kSearchLineLength, '\0');
  int16_t status = 0;
  platform::FindFirst(line, status);
  if (status != platform::kDosOk && status != platform::kDosNoMoreFiles) {
    result = 1;
    toolkit::MessageBox(directory, 1);
  }
}

void CheckFileExists(const std::string& directory, const std::string& name, int16_t& result) {
  result = 0;
  std::string checkedName = name;
  CheckName(checkedName, result);
  if (result != 0) return;
  Checks.ReadOnly = 1;
  CheckDrive(directory, result);
  Checks.ReadOnly = 0;
  if (result != 0) return;
  if (platform::FileExists(PathIn(directory, name))) return;
  if (Capitals(name) == kConfigFileName) {
    result = 1;
    return;
  }
  result = 3;
  toolkit::MessageBox(name, 3);
}

void BuildDriveList() {
  Checks.DriveCount = 0;
  Checks.DriveList.fill("");
  const auto add = [](int16_t drive) {
    Checks.DriveList[static_cast<size_t>(Checks.DriveCount++)] =
        std::string("[-") + static_cast<char>('A' + drive) + "-]";
  };
  int16_t floppies = 0, printers = 0, serialPorts = 0;
  platform::Equipment(floppies, printers, serialPorts);
  if (floppies >= 1) add(0);
  if (floppies >= 2) add(1);

  int16_t startDrive = 0;
  platform::CurrentDrive(startDrive);
  int16_t logicalDrives = 0;
  platform::SelectDrive(startDrive, logicalDrives);
  if (logicalDrives != floppies) {
    // DOS counts A: and B: among its drives even when fewer floppies are installed; the list
    // never goes past Z:.
    for (int16_t drive = 2; drive < logicalDrives - floppies + 2 && drive < kMostDrives; ++drive) {
      int16_t count = 0;
      platform::SelectDrive(drive, count);
      int16_t selected = 0;
      platform::CurrentDrive(selected);
      if (selected == drive) add(drive);
    }
  }
  platform::SelectDrive(startDrive, logicalDrives);
  std::string directory;
  platform::CurrentDirectory(0, directory);
  directory = directory.substr(0, directory.find('\0'));
  if (directory.size() > 67) directory.resize(67);
  Checks.StartDirectory = DriveText(startDrive) + (directory.empty() ? "" : "\\" + directory);
}

int16_t DiskFailureMessage(int16_t dosStatus) {
  switch (dosStatus) {
    case platform::kDosFileNotFound:
    case platform::kDosPathNotFound:
      return 3;
    case platform::kDosWriteProtected:
      return 32;
    case platform::kDosNotReady:
      return 2;
    default:
      return 31;
  }
}

}  // namespace files
