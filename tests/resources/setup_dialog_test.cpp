/*
 * Drives the setup dialog on a headless host with a script of typed keys, then compares what it
 * leaves behind: the configuration file's bytes, the Config values, the error sounds and the
 * script steps not taken. Begin or BeginInstalled prepares drive C: and the text tables before
 * SetupDialog is called with 1, 2 or 3. Runs that end the process go through a death test, where
 * WaitingCheck can look at the screen and Config. The last test only measures the shipped setup
 * texts.
 */
#include "resources/setup_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_services.h"
#include "platform/video/video_services.h"
#include "resources/config_file.h"
#include "resources/text_files.h"
#include "state/text_tables.h"
#include "support/program_fixture.h"

namespace resources {

using state::DialogueText;
using state::ResetTextTables;
using state::SetupText;
using state::Texts;
namespace {

namespace fs = std::filesystem;
using state::Config;

const fs::path kInstall = fs::path(TEST_DATA_DIR "/../../../data/install").lexically_normal();
const fs::path kFixtures = fs::path(TEST_DATA_DIR "/../../fixtures/config").lexically_normal();

// A file that cannot be opened gives an empty vector, so a missing file shows up only as a
// difference from the fixture.
std::vector<char> FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Cells(int16_t row, int16_t column, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += static_cast<char>(platform::TextCellCharacter(row, static_cast<int16_t>(column + i)));
  }
  return text;
}

// What the screen and the configuration must hold when a run's script ends while the dialog
// waits for a key. The host then ends the process with status 3 (the script ran out); a handler
// at exit turns a failed check into status 1 first.
bool (*WaitingCheck)() = nullptr;
void CheckWhileWaiting() {
  // std::_Exit ends the process at once with status 1. Calling std::exit again from a handler that
  // exit is running is undefined, and a plain return lets the pending status 3 stand, which the
  // tests take as success.
  if (WaitingCheck != nullptr && !WaitingCheck()) std::_Exit(1);
}

// The text screen of the start-up on a drive C: holding the shipped text files, with the text
// tables read as the start-up reads them and every tune logged.
class SetupDialogTest : public testing_support::ProgramFixture {
 protected:
  // The files must lie in the directory before the readers run, and VersionText needs the dialogue
  // table that ReadDialogueFile fills. A failed ASSERT returns from Begin only; the calling test
  // still goes on.
  void Begin(const std::string& script) {
    Start(0);
    drive_ = testing_support::FreshTestDirectory("setup");
    for (const char* name : {"TRCL_ERR.DIA", "TRCL_DIA.DIA", "TRCL_INI.DIA"}) {
      fs::copy_file(kInstall / name, drive_ / name);
    }
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    std::string error;
    ASSERT_TRUE(
        host_.Open(host::HeadlessOptions{script, "", (drive_ / "sounds.log").string(), 1}, error))
        << error;
    ReadErrorFile();
    ReadDialogueFile();
    state::Run.VersionText = DialogueText(1) + " 3.2";
  }
  // A configuration read from the fixture of an adapter choice, as the title screen finds it.
  void BeginInstalled(const std::string& script, int adapter = 5) {
    // Begin comes first because it gives drive_ the directory to copy into. The status starts at
    // -1, so finding 0 proves that ReadConfig set it.
    Begin(script);
    fs::copy_file(Fixture(adapter), drive_ / kConfigFileName);
    int16_t status = -1;
    ReadConfig(status);
    ASSERT_EQ(status, 0);
  }
  static fs::path Fixture(int adapter) {
    return kFixtures / ("adapter" + std::to_string(adapter)) / kConfigFileName;
  }
  std::vector<char> Written() const { return FileBytes(drive_ / kConfigFileName); }
  int ErrorSounds() const {
    std::ifstream log(drive_ / "sounds.log");
    int count = 0;
    for (std::string line; std::getline(log, line);) count += line == "T64L24N16";
    return count;
  }
  // Tests that loop over cases call this after each pass and the framework calls it once more at
  // the end, so it must bear being called twice. WaitingCheck is global and would otherwise stay
  // set for the next test.
  void TearDown() override {
    ProgramFixture::TearDown();
    WaitingCheck = nullptr;
  }

