/*
 * Runs the checks of names, drives, directories and files on a simulated DOS machine and compares
 * the result code, the message on the screen and the keys left over. StartWith sets up the
 * machine, the error texts and drive C:, and MapDrive then adds or changes drives before the check
 * runs. A message box uses up one scripted key, so host_.PendingSteps() shows whether a box came
 * up.
 */
#include "files/file_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_services.h"
#include "platform/machine.h"
#include "platform/video/video_state.h"
#include "state/text_tables.h"
#include "support/program_fixture.h"

namespace files {
namespace {

// The text-mode machine on the headless host with drives on fresh host directories. Every error
// text reads "E" and its number, so the screen tells which message was shown last; the script
// gives one key for each message box a case expects.
class FileChecksTest : public testing_support::ProgramFixture {
 protected:
  void StartWith(const std::string& script) {
    Start(0, script);
    ResetFileChecks();
    for (int n = 1; n <= 64; ++n) state::Texts.ErrorText[n] = "E" + std::to_string(n);
    base_ = testing_support::FreshTestDirectory("checks");
    MapDrive('C');
  }
  void TearDown() override {
    // The program is taken down while its drive directories still exist. The error code keeps a
    // failed removal from throwing, and base_ is empty if StartWith was not called.
    ProgramFixture::TearDown();
    std::error_code ignored;
    if (!base_.empty()) std::filesystem::remove_all(base_, ignored);
  }

  // The letter must be a capital because it indexes the drive table: 'C' is entry 2. Mapping a
  // letter again replaces its flags, and an absent drive still gets a host directory.
  void MapDrive(char letter, bool readOnly = false, bool absent = false) {
    const std::filesystem::path directory = base_ / std::string(1, letter);
    std::filesystem::create_directories(directory);
    platform::DriveMapping& mapping = platform::Config.drives[letter - 'A'];
    mapping.hostDirectory = directory.string();
    mapping.readOnly = readOnly;
    mapping.absent = absent;
    platform::ResetDrives();
  }

  // A row inside the message box's frame (columns 14 to 42), trimmed.
  static std::string ScreenRow(int row) {
    std::string text;
    for (int column = 14; column <= 42; ++column) {
      text += static_cast<char>(platform::Video.cells[0][row * platform::kTextColumns + column]);
    }
    const size_t first = text.find_first_not_of(' ');
    // A blank row gives npos, on which substr would throw.
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
  }

  // The first and second line of the last message box.
  static std::string Message() { return ScreenRow(12) + " / " + ScreenRow(13); }

