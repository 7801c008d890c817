#include "drivers/driver_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "drivers/driver_editor.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "state/message_numbers.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/run_context.h"

namespace drivers {
namespace {

// Drive C: on a fresh host directory, which is also the start directory; messages go to standard
// error, so that nothing waits, and the last one shown is kept.
class DriverFilesTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    dir_ = testing_support::FreshTestDirectory("drivers");
    Start(0);
    platform::Config.drives[2].hostDirectory = dir_.string();
    platform::ResetDrives();
    files::BuildDriveList();
    toolkit::Context.MessagesToStandardError = true;
    ResetDriverFiles();
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void Put(const std::string& name, const std::string& text) {
    ASSERT_EQ(platform::WriteWholeFile("C:\\" + name, text), platform::kDosOk) << name;
  }
  static std::string Contents(const std::string& name) {
    std::string text;
    EXPECT_EQ(platform::ReadWholeFile("C:\\" + name, text), platform::kDosOk) << name;
    return text;
  }
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
  // Every filled slot of the editor's table as (type, slot, value).
  static std::vector<std::tuple<int, int, std::string>> FilledSlots() {
    std::vector<std::tuple<int, int, std::string>> filled;
    for (int type = 0; type <= kDeviceTypeCount; ++type) {
      for (int slot = 0; slot <= kDriverKeyCount; ++slot) {
        const std::string& value = DriverFiles.DriverSlotTable[type][slot];
        if (!value.empty()) filled.emplace_back(type, slot, value);
      }
    }
    return filled;
  }
  static void SetSlot(int type, int slot, const std::string& value) {
    DriverFiles.DriverSlotTable[type][slot] = value;
  }

