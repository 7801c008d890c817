/*
 * Runs the checks around loads and saves, where the first failure ends the sequence and reaches
 * the caller through result. A save passes from the name prompt to the name, the drive, the
 * replace question and the free space; a load passes from the name to the drive and the file. Both
 * go through CheckDrive, and the shared Checks.ReadOnly decides there whether a write-protected
 * floppy is an error, so it must be set before the call. The drive list and start directory live
 * in the same Checks, and missing levels of the data directory are created here too.
 */
#include "files/file_checks.h"

#include <cctype>

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_search.h"
#include "platform/dos/dos_services.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/field_edit.h"
#include "toolkit/messages.h"
#include "toolkit/name_prompt.h"
#include "toolkit/windows.h"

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

constexpr int kDriveWordText = 178;
constexpr int kReplaceQuestionText = 182;
constexpr int kYesWordText = 198;

std::string Capitals(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  return text;
}

// The drive a directory names, 0 = A:.
int16_t DriveOf(const std::string& directory) {
  // "c:\DATA" gives 2; a path without a drive prefix, or an empty one, falls through to the
  // current drive.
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

// Turns a disk test status into a message number, with 0 for usable. The outcome for a
// write-protected disk depends on Checks.ReadOnly at the moment of the call.
int16_t DiskTestResult(int16_t status) {
  switch (status) {
    case kDiskReady: return 0;
    case kDiskNotReady: return state::kDriveNotReady;
    case kDiskWriteProtected: return Checks.ReadOnly == 1 ? int16_t{0} : state::kWriteProtected;
    default: return state::kDiskError;
  }
}

// Whether the floppy drive holds a usable disk. Not ready is asked about once and tested again,
// so the user can put a disk in.
void CheckFloppy(int16_t drive, int16_t& result) {
  int16_t floppies = 0, printers = 0, serialPorts = 0;
  platform::Equipment(floppies, printers, serialPorts);
  // Drives count from 0 and floppies from 1: with one floppy installed, B: gives 1 + 1 > 1 and is
  // refused before any disk test.
  if (drive + 1 > floppies) {
    result = state::kNoSuchFloppy;
    toolkit::MessageBox(DriveText(drive), result);
    return;
  }
  int16_t status = 0;
  platform::DiskTest(drive, status);
  result = DiskTestResult(status);
  if (result == state::kDriveNotReady) {
    toolkit::MessageBox(DriveText(drive), result);
    // The second status replaces the first, so a disk put in while the message was up clears the
    // error. Whatever still fails is shown by the last line.
    platform::DiskTest(drive, status);
    result = DiskTestResult(status);
  }
  if (result != 0) toolkit::MessageBox(DriveText(drive), result);
}

// The question before an existing file is replaced, in the window of the name prompt: true
// when the user confirms with the yes word.
bool ReplaceAllowed() {
  constexpr int16_t kRow = 5, kColumn = 33;
  int16_t x = 0, y = 0;
  toolkit::OpenWindow(31, 4, 70, 8, x, y);
  const std::string& question = state::DialogueText(kReplaceQuestionText);
  platform::WriteText(kRow, kColumn, question);
  std::string answerText;
  int16_t exitCode = 0;
  // Leaves one blank column after the question: 20 characters from column 33 end at 52, and the
  // field starts at 54.
  toolkit::FieldEdit(kRow, static_cast<int16_t>(kColumn + question.size() + 1), 1, 1, answerText,
                     exitCode);
  x = static_cast<int16_t>(65 * state::Config.CellWidth);
  y = static_cast<int16_t>(7 * state::Config.CellHeight);
  int16_t answer = 0;
  toolkit::WaitAnswer(x, y, answer);
  // Needs both the OK answer and the typed word. Only the typed side is turned to capitals, so the
  // yes word in the text table must itself be in capitals to match.
  return answer == toolkit::kAnswerOk && Capitals(answerText) == state::DialogueText(kYesWordText);
}

}  // namespace

std::string PathIn(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  // A bare "C:" becomes "C:\NAME", which is the root of the drive and not its current directory.
  return directory.back() == '\\' ? directory + name : directory + "\\" + name;
}

