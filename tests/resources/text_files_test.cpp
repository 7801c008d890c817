/*
 * Checks the reading of the text files at two levels. ReadTextEntries is given contents in memory
 * and a table, and answers 0 or the number of the message for a wrong line. The readers of the
 * three files then run against a DOS drive backed by a host directory, where a missing file or a
 * wrong line ends the program after a message, so those runs happen in a death test. StartOnDrive
 * must come before Put, which writes through that drive.
 */
#include "resources/text_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "platform/video/video_state.h"
#include "state/text_tables.h"
#include "support/program_fixture.h"

namespace resources {

using state::DialogueText;
using state::ErrorText;
using state::SetupText;
using state::Texts;
namespace {

// ---- The line format, on contents in memory ----

struct EntryCase {
  const char* name;
  const TextFileLayout* layout;
  std::string contents;
  size_t number;
  std::string text;
};

// The test framework finds this by its name and argument type, so it must stay in the namespace of
// EntryCase. PrintToString makes the line ends and control characters visible in a failure
// message.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.layout->fileName << " " << ::testing::PrintToString(c.contents) << " gives entry "
      << c.number << " " << ::testing::PrintToString(c.text);
}

class TextEntriesTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TextEntriesTest, StoresTheEntry) {
  const EntryCase& c = GetParam();
  // Index 0 is not used: 65 places hold error texts 1 to 64, and 243 hold texts 1 to 242. The
  // filling with "old" shows whether the reader empties places that the contents do not name.
  std::vector<std::string> table(c.layout == &kErrorFile ? 65 : 243, "old");
  ASSERT_EQ(ReadTextEntries(c.contents, *c.layout, table), 0);
  EXPECT_EQ(table[c.number], c.text);
  // Nothing else is set, and what was there before is gone.
  for (size_t n = 1; n < table.size(); ++n) {
    if (n != c.number) {
      EXPECT_EQ(table[n], "") << n;
    }
  }
}

const std::string k30 = "abcdefghijklmnopqrstuvwxyz0123";

// k30 has 30 different characters, so a wrong cut shows at once. In CutThenTrailingBlanksGo, 26
// letters, three blanks and an x are cut to 28; that drops the x and one blank, and the two blanks
// left at the end then go, leaving 26. Trimming first would find the x at the end and keep both
// blanks. D999 is passed over without an error, and the text behind the end-of-file mark is not
// judged as a line.
INSTANTIATE_TEST_SUITE_P(
    LineForms, TextEntriesTest,
    ::testing::Values(
        EntryCase{"BlankInTheNumber", &kErrorFile, "E5 =Drive not ready\r\n", 5, "Drive not ready"},
        EntryCase{"ZeroInTheNumber", &kErrorFile, "E05=Drive not ready\r\n", 5, "Drive not ready"},
        EntryCase{"NoLineEnd", &kErrorFile, "E 7=no line end", 7, "no line end"},
        EntryCase{"CutToItsLength", &kErrorFile, "E12=" + k30 + "\r\n", 12, k30.substr(0, 28)},
        // The cut comes first, then the blanks it leaves at the end go.
        EntryCase{"CutThenTrailingBlanksGo", &kErrorFile, "E12=" + k30.substr(0, 26) + "   x\r\n",
                  12, k30.substr(0, 26)},
        EntryCase{"LeadingBlanksKept", &kDialogueFile, "D001=  leading kept   \r\n", 1,
                  "  leading kept"},
        EntryCase{"RightAlignedNumber", &kDialogueFile, "D  9=nine\r\n", 9, "nine"},
        EntryCase{"EmptyText", &kDialogueFile, "D005=\r\n", 5, ""},
        EntryCase{"FractionRounded", &kDialogueFile, "D1.6=rounded\r\n", 2, "rounded"},
        EntryCase{"LongestEntry", &kDialogueFile, "D242=" + k30 + k30 + "\r\n", 242, k30 + k30},
        EntryCase{"CommentsEmptyLinesAndTheLastRepeat", &kDialogueFile,
                  ";D001=comment\r\n\r\nD003=x\nD003=last\n", 3, "last"},
        EntryCase{"NumberWithoutPlace", &kDialogueFile, "D999=no place\r\nD004=four\r\n", 4,
                  "four"},
        EntryCase{"EndOfFileMark", &kDialogueFile,
                  std::string("D006=six\r\n") + '\x1A' + "garbage\r\n", 6, "six"},
        EntryCase{"SetupEntry", &kSetupFile, "I124=setup\r\n", 124, "setup"}),
    [](const auto& test) { return std::string(test.param.name); });