  fs::path drive_;
};

// Menu choice, then what the page asks.
constexpr const char* kFirstInstallation =
    "type 1\nkey Enter\n"  // general choice
    "type 2\nkey Enter\n"
    "type 2\nkey Enter\n"  // a mouse at speed 2
    "type 2\nkey Enter\n"
    "type 2\nkey Enter\n"
    "type 3\nkey Enter\n"  // C:\MACROS cut to the drive alone
    "key End\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
    "key Backspace\nkey Backspace\nkey Enter\n"
    "type 4\nkey Enter\n"  // adapter 5
    "type 5\nkey Enter\n"
    "type 5\nkey Enter\n"  // colours 14, 11 and 15, confirmed
    "type 14\nkey Enter\ntype 11\nkey Enter\ntype 15\nkey Enter\ntype y\nkey Enter\n"
    "type 6\nkey Enter\n"  // LPT1
    "type 1\nkey Enter\n"
    "type 7\nkey Enter\n"  // COM1 of the one serial port
    "type 1\nkey Enter\n"
    "type 8\nkey Enter\n";

TEST_F(SetupDialogTest, TheFirstInstallationThroughAllPagesWritesThePlainInstallation) {
  // C:\MACROS has nine characters, so End and seven Backspaces leave C:. No pending steps at the
  // end means that the dialog took every key of the script.
  Begin(kFirstInstallation);
  SetupDialog(1);
  EXPECT_EQ(Written(), FileBytes(Fixture(5)));
  EXPECT_EQ(ErrorSounds(), 0);
  EXPECT_EQ(host_.PendingSteps(), 0u);
  EXPECT_EQ(Texts.SetupTextLoaded, 1);  // for the title screen that follows
}

TEST_F(SetupDialogTest, FinishingBeforeEveryPageIsDoneIsRefusedInTheMenu) {
  Begin("type 8\nkey Enter\n");
  WaitingCheck = [] { return Cells(22, 27, SetupText(12).size()) == SetupText(12); };
  EXPECT_EXIT(
      {
        std::atexit(CheckWhileWaiting);
        SetupDialog(1);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_FALSE(fs::exists(drive_ / kConfigFileName));
}

TEST_F(SetupDialogTest, AdapterSevenLeavesTheValuesAndThePageUnmarked) {
  Begin("type 6\nkey Enter\ntype 1\nkey Enter\ntype 4\nkey Enter\ntype 7\nkey Enter\n");
  // Sets the values that the check expects to find unchanged after 7 is chosen. Page 6 is
  // completed first: its star at row 14 shows that marks are drawn, which gives the blank at row
  // 12 its meaning for page 4.
  SetAdapterValues(4);
  WaitingCheck = [] {
    const bool marks = Cells(14, 16, 1) == "*" && Cells(12, 16, 1) == " ";
    return marks && Config.AdapterKind == 4 && Config.GraphicsMode == 16 &&
           Config.AreaBottom == 348 && Config.Palette[8] == 55;
  };
  EXPECT_EXIT(
      {
        std::atexit(CheckWhileWaiting);
        SetupDialog(1);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(SetupDialogTest, FinishingAtOnceFromTheTitleScreenRewritesTheSameFile) {
  BeginInstalled("type 8\nkey Enter\n", 1);
  // With the file gone after it was read, equal bytes can come only from the dialog writing it
  // anew. Called with 2, it accepts choice 8 with no page visited, unlike a call with 1.
  fs::remove(drive_ / kConfigFileName);
  SetupDialog(2);
  EXPECT_EQ(Written(), FileBytes(Fixture(1)));
}

TEST_F(SetupDialogTest, TheDataDirectoryIsADriveAloneOrADriveWithAPath) {
  struct Case {
    const char* entry;  // typed into the emptied field
    const char* stored;
    int errors;
  } cases[] = {
      {"type C:\nkey Enter", "C:", 0},
      {"type C:\\DATA\nkey Enter", "C:\\DATA", 0},
      {"type C:\\\nkey Enter\nkey End\ntype DATA\nkey Enter", "C:\\DATA", 1},
      {"type CD\nkey Enter\nkey Del\nkey Del\ntype D:\nkey Enter", "D:", 1},
      {"type 1:\\X\nkey Enter\nkey Del\nkey Del\nkey Del\nkey Del\ntype A:\nkey Enter", "A:", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BeginInstalled(std::string("type 3\nkey Enter\nkey Del\nkey Del\n") + c.entry +
                   "\ntype 8\nkey Enter\n");
    SetupDialog(2);
    EXPECT_EQ(Config.UserDirectory, c.stored);
    EXPECT_EQ(ErrorSounds(), c.errors);
    EXPECT_EQ(host_.PendingSteps(), 0u);
    TearDown();
  }
}

TEST_F(SetupDialogTest, TheDefaultDirectoryIsMacrosInTheCurrentDirectory) {
  Begin("type 3\nkey Enter\nkey Enter\ntype 8\nkey Enter\n");
  ReadSetupFile();  // from the directory the program started in
  fs::create_directories(drive_ / "WORK");
  int16_t status = 0;
  platform::ChangeDirectory("C:\\WORK", status);
  ASSERT_EQ(status, 0);
  SetupDialog(2);
  EXPECT_EQ(Config.UserDirectory, "C:\\WORK\\MACROS");
}

TEST_F(SetupDialogTest, TabletPortsAreShownFromOneAndStoredFromZero) {
  struct Case {
    const char* entry;
    int16_t stored;
    int errors;
  } cases[] = {
      {"type 1\nkey Enter", 0, 0},
      {"type 2\nkey Enter", 1, 0},
      {"type 3\nkey Enter\ntype 2\nkey Enter", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BeginInstalled(std::string("type 7\nkey Enter\n") + c.entry + "\ntype 8\nkey Enter\n");
    // Two ports make 3 the first number out of range: it costs one error sound, and the 2 typed
    // next is stored as 1.
    platform::Config.serialPorts = {"tablet", "tablet"};
    SetupDialog(2);
    EXPECT_EQ(Config.TabletPort, c.stored);
    EXPECT_EQ(ErrorSounds(), c.errors);
    TearDown();
  }
}

TEST_F(SetupDialogTest, TheTabletAsksItsValuesUntilTheyAreConfirmed) {
  BeginInstalled(
      "type 2\nkey Enter\ntype 3\nkey Enter\n"
      "type 12\nkey Enter\ntype 9\nkey Enter\ntype 2\nkey Enter\ntype 4\nkey Enter\n"
      "type x\nkey Enter\ntype n\nkey Enter\n"                          // refused, then no
      "key Enter\ntype 8,5\nkey Enter\nkey Enter\ntype Y\nkey Enter\n"  // height 8.5
      "type 8\nkey Enter\n");
  // After the answer n the questions return with the earlier answers in place: Enter keeps width
  // 12, 8,5 is read as 8.5, and Enter keeps button base 4.
  SetupDialog(2);
  EXPECT_EQ(Config.InputDevice, 3);
  EXPECT_EQ(Config.TabletWidth, 12.0f);
  EXPECT_EQ(Config.TabletHeight, 8.5f);
  EXPECT_EQ(Config.TabletButtonBase, 4);
  EXPECT_EQ(Config.TabletResolution, 500);
  EXPECT_EQ(ErrorSounds(), 2);  // button base 2 and the answer x
  EXPECT_EQ(host_.PendingSteps(), 0u);
}

TEST_F(SetupDialogTest, TheSettingsFormAsksColoursAndPrinterThenWritesAndReleasesTheTexts) {
  BeginInstalled(
      "type 12\nkey Enter\ntype 03\nkey Enter\nkey Enter\ntype n\nkey Enter\n"  // asked again
      "key Enter\ntype 4\nkey Enter\nkey Enter\ntype y\nkey Enter\n"
      "type 3\nkey Enter\n");
  SetupDialog(3);
  ASSERT_EQ(host_.PendingSteps(), 0u);
  EXPECT_EQ(Texts.SetupTextLoaded, 0);
  int16_t status = -1;
  // Clears the settings in memory, so the values below can only come from the file the form wrote.
  // The printer answer 3 comes back as 2, counted from zero.
  state::ResetProgramState();
  ReadConfig(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Config.FrameColour, 12);
  EXPECT_EQ(Config.AccentColour, 4);
  EXPECT_EQ(Config.ShadeColour4, 1);
  EXPECT_EQ(Config.CurrentColour, 15);
  EXPECT_EQ(Config.PrinterPort, 2);
}

TEST_F(SetupDialogTest, QuittingOrAFileThatCannotBeWrittenEndsTheProgram) {
  BeginInstalled("type 9\nkey Enter\n");
  fs::remove(drive_ / kConfigFileName);
  // Status 0 is the program's own end; a script that ran out would give 3. In the second run it
  // thus also shows that one key was enough for the message.
  EXPECT_EXIT(SetupDialog(2), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(drive_ / kConfigFileName));

  BeginInstalled("type 8\nkey Enter\nkey Enter\n");  // a key for the message
  platform::Config.drives[2].readOnly = true;
  platform::ResetDrives();
  EXPECT_EXIT(SetupDialog(2), ::testing::ExitedWithCode(0), "");
}

// The shipped setup texts stand inside the dialog's frame (columns 9..70) with their fields.
TEST(ShippedSetupTextsTest, ExistAndFitTheirPlaces) {
  struct Place {
    int first, last, column, after;  // after: the columns the field takes behind the text
  } places[] = {
      {2, 10, 18, 0},  {11, 11, 18, 2},   {12, 12, 27, 0},   {30, 33, 10, 0},   {35, 38, 10, 0},
      {39, 39, 10, 2}, {40, 44, 10, 0},   {45, 45, 10, 2},   {46, 48, 10, 0},   {49, 49, 10, 3},
      {50, 50, 10, 0}, {51, 53, 10, 5},   {54, 54, 10, 2},   {60, 62, 10, 0},   {63, 63, 10, 33},
      {64, 64, 10, 0}, {70, 79, 10, 0},   {80, 80, 10, 2},   {90, 90, 10, 0},   {91, 93, 10, 3},
      {94, 94, 10, 2}, {100, 102, 10, 0}, {103, 103, 10, 4}, {110, 110, 10, 0}, {113, 113, 10, 6}};
  std::ifstream file(kInstall / "TRCL_INI.DIA", std::ios::binary);
  const std::string contents{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
  ASSERT_EQ(ReadTextEntries(contents, kSetupFile, Texts.SetupText), 0);
  for (const Place& place : places) {
    for (int number = place.first; number <= place.last; ++number) {
      const std::string& text = SetupText(number);
      EXPECT_NE(text, "") << "setup text " << number;
      // Column 70 is the last inside the frame, so text and field together must end before 71.
      // Text 63, at column 10 with a field of 33, may have at most 28 characters.
      EXPECT_LE(place.column + static_cast<int>(text.size()) + place.after, 71)
          << "setup text " << number;
    }
  }
  EXPECT_LE(SetupText(1).size(), 62u);
  // The number of serial ports stands between 111 and 112, which begins with its blank.
  ASSERT_NE(SetupText(112), "");
  EXPECT_EQ(SetupText(112).front(), ' ');
  // With two columns for the number, 59 characters remain for both texts together: 10 + 59 + 2 =
  // 71.
  EXPECT_LE(10 + SetupText(111).size() + 2 + SetupText(112).size(), 71u);
  // The text tables are global and this test has no fixture, so it empties them itself.
  ResetTextTables();
}

}  // namespace
}  // namespace resources
