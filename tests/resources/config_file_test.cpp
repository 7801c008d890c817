/*
 * Checks that the configuration survives a trip through its file, that the record keeps its exact
 * byte layout, and that unusable files and failed writes do no damage. A test calls Begin to start
 * the program on a fresh host directory mapped as drive C:, fills the global Config, calls
 * WriteConfig or ReadConfig, and then compares Config or the raw bytes of the host file. Two
 * configurations are in play: platform::Config describes the machine and its drives, while the
 * plain Config is the program's own state and the content of the file. SetAdapterValues is tested
 * here too, as it supplies the screen values the record carries.
 */
#include "resources/config_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "support/case_names.h"
#include "support/program_fixture.h"

namespace resources {
namespace {

namespace fs = std::filesystem;
using state::Config;
using state::Configuration;

// A fresh program on a machine whose drive C: is a new host directory, current at its root.
class ConfigFileTest : public testing_support::ProgramFixture {
 protected:
  // Called by the tests themselves and not from SetUp, because the key script differs between them
  // and some need a fresh drive for each pass of a loop. The drives are reset last, once the new
  // mapping is in place.
  void Begin(const std::string& script = "", platform::DriveMapping mapping = {}) {
    Start(0, script);
    files::ResetFileChecks();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process number keeps test processes that run side by side out of each other's
    // directories. Names of parameterised tests contain a slash, which would make a nested path,
    // so it is replaced.
    std::string name = std::string("cfg-") + test->name() + "-" + std::to_string(::getpid());
    for (char& character : name) {
      if (character == '/') character = '_';
    }
    drive_ = fs::path(::testing::TempDir()) / name;
    // A second Begin in the same test arrives at the same name, so files of the pass before have
    // to go.
    fs::remove_all(drive_);
    fs::create_directories(drive_);
    mapping.hostDirectory = drive_.string();
    // Drives are indexed from A: as 0, so 2 is C:.
    platform::Config.drives[2] = mapping;
    platform::ResetDrives();
  }
  // Has to bear a second run, since the test of the fixture files calls it at the end of a pass
  // and googletest calls it once more. A directory that is already gone is no error for
  // remove_all, and the error code overload keeps other failures from throwing. The path is empty
  // if Begin was not reached.
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    if (!drive_.empty()) fs::remove_all(drive_, ignored);
  }