struct WrongCase {
  const char* name;
  const TextFileLayout* layout;
  std::string contents;
  int16_t message;
};

void PrintTo(const WrongCase& c, std::ostream* os) {
  *os << c.layout->fileName << " " << ::testing::PrintToString(c.contents) << " gives message "
      << c.message;
}

class WrongLinesTest : public ::testing::TestWithParam<WrongCase> {};

TEST_P(WrongLinesTest, StopAtTheWrongLineWithTheFilesMessage) {
  const WrongCase& c = GetParam();
  // The table starts empty, so "before" in place 1 shows that entries ahead of the wrong line are
  // kept, and an empty place 2 that nothing from that line on was stored.
  std::vector<std::string> table(243);
  EXPECT_EQ(ReadTextEntries(c.contents, *c.layout, table), c.message);
  EXPECT_EQ(table[1], "before");
  EXPECT_EQ(table[2], "");
}

// A valid entry 2 often follows the wrong line and would be stored if the reader skipped the line
// and went on. The number field has a fixed width: E01= is right for the error file, while D02=
// puts the separator one column too early for the dialogue file.
INSTANTIATE_TEST_SUITE_P(
    LineForms, WrongLinesTest,
    ::testing::Values(
        WrongCase{"LowerCaseLetter", &kDialogueFile, "D001=before\r\nd002=lower case\r\n", 52},
        WrongCase{"NumberZero", &kDialogueFile, "D001=before\r\nD000=zero\r\nD002=x\r\n", 52},
        WrongCase{"ShortNumberField", &kDialogueFile, "D001=before\r\nD02=x\r\nD002=x\r\n", 52},
        WrongCase{"NoSeparator", &kDialogueFile, "D001=before\r\nD0021\r\nD002=x\r\n", 52},
        WrongCase{"LineTooShort", &kDialogueFile, "D001=before\r\nD002\r\nD002=x\r\n", 52},
        WrongCase{"NotANumber", &kDialogueFile, "D001=before\r\nDabc=x\r\nD002=x\r\n", 52},
        WrongCase{"LeadingBlank", &kDialogueFile, "D001=before\r\n D002=x\r\nD002=x\r\n", 52},
        WrongCase{"OnlyBlanks", &kDialogueFile, "D001=before\r\n   \r\nD002=x\r\n", 52},
        WrongCase{"AnotherFilesLetter", &kDialogueFile, "D001=before\r\nE002=other file\r\n", 52},
        WrongCase{"ErrorShortNumberField", &kErrorFile, "E01=before\r\nE2=x\r\nE02=x\r\n", 64},
        WrongCase{"ErrorLowerCaseLetter", &kErrorFile, "E01=before\r\ne02=x\r\n", 64},
        WrongCase{"SetupNegativeNumber", &kSetupFile, "I001=before\r\nI-02=x\r\n", 53}),
    [](const auto& test) { return std::string(test.param.name); });

// An entry line with the number right-aligned in its field.
std::string EntryLine(const TextFileLayout& layout, size_t number, const std::string& text) {
  std::string field = std::to_string(number);
  // For the dialogue file the field is three wide, so 9 gets two blanks and the line starts "D
  // 9=". The number must fit its field: with more digits the unsigned subtraction wraps and insert
  // throws.
  field.insert(0, layout.separatorColumn - 1 - field.size(), ' ');
  return layout.keyLetter + field + "=" + text + "\r\n";
}

