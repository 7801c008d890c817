#include "drivers/driver_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "drivers/driver_files.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"

namespace drivers {
namespace {

namespace fs = std::filesystem;

// The editor on drive C:, a fresh directory holding the installation's text files, with the
// menu drawn and the keys of the script.
class DriverEditorTest : public testing_support::ProgramFixture {
 protected:
  void Begin(const std::string& script) {
    dir_ = testing_support::FreshTestDirectory("qpe");
    const fs::path install =
        fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path() / "data" / "install";
    for (const char* name : {"QPE_DIA.DIA", "QPE_HLP.DIA", "TRCL_ERR.DIA", "DOT9.RDV"}) {
      fs::copy_file(install / name, dir_ / name);
    }
    Start(0, script);
    platform::Config.drives[2].hostDirectory = dir_.string();
    platform::ResetDrives();
    files::BuildDriveList();
    // The shared checks report through the drawing program's box; without waiting here.
    toolkit::Context.MessagesToStandardError = true;
    ResetDriverEditor();
    ReadEditorFiles();
    DrawMainFrame();
    Editor.WorkingDirectory = "C:";
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  static std::string Row(int16_t row, int16_t column, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
      text += static_cast<char>(platform::TextCellCharacter(row, static_cast<int16_t>(column + i)));
    }
    return text;
  }
  static std::string& Slot(int type, int slot) {
    return DriverFiles.DriverSlotTable[static_cast<size_t>(type)][static_cast<size_t>(slot)];
  }