  std::filesystem::path base_;
};

TEST_F(FileChecksTest, NamesAreABaseOfOneToEightAndAnExtensionOfAtMostThree) {
  struct Case {
    std::string name;
    bool good;
  };
  // The limits are tried from both sides: a base of nine characters fails and one of eight passes.
  // "A." passes with an empty extension, while ".TXT" fails for want of a base.
  for (const Case& c :
       {Case{"", false}, Case{"ABCDEFGHI.TXT", false}, Case{".TXT", false}, Case{"A.TEXT", false},
        Case{"A.B.C", false}, Case{"A", true}, Case{"ABCDEFGH.TXT", true}, Case{"A.", true}}) {
    SCOPED_TRACE(c.name);
    StartWith("key Enter\n");
    std::string name = c.name;
    int16_t result = -7;
    CheckName(name, result);
    if (c.good) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(host_.PendingSteps(), 1u);  // no message
    } else {
      EXPECT_EQ(result, 15);
      EXPECT_EQ(name, "");
      EXPECT_EQ(host_.PendingSteps(), 0u);
      EXPECT_EQ(Message(), "E15 / " + c.name);
    }
  }
}

TEST_F(FileChecksTest, AFloppyDriveBeyondTheInstalledOnesIsRefused) {
  StartWith("key Enter\n");
  MapDrive('A');
  int16_t result = 0;
  // Only A: is mapped as a floppy, so B: is one too many. The message shows the drive alone, in
  // capitals and without the path.
  CheckDrive("b:\\DRAW", result);
  EXPECT_EQ(result, 14);
  EXPECT_EQ(Message(), "E14 / B:");
}

TEST_F(FileChecksTest, AnEmptyFloppyDriveIsAskedForOnceMoreThenRefused) {
  StartWith("key Enter\nkey Enter\n");
  MapDrive('A', false, true);
  int16_t result = 0;
  CheckDrive("A:", result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(host_.PendingSteps(), 0u);  // two messages
  EXPECT_EQ(Message(), "E2 / A:");
}

TEST_F(FileChecksTest, AWriteProtectedFloppyCanBeReadButNotWritten) {
  StartWith("key Enter\n");
  MapDrive('A', true);
  // The file is made on C: and copied on the host, because a DOS write to A: would meet the write
  // protection.
  ASSERT_EQ(platform::WriteWholeFile("C:\\X", ""), platform::kDosOk);
  std::filesystem::copy_file(base_ / "C" / "X", base_ / "A" / "PLAN.OBY");

  int16_t result = -7;
  CheckFileExists("A:", "PLAN.OBY", result);
  EXPECT_EQ(result, 0);
  // The flag is 0 after the check, and the leniency for reading does not last: CheckDrive below
  // refuses the same disk and uses the waiting key.
  EXPECT_EQ(Checks.ReadOnly, 0);
  EXPECT_EQ(host_.PendingSteps(), 1u);

  CheckDrive("A:", result);
  EXPECT_EQ(result, 32);
  EXPECT_EQ(Message(), "E32 / A:");
}

TEST_F(FileChecksTest, DirectoriesThatCannotBeSearchedAreRefused) {
  struct Case {
    std::string directory;
    int16_t result;
  };
  // An empty path, a bare drive and a directory without files are accepted, the last with or
  // without a trailing backslash. Q: has no mapping and gives the same result as a missing
  // directory.
  for (const Case& c : {Case{"C:", 0}, Case{"", 0}, Case{"C:\\EMPTY", 0}, Case{"C:\\EMPTY\\", 0},
                        Case{"C:\\MISSING", 1}, Case{"Q:", 1}}) {
    SCOPED_TRACE(c.directory);
    StartWith("key Enter\n");
    std::filesystem::create_directories(base_ / "C" / "EMPTY");
    int16_t result = -7;
    CheckDrive(c.directory, result);
    EXPECT_EQ(result, c.result);
    if (c.result != 0) {
      EXPECT_EQ(Message(), "E1 / " + c.directory);
    }
    EXPECT_EQ(host_.PendingSteps(), c.result == 0 ? 1u : 0u);
  }
}

TEST_F(FileChecksTest, AMissingFileIsReportedExceptTheConfigurationFile) {
  struct Case {
    std::string directory;
    std::string name;
    int16_t result;
    std::string message;
  };
  // Result 1 comes from two causes: a missing TRACELIN.CFG, in capitals or small letters and
  // without a message, or a directory that cannot be searched, with E1. SUB exists but is a
  // directory, so it is reported as a missing file. PLAN.OBY without a directory is not found
  // because it lies in C:\WORK.
  for (const Case& c :
       {Case{"", "TRACELIN.CFG", 1, ""}, Case{"C:\\WORK", "tracelin.cfg", 1, ""},
        Case{"C:\\WORK", "PLAN.OBY", 0, ""}, Case{"", "PLAN.OBY", 3, "E3 / PLAN.OBY"},
        Case{"C:\\WORK", "SUB", 3, "E3 / SUB"},
        Case{"C:\\WORK", "PLAN.OBY.X", 15, "E15 / PLAN.OBY.X"},
        Case{"C:\\NONE", "PLAN.OBY", 1, "E1 / C:\\NONE"}}) {
    SCOPED_TRACE(c.directory + " " + c.name);
    StartWith("key Enter\n");
    std::filesystem::create_directories(base_ / "C" / "WORK" / "SUB");
    ASSERT_EQ(platform::WriteWholeFile("C:\\WORK\\PLAN.OBY", "x"), platform::kDosOk);
    int16_t result = -7;
    CheckFileExists(c.directory, c.name, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(host_.PendingSteps(), c.message.empty() ? 1u : 0u);
    if (!c.message.empty()) {
      EXPECT_EQ(Message(), c.message);
    }
  }
}

TEST_F(FileChecksTest, TheDriveListHoldsTheFloppiesAndTheDrivesThatCanBeSelected) {
  StartWith("");
  MapDrive('A');
  MapDrive('D');
  MapDrive('G');
  std::filesystem::create_directories(base_ / "C" / "DRAW" / "OLD");
  platform::Config.startDirectory = "DRAW\\OLD";
  platform::ResetDrives();
  BuildDriveList();
  // B:, E: and F: are not mapped and leave no gaps in the list. The count is asserted first
  // because the entries are then read by index.
  ASSERT_EQ(Checks.DriveCount, 4);
  EXPECT_EQ(Checks.DriveList[0], "[-A-]");
  EXPECT_EQ(Checks.DriveList[1], "[-C-]");
  EXPECT_EQ(Checks.DriveList[2], "[-D-]");
  EXPECT_EQ(Checks.DriveList[3], "[-G-]");
  EXPECT_EQ(Checks.StartDirectory, "C:\\DRAW\\OLD");
  int16_t drive = -1;
  platform::CurrentDrive(drive);
  // Drives count from 0 for A:, so C: is still the current drive after the list has been built.
  EXPECT_EQ(drive, 2);

  platform::Config.startDirectory = "";
  platform::ResetDrives();
  BuildDriveList();
  // The root is given as the bare drive, without a backslash.
  EXPECT_EQ(Checks.StartDirectory, "C:");
}

}  // namespace
}  // namespace files