void FreeSpace(const std::string& directory, int32_t& bytes) {
  // DOS numbers the drives from 1 here; 0 is the current one.
  const int16_t drive =
      directory.empty() ? int16_t{0} : static_cast<int16_t>(DriveOf(directory) + 1);
  // These are signed 16-bit values, so the 65535 of a drive that does not answer arrives as -1 and
  // is caught by the test for zero or less.
  int16_t sectorsPerCluster = 0, freeClusters = 0, bytesPerSector = 0;
  platform::DiskFree(drive, sectorsPerCluster, freeClusters, bytesPerSector);
  // A drive that does not answer reports 65535 sectors per cluster.
  if (sectorsPerCluster <= 0) {
    bytes = 0;
    return;
  }
  // For example, 4 sectors per cluster, 1000 free clusters and 512 bytes per sector give 2048000
  // bytes.
  bytes = static_cast<int32_t>(sectorsPerCluster) * freeClusters * bytesPerSector;
}

void PrepareSave(const std::string& directory, std::string& name, const std::string& extension,
                 int32_t bytesNeeded, int16_t& result) {
  // An unconfirmed name ends the save here, before any drive is touched.
  AskSaveName(name, extension, result);
  if (result != 0) return;
  CheckSaveTarget(directory, name, bytesNeeded, result);
}

void AskSaveName(std::string& name, const std::string& extension, int16_t& result) {
  result = 0;
  int16_t answer = 0;
  toolkit::AskName(name, answer);
  if (answer != toolkit::kAnswerOk) {
    result = 1;
    return;
  }
  const size_t point = name.find('.');
  const std::string typed = point == std::string::npos ? "" : name.substr(point);
  // The comparison is exact and includes the point: with ".OBY", "PLAN" becomes "PLAN.OBY" and
  // "PLAN.OBY" stays as it is.
  if (!extension.empty() && typed != extension) name += extension;
}

void CheckSaveTarget(const std::string& directory, std::string& name, int32_t bytesNeeded,
                     int16_t& result) {
  result = 0;
  CheckName(name, result);
  if (result != 0) return;
  // Must be cleared before CheckDrive, so that a write-protected floppy stops the save.
  Checks.ReadOnly = 0;
  CheckDrive(directory, result);
  if (result != 0) return;
  // The old file stays until the writer has the new one in full beside it, so a refused or
  // failed write never loses it: a yes only lets the save go on.
  if (platform::FileExists(PathIn(directory, name)) && !ReplaceAllowed()) {
    result = 1;
    return;
  }
  int32_t bytesFree = 0;
  FreeSpace(directory, bytesFree);
  // The space of a file about to be replaced is not counted as free, because old and new exist
  // side by side during the write. An exact fit passes.
  if (bytesNeeded > bytesFree) {
    result = state::kDiskFull;
    const std::string drive = DriveText(DriveOf(directory)).substr(0, 1);
    toolkit::MessageBox(state::DialogueText(kDriveWordText) + " " + drive, result);
  }
}