  // A missing file reads as an empty vector, so callers that index into the result check its size
  // or the write status first.
  std::vector<uint8_t> HostFile(const std::string& name = kConfigFileName) const {
    std::ifstream file(drive_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end of
  // the statement, before a following ReadConfig opens the file.
  void PutHostFile(const std::vector<uint8_t>& bytes) const {
    std::ofstream(drive_ / kConfigFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  fs::path drive_;
};

// Low byte first, then taken as signed: the bytes F9 FF make 0xFFF9, which is -7.
int Word(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The bits are put together low byte first and then copied into the float, so neither the
// alignment of the offset nor the byte order of the host matters.
float Single(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t bits = 0;
  for (size_t k = 0; k < 4; ++k) bits |= static_cast<uint32_t>(bytes[offset + k]) << (8 * k);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The padding of the field is kept, so that tests can check it.
std::string Text(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

// An installation on the 640 x 480 screen with a tablet and both drivers chosen; no value is its
// field's default, so a field lost on the way shows.
void ConfigureTabletInstallation() {
  // Goes first because it writes the screen values and palette entries itself; the values set
  // below have to stand on top of it.
  SetAdapterValues(1);
  Config.SetupChoice = 1;
  Config.CurrentColour = 12;
  Config.FrameColour = 13;
  Config.AccentColour = 2;
  Config.InputDevice = 3;
  Config.MouseSpeed = 9;
  Config.PrinterPort = 2;
  Config.TabletPort = 1;
  Config.TabletResolution = 500;
  Config.TabletWidth = 11.7f;
  Config.TabletHeight = -0.1f;
  Config.TabletButtonBase = 4;
  Config.Palette[3] = -7;
  Config.UserDirectory = "C:";
  Config.RasterDriverName = "EPSON24.RDV";
  Config.VectorDriverName = "PLOT.VDV";
}

// Compares field by field, so a field added to Configuration is checked only once it is listed
// here. The floats are compared exactly, since the file holds their bits and no rounded text.
void ExpectSameConfig(const Configuration& a, const Configuration& b) {
  const int16_t Configuration::*words[] = {
      &Configuration::SetupChoice,      &Configuration::AdapterKind,
      &Configuration::TextMode,         &Configuration::GraphicsMode,
      &Configuration::PlaneCount,       &Configuration::CellWidth,
      &Configuration::CellHeight,       &Configuration::PanelSlot,
      &Configuration::TextRows,         &Configuration::AreaLeft,
      &Configuration::AreaRight,        &Configuration::AreaTop,
      &Configuration::AreaBottom,       &Configuration::MaxColour,
      &Configuration::BackColour,       &Configuration::CurrentColour,
      &Configuration::FrameColour,      &Configuration::AccentColour,
      &Configuration::MessageColour,    &Configuration::ShadeColour1,
      &Configuration::ShadeColour2,     &Configuration::ShadeColour3,
      &Configuration::ShadeColour4,     &Configuration::InputDevice,
      &Configuration::MouseSpeed,       &Configuration::PrinterPort,
      &Configuration::TabletPort,       &Configuration::TabletResolution,
      &Configuration::TabletButtonBase, &Configuration::PaletteMax};
  // The number in the message is the position in the list above, counted from 0: word 5 is
  // CellWidth.
  for (size_t k = 0; k < std::size(words); ++k) EXPECT_EQ(a.*words[k], b.*words[k]) << "word " << k;
  EXPECT_EQ(a.TabletWidth, b.TabletWidth);
  EXPECT_EQ(a.TabletHeight, b.TabletHeight);
  EXPECT_EQ(a.AspectRatio, b.AspectRatio);
  EXPECT_EQ(a.Palette, b.Palette);
  EXPECT_EQ(a.UserDirectory, b.UserDirectory);
  EXPECT_EQ(a.RasterDriverName, b.RasterDriverName);
  EXPECT_EQ(a.VectorDriverName, b.VectorDriverName);
}

TEST_F(ConfigFileTest, AWrittenFileReadsBackIdentically) {
  Begin();
  ConfigureTabletInstallation();
  int16_t status = -1;
  WriteConfig(status);
  ASSERT_EQ(status, 0);
  // Copied after the write and not before it, because WriteConfig first computes the message and
  // shade colours into Config.
  const Configuration written = Config;

  // Without this the values would still be in memory, and a read that stored nothing would pass.
  state::ResetProgramState();
  ReadConfig(status);
  ASSERT_EQ(status, 0);
  ExpectSameConfig(Config, written);
}

TEST_F(ConfigFileTest, TheRecordHasItsFieldsAtTheirOffsets) {
  Begin();
  ConfigureTabletInstallation();
  Config.VectorDriverName = "ALONGERNAME.VDV";  // cut to the 12 characters of its field
  int16_t status = -1;
  WriteConfig(status);
  ASSERT_EQ(status, 0);
  const std::vector<uint8_t> bytes = HostFile();
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  // The first word is the version of the record; a file with another number there is refused.
  EXPECT_EQ(Word(bytes, 0), 320);
  EXPECT_EQ(Word(bytes, 2), 1);     // SetupChoice
  EXPECT_EQ(Word(bytes, 4), 1);     // AdapterKind
  EXPECT_EQ(Word(bytes, 8), 18);    // GraphicsMode
  EXPECT_EQ(Word(bytes, 16), 19);   // PanelSlot
  EXPECT_EQ(Word(bytes, 26), 478);  // AreaBottom
  EXPECT_EQ(Word(bytes, 32), 12);   // CurrentColour
  EXPECT_EQ(Word(bytes, 48), 3);    // InputDevice
  EXPECT_EQ(Word(bytes, 56), 500);  // TabletResolution
  // The floats follow the words without a gap: 58 and 62 are not multiples of four.
  EXPECT_EQ(Single(bytes, 58), 11.7f);
  EXPECT_EQ(Single(bytes, 62), -0.1f);
  EXPECT_EQ(Word(bytes, 66), 4);  // TabletButtonBase
  EXPECT_EQ(Single(bytes, 68), 0.95f);
  EXPECT_EQ(Word(bytes, 72), 0);
  EXPECT_EQ(Word(bytes, 74), 63);  // PaletteMax
  // The palette is 16 words from offset 76, entry k at 76 + 2 * k. It ends at 76 + 32 = 108, where
  // the text fields begin.
  EXPECT_EQ(Word(bytes, 76 + 2 * 3), -7);
  EXPECT_EQ(Word(bytes, 76 + 2 * 15), 63);
  // Text fields have a fixed width and are filled up with blanks: 2 characters and 30 blanks make
  // 32.
  EXPECT_EQ(Text(bytes, 108, 32), "C:" + std::string(30, ' '));
  EXPECT_EQ(Text(bytes, 140, 12), "EPSON24.RDV ");
  EXPECT_EQ(Text(bytes, 152, 12), "ALONGERNAME.");

  // Reading takes the padding off again, but what was cut from the long name on writing does not
  // come back.
  ReadConfig(status);
  EXPECT_EQ(Config.UserDirectory, "C:");
  EXPECT_EQ(Config.RasterDriverName, "EPSON24.RDV");
  EXPECT_EQ(Config.VectorDriverName, "ALONGERNAME.");
}

struct DerivedCase {
  int16_t graphicsMode, maxColour, frameColour, accentColour;
  std::array<int16_t, 5> expected;  // MessageColour, ShadeColour1..4
};

void PrintTo(const DerivedCase& c, std::ostream* os) {
  *os << "mode " << c.graphicsMode << " colours 0.." << c.maxColour << " frame " << c.frameColour
      << " accent " << c.accentColour << " give message and shades";
  for (int16_t colour : c.expected) *os << " " << colour;
}

class DerivedColoursTest : public ConfigFileTest,
                           public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(DerivedColoursTest, AreComputedFromFrameAndAccentBeforeEveryWrite) {
  const DerivedCase& c = GetParam();
  Begin();
  Config.GraphicsMode = c.graphicsMode;
  Config.MaxColour = c.maxColour;
  Config.FrameColour = c.frameColour;
  Config.AccentColour = c.accentColour;
  // Neither success nor failure, so WriteConfig has to set it.
  int16_t status = -1;
  WriteConfig(status);
  ASSERT_EQ(status, 0);
  const std::array<int16_t, 5> derived{Config.MessageColour, Config.ShadeColour1,
                                       Config.ShadeColour2, Config.ShadeColour3,
                                       Config.ShadeColour4};
  EXPECT_EQ(derived, c.expected);
  const std::vector<uint8_t> bytes = HostFile();
  // The message colour is at offset 38 and the four shades follow at 40, 42, 44 and 46.
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(Word(bytes, 38 + 2 * k), c.expected[k]) << k;
}

// The message takes the frame colour and the first shade the accent; further shades count down
// from there and go from 1 to the highest colour, leaving out 0. With accent 2 of 0..15 the shades
// are 2, 1, 15, 14. With only two colours all five become 1, whatever frame and accent say.
INSTANTIATE_TEST_SUITE_P(Shades, DerivedColoursTest,
                         ::testing::Values(DerivedCase{18, 15, 12, 2, {12, 2, 1, 15, 14}},
                                           DerivedCase{16, 15, 9, 15, {9, 15, 14, 13, 12}},
                                           DerivedCase{14, 15, 0, 1, {0, 1, 15, 14, 13}},
                                           DerivedCase{18, 15, 4, 3, {4, 3, 2, 1, 15}},
                                           DerivedCase{17, 1, 12, 2, {1, 1, 1, 1, 1}},
                                           DerivedCase{6, 1, 0, 0, {1, 1, 1, 1, 1}}),
                         [](const auto& test) {
                           return testing_support::Numbered("Mode", test.param.graphicsMode) + "_" +
                                  testing_support::Numbered("Frame", test.param.frameColour) + "_" +
                                  testing_support::Numbered("Accent", test.param.accentColour);
                         });

TEST_F(ConfigFileTest, NoUsableFileLeavesTheConfigurationAndShowsNothing) {
  // No key in the script: a message box would wait for one and end the run.
  Begin();
  // Values unlike the defaults, so that a reset of the configuration on a failed read would show
  // as well.
  ConfigureTabletInstallation();
  const Configuration before = Config;
  int16_t status = -1;
  ReadConfig(status);
  EXPECT_EQ(status, 1);  // missing

  std::vector<uint8_t> record(kConfigRecordSize, 0);
  // 319 is one below the version in use and is stored low byte first, as 63 and 1.
  record[0] = 319 & 0xFF;
  record[1] = 319 >> 8;
  // An adapter choice other than the 1 in Config, so that taking over a field of the refused
  // record would show.
  record[4] = 6;
  PutHostFile(record);
  ReadConfig(status);
  EXPECT_EQ(status, 1);  // another version

  // The version is now right, which leaves the length, one byte short, to be refused.
  record[0] = 320 & 0xFF;
  record[1] = 320 >> 8;
  record.resize(kConfigRecordSize - 1);
  PutHostFile(record);
  ReadConfig(status);
  EXPECT_EQ(status, 1);  // not a whole record
  ExpectSameConfig(Config, before);
}

// A record whose values cannot be this program's is damaged: it is treated as one of another
// version (the setup runs) and nothing of it is taken, so no later shift or index sees it.
TEST_F(ConfigFileTest, ADamagedRecordIsTreatedAsAForeignOne) {
  // The offset is that of a word in the record, and the value replaces that one field while the
  // rest stays valid.
  struct Case {
    const char* what;
    size_t offset;
    int16_t value;
  } cases[] = {
      {"adapter choice 9", 4, 9},      {"planes shifted by 350", 10, 350},
      {"cell height 0", 14, 0},        {"area right beyond the screen", 22, 5000},
      {"current colour 99", 32, 99},   {"pointing device 7", 48, 7},
      {"printer port 5", 52, 5},       {"tablet port -32768", 54, -32768},
      {"tablet buttons 511", 66, 511},
  };
  for (const Case& c : cases) {
    Begin();
    ConfigureTabletInstallation();
    int16_t status = -1;
    WriteConfig(status);
    ASSERT_EQ(status, 0);
    std::vector<uint8_t> record = HostFile();
    // Reading the record before it is altered shows that the one changed field is what causes the
    // refusal below.
    ReadConfig(status);
    ASSERT_EQ(status, 0) << "the undamaged record";
    // The low byte goes first and the sign is kept: 5000 becomes 88 13 and -32768 becomes 00 80 in
    // hex.
    record[c.offset] = static_cast<uint8_t>(c.value & 0xFF);
    record[c.offset + 1] = static_cast<uint8_t>((c.value >> 8) & 0xFF);
    PutHostFile(record);
    // Back to the defaults, which differ from the tablet installation in the record, so a partly
    // accepted record would be noticed.
    state::ResetProgramState();
    const Configuration before = Config;
    ReadConfig(status);
    EXPECT_EQ(status, 1) << c.what;
    ExpectSameConfig(Config, before);
  }
}

struct WriteFailure {
  // Also used as the name of the test, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  bool readOnly;       // C: reports write protection
  bool emptyFloppy;    // the current drive is A:, which holds no disk
  const char* script;  // a key for each message
  int16_t expected;
};

void PrintTo(const WriteFailure& c, std::ostream* os) {
  *os << c.name << (c.readOnly ? " on a write-protected drive" : "")
      << (c.emptyFloppy ? " on an empty floppy drive" : "") << " keys "
      << ::testing::PrintToString(std::string(c.script)) << " gives " << c.expected;
}

class WriteFailureTest : public ConfigFileTest,
                         public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(WriteFailureTest, ShowsItsMessageAndKeepsTheOldFile) {
  const WriteFailure& c = GetParam();
  Begin(c.script);
  int16_t status = -1;
  // Written while the drive is still in order. No message is due here, so the keys of the script
  // remain for the failing write.
  WriteConfig(status);  // the old file
  ASSERT_EQ(status, 0);
  const std::vector<uint8_t> old = HostFile();
  platform::Config.drives[2].readOnly = c.readOnly;
  if (c.emptyFloppy) {
    platform::DriveMapping floppy;
    // The same directory as C:, so if the file were written in spite of the missing disk, it would
    // replace the old one and the comparison at the end would fail.
    floppy.hostDirectory = drive_.string();
    floppy.absent = true;
    platform::Config.drives[0] = floppy;
    platform::Config.startDrive = 0;
  }
  // The mappings have changed since Begin, so the drives are set up again before the second write.
  platform::ResetDrives();
  // Makes the new record differ from the old one; otherwise an overwritten file would look like a
  // kept one.
  Config.CurrentColour = 3;
  WriteConfig(status);
  EXPECT_EQ(status, c.expected);
  EXPECT_EQ(HostFile(), old);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, WriteFailureTest,
    ::testing::Values(
        // C: passes the drive check and DOS refuses the file.
        WriteFailure{"WriteProtectedDisk", true, false, "key Enter\n", 32},
        // Not ready is shown, tested once more and shown again.
        WriteFailure{"EmptyFloppyDrive", false, true, "key Enter\nkey Enter\n", 2}),
    [](const ::testing::TestParamInfo<WriteFailure>& param) { return param.param.name; });

struct AdapterCase {
  int16_t choice, graphicsMode, planes, cellHeight, textRows, maxColour, paletteMax;
  float aspect;
  int16_t panelSlot, areaTop, areaBottom, palette0, palette1;
};

void PrintTo(const AdapterCase& c, std::ostream* os) {
  *os << "choice " << c.choice << " mode " << c.graphicsMode << " planes " << c.planes
      << " cell height " << c.cellHeight << " rows " << c.textRows << " colours 0.." << c.maxColour
      << " palette 0.." << c.paletteMax << " aspect " << c.aspect << " panel " << c.panelSlot
      << " area " << c.areaTop << ".." << c.areaBottom << " palette " << c.palette0 << ","
      << c.palette1;
}

class AdapterValuesTest : public ConfigFileTest,
                          public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(AdapterValuesTest, GiveTheModeItsScreenAreaAndPalette) {
  const AdapterCase& c = GetParam();
  Begin();
  // Values that differ from the expected 0 and 3, so that both must be set by the call.
  Config.BackColour = 4;
  Config.TextMode = 7;
  ASSERT_TRUE(SetAdapterValues(c.choice));
  EXPECT_EQ(Config.AdapterKind, c.choice);
  EXPECT_EQ(Config.GraphicsMode, c.graphicsMode);
  EXPECT_EQ(Config.PlaneCount, c.planes);
  EXPECT_EQ(Config.CellWidth, 8);
  EXPECT_EQ(Config.CellHeight, c.cellHeight);
  EXPECT_EQ(Config.TextRows, c.textRows);
  EXPECT_EQ(Config.MaxColour, c.maxColour);
  EXPECT_EQ(Config.PaletteMax, c.paletteMax);
  EXPECT_EQ(Config.AspectRatio, c.aspect);
  EXPECT_EQ(Config.BackColour, 0);
  EXPECT_EQ(Config.TextMode, 3);
  EXPECT_EQ(Config.PanelSlot, c.panelSlot);
  // The area is 512 pixels wide, 64 to 575, for all choices; only its top and bottom depend on the
  // mode.
  EXPECT_EQ(Config.AreaLeft, 64);
  EXPECT_EQ(Config.AreaRight, 575);
  EXPECT_EQ(Config.AreaTop, c.areaTop);
  EXPECT_EQ(Config.AreaBottom, c.areaBottom);
  EXPECT_EQ(Config.Palette[0], c.palette0);
  EXPECT_EQ(Config.Palette[1], c.palette1);
  EXPECT_EQ(Config.Palette[7], 7);
  EXPECT_EQ(Config.Palette[8], 55);
  EXPECT_EQ(Config.Palette[9], 57);
  EXPECT_EQ(Config.Palette[15], 63);
}

// Rows times cell height is the screen height, and the area runs from one line below the second
// text row to the second last line. For choice 4 that is 25 * 14 = 350, top 2 * 14 + 1 = 29 and
// bottom 350 - 2 = 348. Choices 2 and 3 differ here only in the number kept as AdapterKind.
INSTANTIATE_TEST_SUITE_P(
    Choices, AdapterValuesTest,
    ::testing::Values(AdapterCase{1, 18, 4, 16, 30, 15, 63, 0.95f, 19, 33, 478, 0, 1},
                      AdapterCase{2, 17, 1, 16, 30, 1, 63, 0.95f, 19, 33, 478, 0, 15},
                      AdapterCase{3, 17, 1, 16, 30, 1, 63, 0.95f, 19, 33, 478, 0, 15},
                      AdapterCase{4, 16, 4, 14, 25, 15, 63, 0.75f, 14, 29, 348, 0, 1},
                      AdapterCase{5, 14, 4, 8, 25, 15, 63, 0.43f, 8, 17, 198, 0, 1},
                      AdapterCase{6, 6, 1, 8, 25, 1, 15, 0.43f, 8, 17, 198, 15, 0}),
    [](const auto& test) { return testing_support::Numbered("Choice", test.param.choice); });

TEST_F(ConfigFileTest, AChoiceBeyondTheAdaptersChangesNothing) {
  Begin();
  // A valid choice first, so that there are values a refused one could disturb; 7 and 0 lie just
  // outside the valid 1 to 6.
  ASSERT_TRUE(SetAdapterValues(4));
  const Configuration before = Config;
  EXPECT_FALSE(SetAdapterValues(7));
  EXPECT_FALSE(SetAdapterValues(0));
  ExpectSameConfig(Config, before);
}

// The configuration files of the end-to-end tests, one per adapter choice, are what WriteConfig
// writes for a plain installation with a mouse. TRACELIN_UPDATE_EXPECTED=1 writes them anew.
TEST_F(ConfigFileTest, TheFixtureFilesAreWhatWriteConfigWritesNow) {
  // Textual: the data folder of this test need not exist.
  const fs::path fixtures =
      (fs::path(TEST_DATA_DIR) / ".." / ".." / "fixtures" / "config").lexically_normal();
  const char* update = std::getenv("TRACELIN_UPDATE_EXPECTED");
  for (int16_t choice = 1; choice <= 6; ++choice) {
    // Adds the number of the choice to a failure inside the loop.
    SCOPED_TRACE(choice);
    Begin();
    ASSERT_TRUE(SetAdapterValues(choice));
    // On a two-colour screen 14 and 11 do not exist, so frame and accent both take colour 1 there.
    const bool twoColours = Config.MaxColour == 1;
    Config.CurrentColour = Config.MaxColour;
    Config.FrameColour = twoColours ? int16_t{1} : int16_t{14};
    Config.AccentColour = twoColours ? int16_t{1} : int16_t{11};
    Config.InputDevice = 2;
    Config.MouseSpeed = 2;
    Config.PrinterPort = 0;
    Config.TabletPort = 0;
    Config.TabletResolution = 500;
    Config.UserDirectory = "C:";
    int16_t status = -1;
    WriteConfig(status);
    ASSERT_EQ(status, 0);
    const fs::path expected = fixtures / ("adapter" + std::to_string(choice)) / kConfigFileName;
    // Only the exact value 1 updates. The comparison below still runs and then reads back the copy
    // just made.
    if (update != nullptr && std::string(update) == "1") {
      fs::create_directories(expected.parent_path());
      // By default copy_file fails when the target exists, which is the normal case here.
      fs::copy_file(drive_ / kConfigFileName, expected, fs::copy_options::overwrite_existing);
    }
    // A missing fixture file reads as empty and so fails the comparison instead of passing
    // unnoticed.
    std::ifstream file(expected, std::ios::binary);
    const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
    EXPECT_EQ(committed, HostFile()) << expected;
    // Ends this pass's program and removes its directory before Begin starts the next one.
    TearDown();
  }
}

}  // namespace
}  // namespace resources