TEST(TextEntriesLimitTest, TheFirstEntryOverTheLimitEndsTheReading) {
  for (const TextFileLayout* layout : {&kDialogueFile, &kErrorFile}) {
    SCOPED_TRACE(layout->fileName);
    const size_t size = layout == &kErrorFile ? 65 : 243;
    std::string contents;
    for (size_t n = 1; n < size; ++n) {
      contents += EntryLine(*layout, n, "text " + std::to_string(n));
    }
    // The table's limit is already reached, 242 entries for dialogue and 64 for errors. The extra
    // entry must not replace "text 1", and the malformed line after it must not turn the result
    // into an error.
    contents += EntryLine(*layout, 1, "over the limit") + "not looked at\r\n";
    std::vector<std::string> table(size);
    ASSERT_EQ(ReadTextEntries(contents, *layout, table), 0);
    EXPECT_EQ(table[1], "text 1");
    EXPECT_EQ(table[size - 1], "text " + std::to_string(size - 1));
  }
}

TEST(TextEntriesLimitTest, AnEntryWithNoPlaceInTheTableCountsTowardTheLimit) {
  std::string contents;
  for (size_t n = 1; n <= 241; ++n) contents += EntryLine(kDialogueFile, n, "t");
  // Number 500 is not stored but counts as the 242nd entry, so the valid entry for 242 comes one
  // too late and its place stays empty.
  contents += EntryLine(kDialogueFile, 500, "no place") + EntryLine(kDialogueFile, 242, "243rd");
  std::vector<std::string> table(243);
  ASSERT_EQ(ReadTextEntries(contents, kDialogueFile, table), 0);
  EXPECT_EQ(table[241], "t");
  EXPECT_EQ(table[242], "");
}

// ---- The files, through the DOS drives ----

// Drive C: on a fresh host directory, the text-mode machine on the headless host.
class TextFilesTest : public testing_support::ProgramFixture {
 protected:
  void StartOnDrive(const std::string& script, const std::string& directory = "") {
    Start(0, script);
    base_ = testing_support::FreshTestDirectory("readers");
    std::filesystem::create_directories(base_ / directory);
    platform::Config.drives[2].hostDirectory = base_.string();
    platform::Config.startDrive = 2;
    platform::Config.startDirectory = directory;
    platform::ResetDrives();
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    // base_ is empty if the test never started the drive. The error_code overload keeps a failed
    // removal from throwing.
    if (!base_.empty()) std::filesystem::remove_all(base_, ignored);
  }

  static void Put(const std::string& path, const std::string& contents) {
    ASSERT_EQ(platform::WriteWholeFile(path, contents), platform::kDosOk) << path;
  }