void CheckName(std::string& name, int16_t& result) {
  result = 0;
  const size_t point = name.find('.');
  const std::string base = name.substr(0, point);
  const std::string extension = point == std::string::npos ? "" : name.substr(point + 1);
  // The length test alone would let "A.B.C" through, since everything after the first point,
  // "B.C", has just three characters.
  const bool secondPoint = extension.find('.') != std::string::npos;
  if (base.empty() || base.size() > 8 || extension.size() > 3 || secondPoint) {
    result = state::kInvalidFileName;
    toolkit::MessageBox(name, result);
    // The emptied name reaches the caller, so a rejected name cannot be used by mistake
    // afterwards.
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
  // No more files means the directory was searched and nothing matched, so an empty directory
  // passes.
  if (status != platform::kDosOk && status != platform::kDosNoMoreFiles) {
    result = 1;
    toolkit::MessageBox(directory, state::kDirectoryUnreadable);
  }
}

void CheckFileExists(const std::string& directory, const std::string& name, int16_t& result) {
  result = 0;
  // CheckName empties a bad name, so it works on a copy and the caller's name stays intact.
  std::string checkedName = name;
  CheckName(checkedName, result);
  if (result != 0) return;
  Checks.ReadOnly = 1;
  CheckDrive(directory, result);
  // Reset before result is looked at, so the early return cannot leave the flag set for a later
  // save.
  Checks.ReadOnly = 0;
  if (result != 0) return;
  if (platform::FileExists(PathIn(directory, name))) return;
  if (Capitals(name) == kConfigFileName) {
    result = 1;
    return;
  }
  result = state::kFileNotFound;
  toolkit::MessageBox(name, result);
}

void BuildDriveList() {
  Checks.DriveCount = 0;
  Checks.DriveList.fill("");
  // At most 2 floppies and the 24 letters C: to Z: are added, so the count stays within the 26
  // places.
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
  // Selecting the drive that is already current changes nothing but yields the number of logical
  // drives.
  platform::SelectDrive(startDrive, logicalDrives);
  if (logicalDrives != floppies) {
    // DOS counts A: and B: among its drives even when fewer floppies are installed; the list
    // never goes past Z:.
    for (int16_t drive = 2; drive < logicalDrives - floppies + 2 && drive < kMostDrives; ++drive) {
      int16_t count = 0;
      platform::SelectDrive(drive, count);
      int16_t selected = 0;
      platform::CurrentDrive(selected);
      // The selection is read back because a letter without a drive leaves another drive current.
      if (selected == drive) add(drive);
    }
  }
  // The start drive must be current again before the next call, which asks for the directory of
  // drive 0, the current one.
  platform::SelectDrive(startDrive, logicalDrives);
  std::string directory;
  platform::CurrentDirectory(0, directory);
  // Cuts the text at the first zero byte; without one, find gives npos and the whole text is kept.
  directory = directory.substr(0, directory.find('\0'));
  if (directory.size() > 67) directory.resize(67);
  Checks.StartDirectory = DriveText(startDrive) + (directory.empty() ? "" : "\\" + directory);
}

// Meant for a status that is already a failure: success has no case of its own and would come out
// as a disk error.
int16_t DiskFailureMessage(int16_t dosStatus) {
  switch (dosStatus) {
    case platform::kDosFileNotFound:
    case platform::kDosPathNotFound: return state::kFileNotFound;
    case platform::kDosWriteProtected: return state::kWriteProtected;
    case platform::kDosNotReady: return state::kDriveNotReady;
    default: return state::kDiskError;
  }
}

namespace {

// Whether a directory can be searched, without a message.
bool Searchable(const std::string& directory) {
  std::string line = PathIn(directory, "*.*");
  line.resize(kSearchLineLength, '\0');
  int16_t status = 0;
  platform::FindFirst(line, status);
  return status == platform::kDosOk || status == platform::kDosNoMoreFiles;
}

}  // namespace

void MakeDataDirectory(const std::string& directory, int16_t& result) {
  result = 0;
  // Three characters or fewer cover "C:" and "C:\", which cannot be created.
  if (directory.size() <= 3 || Searchable(directory)) return;
  // Level by level from the root, as DOS makes one directory at a time.
  size_t end = 2;
  // For "C:\DATA\MAPS" the search starts behind the root separator, so the levels are "C:\DATA"
  // and then the full path. The first failure ends the loop.
  while (result == 0 && end < directory.size()) {
    end = directory.find('\\', end + 1);
    if (end == std::string::npos) end = directory.size();
    const std::string level = directory.substr(0, end);
    if (level.size() <= 3 || Searchable(level)) continue;
    int16_t status = 0;
    platform::MakeDirectory(level, status);
    if (status == platform::kDosOk) continue;
    if (status == platform::kDosWriteProtected) {
      // A missing path can also mean a missing drive, so the root of the drive is searched to tell
      // the two apart.
      result = state::kWriteProtected;
    } else if (status == platform::kDosPathNotFound && !Searchable(directory.substr(0, 2))) {
      result = state::kDriveNotReady;
    } else if (platform::FileExists(level)) {
      result = state::kNameTakenByFile;
    } else {
      result = state::kDirectoryNotMade;
    }
  }
  if (result != 0) toolkit::MessageBox(directory, result);
}

}  // namespace files