  std::filesystem::path dir_;
};

// A file of 80 key lines after which nothing more is read, not even a wrong line.
std::string EightyKeyLinesThenMore() {
  std::string text = "QV01=8\r\n";
  for (int i = 2; i <= 80; ++i) text += "QV 2=x\r\n";
  return text + "QV 3=late\r\nnot a key line\r\n";
}

TEST_F(DriverFilesTest, TheDrawingProgramReadsKeysAndDecodesControlSequences) {
  struct Case {
    const char* what;
    std::string text;
    std::map<int, std::string> entries;
  } cases[] = {
      {"raster sequences in both key forms, with blanks and a short last group",
       "QV01=1\r\nQV 2=Title  \r\nQV 4=180\r\nQV07=027064\r\nQV 8=02706\r\nQV 9= 27 64\r\n"
       "QV22=013010\r\n",
       {{1, "1"},
        {2, "Title"},
        {4, "180"},
        {7, "\x1b@"},
        {8, "\x1b\x06"},
        {9, "\x1b@"},
        {22, "\r\n"}}},
      {"before key 1 the type is 0; a plotter's keys stay text",
       "QV07=065\r\nQV01=8\r\nQV22=;\r\nQV 8=066\r\n",
       {{7, "A"}, {1, "8"}, {22, ";"}, {8, "066"}}},
      {"the page device decodes only its sequences",
       "QV01=7\r\nQV 4=027\r\nQV16=027069\r\nQV23=027\r\n",
       {{1, "7"}, {4, "027"}, {16, "\033E"}, {23, "027"}}},
      {"LF line ends, empty lines, a lone ; and an empty value",
       "QV01=1\n\n;\nQV 2=\nQV 3=1\n",
       {{1, "1"}, {3, "1"}}},
      {"255 is the last byte a group can give",
       "QV01=1\r\nQV 7=027255\r\n",
       {{1, "1"}, {7, "\x1b\xff"}}},
      {"an empty file is a driver without keys", "", {}},
      {"Ctrl+Z ends the file", "QV01=1\r\nQV 3=1\r\n\x1a", {{1, "1"}, {3, "1"}}},
      {"a key beyond the table is skipped", "QV01=1\r\nQV99=5\r\nQV 3=1", {{1, "1"}, {3, "1"}}},
      {"reading stops after 80 key lines", EightyKeyLinesThenMore(), {{1, "8"}, {2, "x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("TEST.RDV", c.text);
    toolkit::Messages.LastShown = 0;
    DriverKeyTable table;
    table[30] = "left over";
    int16_t result = -9;
    LoadDriverKeys("TEST.RDV", table, kDriverKeyCount, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(toolkit::Messages.LastShown, 0);
    std::map<int, std::string> entries;
    for (int key = 0; key <= kDriverKeyCount; ++key) {
      if (!table[key].empty()) entries[key] = table[key];
    }
    EXPECT_EQ(entries, c.entries);
  }
}

TEST_F(DriverFilesTest, BothReadersRefuseWrongLines) {
  const char* refused[] = {
      "QV01=1\r\n; comment\r\n",  // only a lone ";" is a comment
      "QV01=1\r\nQV7=1\r\n",      // "=" is not the fifth character
      "qv01=1\r\n",               // the prefix is in capitals
      "QV01=1\r\n \r\n",          // a blank line is not empty
      "QV01=9\r\n",               // no such device type
      "QV01=1\r\nQV07=300\r\n",   // not a byte
      "QV01=1\r\nQV07=256\r\n",   // one past the last byte
      "QV01=1\r\nQV07=02A\r\n",   // not a number
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    Put("BAD.RDV", text);
    DriverKeyTable table;
    int16_t result = 0;
    LoadDriverKeys("BAD.RDV", table, kDriverKeyCount, result);
    EXPECT_EQ(result, state::kDriverMalformed);
    EXPECT_EQ(toolkit::Messages.LastShown, state::kDriverMalformed);
    EXPECT_EQ(table, DriverKeyTable{});

    // The editor reads sequences as text, so it only refuses the first five.
    const bool editorRefuses = std::string(text).find("QV07") == std::string::npos;
    std::string name = "BAD", extension = "RDV";
    int16_t type = 1;
    LoadDriverSlots("C:", name, extension, result, type);
    EXPECT_EQ(result, editorRefuses ? state::kDriverMalformed : 0);
    EXPECT_EQ(name, editorRefuses ? "*" : "BAD");
  }
}

TEST_F(DriverFilesTest, AMissingFileIsMessage12) {
  DriverKeyTable table;
  int16_t result = 0;
  LoadDriverKeys("NONE.VDV", table, kDriverKeyCount, result);
  EXPECT_EQ(result, state::kDriverMissing);
  EXPECT_EQ(toolkit::Messages.LastShown, state::kDriverMissing);

  std::string name = "NONE", extension = "VDV";
  int16_t type = 8;
  LoadDriverSlots("C:", name, extension, result, type);
  EXPECT_EQ(result, state::kDriverMissing);
  EXPECT_EQ(name, "*");
  EXPECT_EQ(extension, "*");
  EXPECT_EQ(type, 8);
}

TEST_F(DriverFilesTest, TheEditorMapsKeysOntoTheSlotsOfTheType) {
  using Slots = std::vector<std::tuple<int, int, std::string>>;
  struct Case {
    const char* what;
    std::string text;
    int16_t typeBefore;
    int16_t result;
    int16_t typeAfter;
    Slots slots;
  } cases[] = {
      {"colour printer: key 22 is field 15",
       "QV01=3\r\nQV 3=2\r\nQV22=027\r\nQV23=0104\r\n",
       1,
       0,
       3,
       {{3, 2, "2"}, {3, 15, "027"}, {3, 16, "0104"}}},
      {"plotter: 22, 56 and 58 are fields 3, 37 and 38",
       "QV01=8\r\nQV22=;\r\nQV56=VS\r\nQV58=0\r\nQV73=1\r\n",
       1,
       0,
       8,
       {{8, 3, ";"}, {8, 37, "VS"}, {8, 38, "0"}, {8, 53, "1"}}},
      {"page device: 16 is field 4; key 5 has no slot",
       "QV01=7\r\nQV 5=1\r\nQV16=027\r\n",
       1,
       0,
       7,
       {{7, 4, "027"}}},
      {"a key before key 1 takes the editor's type",
       "QV 3=1\r\nQV01=5\r\nQV 4=300 \r\n",
       2,
       0,
       5,
       {{2, 2, "1"}, {5, 3, "300"}}},
      {"without a type a key before key 1 is dropped", "QV 3=1\r\nQV01=5\r\n", 0, 0, 5, {}},
      {"values before a wrong line stay",
       "QV01=1\r\nQV 2=Kept\r\nwrong\r\nQV 3=1\r\n",
       4,
       state::kDriverMalformed,
       1,
       {{1, 1, "Kept"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("DRV.RDV", c.text);
    SetSlot(6, 9, "from an earlier read");  // every type is emptied
    std::string name = "DRV", extension = "RDV";
    int16_t type = c.typeBefore;
    int16_t result = -9;
    LoadDriverSlots("C:", name, extension, result, type);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(type, c.typeAfter);
    EXPECT_EQ(FilledSlots(), c.slots);
  }
}

TEST_F(DriverFilesTest, TheWriterWritesOnlyFilledSlotsUnderTheirKeys) {
  // An 8-pin printer with an empty title: exactly six lines.
  SetSlot(1, 2, "1");
  SetSlot(1, 3, "180");
  SetSlot(1, 4, "1");
  SetSlot(1, 5, "2");
  SetSlot(1, 6, "027064");
  SetSlot(2, 1, "another type's title");
  std::string extension;
  int16_t result = -9;
  WriteDriver("C:", "EIGHT", extension, 1, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(extension, "RDV");
  EXPECT_EQ(Contents("EIGHT.RDV"),
            Lines({"QV01=1", "QV 3=1", "QV 4=180", "QV 5=1", "QV 6=2", "QV 7=027064"}));
}

TEST_F(DriverFilesTest, EveryFieldOfEveryTypeRoundTrips) {
  // Keys of some slots, which the file must show.
  const std::map<std::pair<int, int>, std::string> keyOf = {
      {{3, 14}, "QV15"}, {{3, 15}, "QV22"}, {{3, 48}, "QV55"}, {{7, 3}, "QV 4"},
      {{7, 4}, "QV16"},  {{8, 2}, "QV 3"},  {{8, 3}, "QV22"},  {{8, 37}, "QV56"},
      {{8, 38}, "QV58"}, {{8, 53}, "QV73"}, {{6, 20}, "QV21"},
  };
  for (int16_t type = 1; type <= kDeviceTypeCount; ++type) {
    SCOPED_TRACE(type);
    ResetDriverFiles();
    for (int slot = 1; slot <= FieldCount(type); ++slot)
      SetSlot(type, slot, "s" + std::to_string(slot));
    const auto written = DriverFiles.DriverSlotTable[type];
    std::string extension;
    int16_t result = -9;
    WriteDriver("C:", "ROUND", extension, type, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(extension, type < 7 ? "RDV" : "VDV");
    const std::string text = Contents("ROUND." + extension);
    for (const auto& [place, key] : keyOf) {
      if (place.first == type) {
        EXPECT_NE(text.find("\r\n" + key + "=s" + std::to_string(place.second) + "\r\n"),
                  std::string::npos)
            << key;
      }
    }
    EXPECT_EQ(text.find("QV57"), std::string::npos);

    ResetDriverFiles();
    std::string name = "ROUND";
    int16_t readType = 0;
    LoadDriverSlots("C:", name, extension, result, readType);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readType, type);
    EXPECT_EQ(DriverFiles.DriverSlotTable[type], written);
  }
}

TEST_F(DriverFilesTest, SavingChecksTheValuesOfTheType) {
  struct Case {
    const char* what;
    int16_t type;
    std::string count, dpi, across, down;
    bool accepted;
  } cases[] = {
      {"an 8-pin printer", 1, "1", "180", "1", "2", true},
      {"two colours on a mono printer", 2, "2", "180", "1", "1", false},
      {"two colours on a colour printer", 4, "2", "180", "1", "1", true},
      {"five colours", 3, "5", "180", "1", "1", false},
      {"three rows on 8 pins", 1, "1", "180", "1", "3", false},
      {"three rows on 24 pins", 2, "1", "180", "1", "3", true},
      {"59 dpi", 5, "1", "59", "1", "1", false},
      {"360 dpi", 5, "1", "360", "1", "1", true},
      {"361 dpi", 6, "1", "361", "1", "1", false},
      {"7 dots across", 6, "1", "300", "7", "1", false},
      {"no dots across", 6, "1", "300", "", "1", false},
      {"five rows", 5, "1", "300", "1", "5", false},
      {"a page device without a count", 7, "", "", "", "", false},
      {"a page device", 7, "1", "", "", "", true},
      {"a plotter with a count", 8, "6", "", "", "", true},
      {"no such type", 9, "1", "180", "1", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDriverFiles();
    std::filesystem::remove(dir_ / "SAVED.RDV");
    std::filesystem::remove(dir_ / "SAVED.VDV");
    if (c.type <= kDeviceTypeCount) {
      SetSlot(c.type, 2, c.count);
      SetSlot(c.type, 3, c.dpi);
      SetSlot(c.type, 4, c.across);
      SetSlot(c.type, 5, c.down);
    }
    toolkit::Messages.LastShown = 0;
    bool asked = false;
    std::string name = "*", extension;
    int16_t result = -9;
    SaveDriver("C:", name, extension, result, c.type, [&](std::string& typed, int16_t& answer) {
      asked = true;
      EXPECT_EQ(typed, "");  // "*" means no name yet
      typed = "SAVED";
      answer = 0;
    });
    EXPECT_EQ(result, c.accepted ? 0 : state::kDriverValueOutOfRange);
    EXPECT_EQ(toolkit::Messages.LastShown, c.accepted ? 0 : state::kDriverValueOutOfRange);
    EXPECT_EQ(asked, c.accepted);
    EXPECT_EQ(platform::FileExists(c.type < 7 ? "C:\\SAVED.RDV" : "C:\\SAVED.VDV"), c.accepted);
  }
}

TEST_F(DriverFilesTest, ASaveThatCannotGoAheadLeavesTheOldFile) {
  struct Case {
    const char* what;
    std::string typed;
    int16_t answer;
    bool readOnly;
    int16_t result;
  } cases[] = {
      {"Escape in the name prompt", "OLD", 1, false, kDriverSaveCancelled},
      {"a name with a point", "O.LD", 0, false, 15},
      {"a write-protected drive", "OLD", 0, true, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Config.drives[2].readOnly = false;
    Put("OLD.VDV", "QV01=8\r\n");
    platform::Config.drives[2].readOnly = c.readOnly;
    ResetDriverFiles();
    SetSlot(8, 2, "3");
    std::string name = "OLD", extension = "VDV";
    int16_t result = -9;
    SaveDriver("C:", name, extension, result, 8, [&](std::string& typed, int16_t& answer) {
      EXPECT_EQ(typed, "OLD");
      typed = c.typed;
      answer = c.answer;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Contents("OLD.VDV"), "QV01=8\r\n");
  }
  platform::Config.drives[2].readOnly = false;
}

// Every driver the installation ships: the drawing program reads it, the editor accepts its
// values and writes it back byte for byte, its type suits its extension and its title says
// what it is for.
TEST_F(DriverFilesTest, TheShippedDriversAreAsTheEditorWritesThem) {
  const std::filesystem::path install =
      std::filesystem::path(TEST_DATA_DIR "/../../../data/install").lexically_normal();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(install)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".RDV" || extension == ".VDV") files.push_back(entry.path().filename());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::filesystem::copy_file(install / file, dir_ / file,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string shipped = Contents(file);
    std::string name = file.substr(0, file.find('.')), extension = file.substr(file.find('.') + 1);
    int16_t type = 0;
    int16_t result = -9;
    LoadDriverSlots("C:", name, extension, result, type);
    ASSERT_EQ(result, 0);
    const bool raster = extension == "RDV";
    EXPECT_TRUE(raster ? type >= 1 && type <= 6 : type == 7 || type == 8) << type;
    const std::string& title = DriverFiles.DriverSlotTable[type][1];
    EXPECT_FALSE(title.empty());
    EXPECT_LE(title.size(), 40u);
    // Every value fits its field on the editor's form.
    for (int16_t slot = 1; slot <= kDriverKeyCount; ++slot) {
      const std::string& value = DriverFiles.DriverSlotTable[type][slot];
      if (value.empty()) continue;
      EXPECT_LE(slot, FieldCount(type)) << "slot " << slot;
      EXPECT_LE(value.size(), static_cast<size_t>(FieldLayout(type, slot).width))
          << "slot " << slot;
    }
    CheckDriverValues(type, result);
    EXPECT_EQ(result, 0);
    std::string written;
    WriteDriver("C:", "REWRITE", written, type, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(written, extension);
    EXPECT_EQ(Contents("REWRITE." + written), shipped);

    DriverKeyTable keys;
    LoadDriverKeys(file, keys, kDriverKeyCount, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(keys[1], std::to_string(type));
    if (file == "DOT9.RDV") {
      EXPECT_EQ(type, 1);
      EXPECT_EQ(keys[7], "\x1b@\x1bU\x01");  // reset, then printing in one direction
      EXPECT_EQ(keys[11], "\x1b*\x05");
    } else if (type == 8) {
      EXPECT_EQ(keys[40], "PA");
      EXPECT_EQ(keys[22], ";");
      EXPECT_EQ(keys[53], "SR");
      // Each colour takes one of the plotter's pens, or none.
      const int pens = std::stoi(keys[3]);
      for (int key = 58; key <= 73; ++key) {
        const int pen = std::stoi(keys[key]);
        EXPECT_TRUE(pen >= 0 && pen <= pens) << "key " << key << " pen " << pen;
      }
    }
  }
}

}  // namespace
}  // namespace drivers