  // A row of the text screen without its trailing blanks.
  static std::string ScreenRow(int row) {
    std::string text;
    for (int column = 0; column < platform::kTextColumns; ++column) {
      text += static_cast<char>(platform::Video.cells[0][row * platform::kTextColumns + column]);
    }
    // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // Run in a death test: ends the program and tells on the way out how many script steps were
  // never taken, so a test sees whether the message box before the end took its key.
  void ExpectEndAfterOneMessage(const std::function<void()>& reader) {
    // std::atexit takes a plain function without captures, so the handler reaches the host through
    // this static pointer. A message that took no key would leave one step, and one that wanted a
    // second key would end with status 3 as the script ran out; both fail the check.
    Host = &host_;
    EXPECT_EXIT(
        {
          std::atexit([] { std::fprintf(stderr, "steps left: %zu\n", Host->PendingSteps()); });
          reader();
        },
        ::testing::ExitedWithCode(0), "steps left: 0");
  }

  static inline host::HeadlessHost* Host = nullptr;
  std::filesystem::path base_;
};

TEST_F(TextFilesTest, TheFilesAreReadFromTheCurrentDirectory) {
  StartOnDrive("", "WORK");
  Put("C:\\WORK\\TRCL_ERR.DIA", "; errors\r\nE03=File not found\r\n");
  Put("C:\\WORK\\TRCL_DIA.DIA", "D001=Version\nD242=last\n");
  // A decoy: if the reader looked in the root instead of the current directory WORK, text 1 would
  // come out as this one.
  Put("C:\\TRCL_DIA.DIA", "D001=the root's file\r\n");
  ReadErrorFile();
  ReadDialogueFile();
  EXPECT_EQ(ErrorText(3), "File not found");
  EXPECT_EQ(DialogueText(1), "Version");
  EXPECT_EQ(DialogueText(242), "last");
}

TEST_F(TextFilesTest, AFileOfOnlyCommentsAndEmptyLinesGivesEmptyTexts) {
  StartOnDrive("");
  Put("C:\\TRCL_DIA.DIA", "; nothing here\r\n\r\n;D001=not an entry\r\n");
  Texts.DialogueText[1] = "left over";
  ReadDialogueFile();
  for (int n = 1; n <= 242; ++n) EXPECT_EQ(DialogueText(n), "") << n;
}

TEST_F(TextFilesTest, ALineOfAWrongFormEndsTheProgramAfterItsMessage) {
  struct Case {
    const char* file;
    std::string contents;
    void (*reader)();
  };
  for (const Case& c : {Case{"C:\\TRCL_DIA.DIA", "D001=x\r\nd002=lower case\r\n", ReadDialogueFile},
                        Case{"C:\\TRCL_ERR.DIA", "E01=x\r\ne02=lower case\r\n", ReadErrorFile},
                        Case{"C:\\TRCL_INI.DIA", "I001=x\r\ni002=lower case\r\n", ReadSetupFile}}) {
    SCOPED_TRACE(c.file);
    StartOnDrive("key Enter\n");
    Put(c.file, c.contents);
    ExpectEndAfterOneMessage(c.reader);
  }
}

TEST_F(TextFilesTest, AMissingFileEndsTheProgramAfterItsMessage) {
  for (void (*reader)() : {ReadDialogueFile, ReadErrorFile, ReadSetupFile}) {
    StartOnDrive("key Enter\n");
    ExpectEndAfterOneMessage(reader);
  }
}

TEST_F(TextFilesTest, TheSetupTextsNeedTheirRoomInTheStringSpace) {
  struct Case {
    int32_t freeStringSpace;
    int16_t loaded;
  };
  for (const Case& c : {Case{14519, 0}, Case{14520, 1}}) {
    SCOPED_TRACE(c.freeStringSpace);
    StartOnDrive(c.loaded == 1 ? "" : "key Enter\n");
    // 14520 is the smallest amount that lets the texts load. One less shows the message, takes a
    // key and returns with nothing loaded, without ending the program. The amount shown is 5000
    // lower than the one set: 14519 appears as 9519. Error text 47 and dialogue text 190 are set
    // by hand because their files are not read here.
    platform::Config.freeStringSpace = c.freeStringSpace;
    Texts.ErrorText[47] = "Not enough memory";
    Texts.DialogueText[190] = "Free:";
    Texts.SetupText[2] = "left over";
    Put("C:\\TRCL_INI.DIA", "I001=Setup\r\n");
    ReadSetupFile();
    EXPECT_EQ(Texts.SetupTextLoaded, c.loaded);
    EXPECT_EQ(SetupText(1), c.loaded == 1 ? "Setup" : "");
    EXPECT_EQ(SetupText(2), "");
    EXPECT_EQ(host_.PendingSteps(), 0u);
    if (c.loaded == 0) {
      EXPECT_NE(ScreenRow(12).find("Not enough memory"), std::string::npos);
      EXPECT_NE(ScreenRow(13).find("Free: 9519"), std::string::npos);
    }
  }
}

TEST_F(TextFilesTest, ReleasingTheSetupTextsEmptiesTheirTable) {
  StartOnDrive("");
  Put("C:\\TRCL_INI.DIA", "I140=last\r\n");
  ReadSetupFile();
  ASSERT_EQ(SetupText(140), "last");
  ReleaseSetupText();
  // The number must still be valid to ask for after the release, with an empty text as the answer.
  EXPECT_EQ(SetupText(140), "");
  EXPECT_EQ(Texts.SetupTextLoaded, 0);
}

}  // namespace
}  // namespace resources