  fs::path dir_;
};

TEST_F(DriverEditorTest, TheTypeFieldOpensOnlyTheFormsOfTypesOneToEight) {
  struct Case {
    const char* typed;
    int16_t screen;
  };
  for (const Case& c : {Case{"3", 3}, Case{"8", 8}, Case{"9", 0}, Case{"0", 0}}) {
    Begin(std::string("type ") + c.typed + "\nkey Enter\n");
    EXPECT_TRUE(RunEditorStep());
    EXPECT_EQ(Editor.Screen, c.screen) << c.typed;
    EXPECT_EQ(Editor.Field, 1);
    TearDown();
  }
}

TEST_F(DriverEditorTest, AFormEditsItsFieldsAndWrapsAround) {
  Begin(
      "type 7\nkey Enter\n"
      "type Page device\nkey Enter\n"  // field 1, on to 2
      "type 0\nkey Up\n"               // field 2: a digits field holding 0 is empty
      "key Up\n"                       // field 1 back to the last, 5
      "type 027064\nkey Down\n"        // field 5, on to 1
      "key Esc\n");
  for (int step = 0; step < 5; ++step) ASSERT_TRUE(RunEditorStep()) << step;
  EXPECT_EQ(Slot(7, 1), "Page device");
  EXPECT_EQ(Slot(7, 2), "");
  EXPECT_EQ(Slot(7, 5), "027064");
  EXPECT_EQ(Editor.Field, 1);
  // The values stand at their places on the form.
  EXPECT_EQ(Row(4, 38, 11), "Page device");
  EXPECT_EQ(Row(5, 21, 2), "  ");
  EXPECT_EQ(Row(19, 21, 6), "027064");
  ASSERT_TRUE(RunEditorStep());
  EXPECT_EQ(Editor.Screen, 0);
  EXPECT_EQ(Slot(7, 5), "027064");  // kept when the form is left
}

TEST_F(DriverEditorTest, SavingWritesTheCurrentTypeAsADriverFile) {
  Begin("key F3\ntype dot\nkey Enter\nkey F10\n");
  Editor.DeviceType = 1;
  Slot(1, 2) = "1";
  Slot(1, 3) = "180";
  Slot(1, 4) = "1";
  Slot(1, 5) = "2";
  Slot(1, 6) = "027064";
  ASSERT_TRUE(RunEditorStep());
  std::string written;
  ASSERT_EQ(platform::ReadWholeFile("C:\\DOT.RDV", written), platform::kDosOk);
  EXPECT_EQ(written, "QV01=1\r\nQV 3=1\r\nQV 4=180\r\nQV 5=1\r\nQV 6=2\r\nQV 7=027064\r\n");
  EXPECT_EQ(Editor.DriverName, "DOT");
  EXPECT_EQ(Editor.DriverExtension, "RDV");
  // The menu shows the file it now works on.
  EXPECT_FALSE(RunEditorStep());
  EXPECT_NE(Row(5, 5, 60).find("C:\\DOT.RDV"), std::string::npos);
}

TEST_F(DriverEditorTest, ValuesOutOfRangeAreNotSavedAndEscapeSavesNothing) {
  Begin("key F3\nkey F3\nkey Esc\n");
  Editor.DeviceType = 2;
  Slot(2, 2) = "2";  // two colours on a black-and-white printer
  Slot(2, 3) = "180";
  Slot(2, 4) = "1";
  Slot(2, 5) = "2";
  ASSERT_TRUE(RunEditorStep());
  EXPECT_EQ(toolkit::Messages.LastShown, state::kDriverValueOutOfRange);
  Slot(2, 2) = "1";
  toolkit::Messages.LastShown = 0;
  ASSERT_TRUE(RunEditorStep());  // the name prompt left with Escape
  EXPECT_EQ(toolkit::Messages.LastShown, 0);
  EXPECT_FALSE(platform::FileExists("C:\\DOT9.RDV.NEW"));
  EXPECT_EQ(Editor.DriverName, "*");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 4);
}

TEST_F(DriverEditorTest, LoadingThroughTheChooserFillsTheTable) {
  Begin("key F4\nkey 1\nkey Enter\n");
  ASSERT_TRUE(RunEditorStep());
  EXPECT_EQ(Editor.DriverName, "DOT9");
  EXPECT_EQ(Editor.DriverExtension, "RDV");
  EXPECT_EQ(Editor.DeviceType, 1);
  EXPECT_EQ(Slot(1, 1), "9-pin dot matrix, 72 x 72 dots per inch");
  EXPECT_EQ(Slot(1, 6), "027064027085001");
  EXPECT_EQ(Slot(1, 10), "027042005");
}

TEST_F(DriverEditorTest, TheChooserWalksIntoSubDirectoriesAndBack) {
  Begin("key 2\nkey Down\nkey Enter\nkey Down\nkey Enter\n");
  fs::create_directory(dir_ / "SUB");
  ASSERT_EQ(platform::WriteWholeFile("C:\\PLOTTER.VDV", "QV01=8\r\nQV 2=Big plotter\r\n"),
            platform::kDosOk);
  ASSERT_EQ(platform::WriteWholeFile("C:\\SUB\\PENS.VDV", "QV01=8\r\n"), platform::kDosOk);
  std::string directory = "C:";
  std::string name = "*";
  std::string extension = "*";
  int16_t result = 0;
  ChooseDriver(directory, name, extension, result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(directory, "C:\\SUB");
  EXPECT_EQ(name, "PENS");
  EXPECT_EQ(extension, "VDV");
}

TEST_F(DriverEditorTest, TheChooserListsDriverTitlesAndCancelsWithoutChanges) {
  Begin("key 2\nkey Up\nkey Esc\nkey x\n");
  ASSERT_EQ(platform::WriteWholeFile("C:\\PLOTTER.VDV", "QV01=8\r\nQV 2=Big plotter\r\n"),
            platform::kDosOk);
  std::string directory = "C:";
  std::string name = "OLD";
  std::string extension = "RDV";
  int16_t result = 0;
  // Seen just before Up: the list of the vector drivers with each one's title.
  ChooseDriver(directory, name, extension, result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(directory, "C:");
  EXPECT_EQ(name, "OLD");
  EXPECT_EQ(extension, "RDV");
  ChooseDriver(directory, name, extension, result);  // neither 1 nor 2
  EXPECT_EQ(result, 2);
  EXPECT_EQ(name, "OLD");
}

TEST_F(DriverEditorTest, TheShippedTextsFitTheirPlaces) {
  Begin("key Esc\n");
  // The help window is 78 columns wide; the choice box of the chooser ends at column 57.
  for (size_t i = 0; i < Editor.HelpLines.size(); ++i) {
    EXPECT_LE(Editor.HelpLines[i].size(), 78u) << "help line " << i + 1;
  }
  for (int text : {1, 2}) EXPECT_LT(44 + EditorText(text).size(), 57u) << "text " << text;
  // The label of the current file keeps a blank (32, or 255 which the reader keeps at the end
  // of a text) before the directory.
  EXPECT_FALSE(RunEditorStep());
  const size_t at = Row(5, 0, 80).find("C:\\*.*");
  ASSERT_NE(at, std::string::npos);
  const int before = platform::TextCellCharacter(5, static_cast<int16_t>(at - 1));
  EXPECT_TRUE(before == ' ' || before == 255) << before;
}

TEST_F(DriverEditorTest, ThePlotterFormNamesWhatEachKeyIsSentFor) {
  Begin("type 8\nkey Enter\nkey Down\n");
  ASSERT_TRUE(RunEditorStep());
  ASSERT_TRUE(RunEditorStep());  // the form drawn, field 1 left with Down
  struct Case {
    int16_t key;
    const char* label;
  };
  const Case cases[] = {
      {22, "Terminator"}, {23, "Separator"},  {33, "Edge wedge"},     {34, "Fill type"},
      {35, "Initialise"}, {38, "Label"},      {39, "Line type"},      {40, "Plot to"},
      {41, "Pen down"},   {43, "Pen width"},  {45, "Pen up"},         {46, "Rectangle fill"},
      {49, "Scale"},      {52, "Select pen"}, {53, "Character size"}, {55, "Filled wedge"},
      {56, "Pen speed"},
  };
  for (const Case& c : cases) {
    const FieldPlace place = FieldLayout(8, SlotOfKey(8, c.key));
    const int16_t labelColumn = place.column == 23 ? 2 : 30;
    const std::string label = c.label;
    EXPECT_EQ(Row(place.row, labelColumn, label.size()), label) << "key " << c.key;
    EXPECT_EQ(platform::TextCellCharacter(place.row, static_cast<int16_t>(place.column - 1)), ' ')
        << "key " << c.key;
  }
}

// Each form with every value as long as its field: every field has a label on its row, and a
// blank (or the frame) on both sides, so that no text runs into a value.
TEST_F(DriverEditorTest, EveryFieldHasALabelAndNoTextTouchesAValue) {
  for (int16_t type = 1; type <= kDeviceTypeCount; ++type) {
    Begin("type " + std::to_string(type) + "\nkey Enter\nkey Down\n");
    for (int16_t slot = 1; slot <= FieldCount(type); ++slot) {
      Slot(type, slot) = std::string(static_cast<size_t>(FieldLayout(type, slot).width), '8');
    }
    ASSERT_TRUE(RunEditorStep());
    ASSERT_TRUE(RunEditorStep());
    std::array<std::array<bool, 80>, 25> inField{};
    for (int16_t slot = 1; slot <= FieldCount(type); ++slot) {
      const FieldPlace place = FieldLayout(type, slot);
      for (int16_t i = 0; i < place.width; ++i) {
        inField[static_cast<size_t>(place.row)][static_cast<size_t>(place.column + i)] = true;
      }
    }
    for (int16_t slot = 1; slot <= FieldCount(type); ++slot) {
      const FieldPlace place = FieldLayout(type, slot);
      const auto at = [&](int column) {
        return platform::TextCellCharacter(place.row, static_cast<int16_t>(column));
      };
      EXPECT_EQ(at(place.column - 1), ' ') << "type " << type << " slot " << slot;
      const int after = at(place.column + place.width);
      EXPECT_TRUE(after == ' ' || after == 186) << "type " << type << " slot " << slot;
      bool labelled = false;
      for (int column = 1; column < place.column - 1; ++column) {
        labelled =
            labelled || (at(column) != ' ' &&
                         !inField[static_cast<size_t>(place.row)][static_cast<size_t>(column)]);
      }
      EXPECT_TRUE(labelled) << "type " << type << " slot " << slot;
    }
    for (int16_t row = 4; row <= 23; ++row) {
      EXPECT_EQ(platform::TextCellCharacter(row, 79), 186) << "type " << type << " row " << row;
    }
    TearDown();
  }
}

// The printer forms say what each value is, and each control code what it is sent for on that
// kind of printer; the help tells about each code.
TEST_F(DriverEditorTest, ThePrinterFormsNameWhatEachCodeIsSentFor) {
  struct Case {
    int16_t type;
    int16_t key;
    const char* label;
  };
  const Case cases[] = {
      {3, 3, "Printer colours"},   {1, 5, "Pixel dots across"}, {2, 6, "down"},
      {1, 7, "Initialise"},        {1, 8, "Band end"},          {2, 9, "Between passes"},
      {1, 10, "(not used)"},       {3, 10, "Colour pass end"},  {4, 11, "Line start"},
      {1, 12, "(not used)"},       {4, 15, "(not used)"},       {3, 22, "Select colour"},
      {5, 7, "Initialise"},        {5, 8, "Row end"},           {6, 9, "(not used)"},
      {6, 11, "Picture start"},    {5, 12, "Row size start"},   {5, 13, "Row size end"},
      {6, 12, "(not used)"},       {5, 14, "Picture end"},      {6, 15, "After picture"},
      {6, 16, "Copies start"},     {5, 17, "Copies end"},       {6, 17, "(not used)"},
      {5, 18, "Top margin start"}, {5, 19, "Top margin end"},   {5, 20, "Left margin start"},
      {5, 21, "Left margin end"},  {6, 21, "(not used)"},
  };
  for (const Case& c : cases) {
    Begin("type " + std::to_string(c.type) + "\nkey Enter\nkey Down\n");
    ASSERT_TRUE(RunEditorStep());
    ASSERT_TRUE(RunEditorStep());
    const FieldPlace place = FieldLayout(c.type, SlotOfKey(c.type, c.key));
    const std::string before = Row(place.row, 0, static_cast<size_t>(place.column));
    EXPECT_NE(before.find(c.label), std::string::npos)
        << "type " << c.type << " key " << c.key << ": " << before;
    if (c.key >= 7 && std::string(c.label) != "(not used)") {
      bool told = false;
      for (const std::string& line : Editor.HelpLines) {
        told = told || line.find(c.label) != std::string::npos;
      }
      EXPECT_TRUE(told) << c.label << " in the help";
    }
    TearDown();
  }
}

TEST_F(DriverEditorTest, TheMenuShowsTheFunctionKeysInsideItsFrame) {
  Begin("key Esc\n");
  EXPECT_FALSE(RunEditorStep());
  const std::string legend = Row(23, 0, 80);
  for (const char* key : {"F1 ", "F2 ", "F3 ", "F4 ", "F10 ", "Esc"}) {
    EXPECT_NE(legend.find(key), std::string::npos) << key << " in " << legend;
  }
  EXPECT_EQ(platform::TextCellCharacter(23, 79), 186);
}

// A value a field starts with is a proposal: the first character typed replaces it, unless a
// key that moves or edits came first. End puts the cursor after the last character.
TEST_F(DriverEditorTest, TheFirstCharacterTypedReplacesTheProposal) {
  struct Case {
    const char* proposal;
    const char* keys;
    const char* result;
  };
  const Case cases[] = {
      {"DOT9.RDV", "type x\n", "x"},
      {"DOT9.RDV", "type xy\n", "xy"},
      {"DOT9", "type *x\n", "x"},  // a refused character leaves the proposal standing
      {"DOT9", "key Home\ntype x\n", "xDOT9"},
      {"DOT9", "key Right\ntype x\n", "DxOT9"},
      {"DOT9", "key End\ntype x\n", "DOT9x"},
      {"DOT9", "key Del\ntype x\n", "xOT9"},
      {"DOT9", "key Backspace\ntype x\n", "xDOT9"},
      {"DOT9.RDV", "key End\nkey Backspace\n", "DOT9.RD"},
      {"", "type 123456789\nkey Backspace\n", "1234567"},
  };
  for (const Case& c : cases) {
    Begin(std::string(c.keys) + "key Enter\n");
    std::string text = c.proposal;
    int16_t exitCode = 0;
    EditorFieldEdit(20, 10, 8, kNameCharacters, text, exitCode);
    EXPECT_EQ(text, c.result) << c.proposal << " with " << c.keys;
    EXPECT_EQ(Row(20, 10, 8), (text + "        ").substr(0, 8)) << c.keys;
    EXPECT_EQ(exitCode, kEditorDown);
    TearDown();
  }
}

TEST_F(DriverEditorTest, TheNamePromptTakesANewNameOverTheCurrentOne) {
  Begin("type x\nkey Enter\n");
  std::string name = "DOT9";
  int16_t result = -1;
  AskDriverName(name, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(name, "X");
}

TEST_F(DriverEditorTest, TheFieldEditorKeepsToItsClass) {
  Begin("type 1a,2\nkey Enter\ntype ab;c\nkey Down\n");
  std::string text;
  int16_t exitCode = 0;
  EditorFieldEdit(20, 10, 5, kDigitCharacters, text, exitCode);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(exitCode, kEditorDown);
  text.clear();
  EditorFieldEdit(20, 10, 8, kNameCharacters, text, exitCode);
  EXPECT_EQ(text, "abc");
}

TEST_F(DriverEditorTest, CharacterTwoHundredTwentyFourIsACharacterNotAKeyPrefix) {
  // Typed with Alt and the keypad it comes with scan code 0; the grey keys bring 224 with theirs.
  Begin("hold Alt\nkey Kp2\nkey Kp2\nkey Kp4\nrelease Alt\nkey Home\ntype x\nkey Enter\n");
  std::string text;
  int16_t exitCode = 0;
  EditorFieldEdit(20, 10, 8, kAnyCharacters, text, exitCode);
  EXPECT_EQ(text, "x\xE0");
  EXPECT_EQ(exitCode, kEditorDown);
}

}  // namespace
}  // namespace drivers
