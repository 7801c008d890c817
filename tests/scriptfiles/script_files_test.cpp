#include "scriptfiles/script_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/drawing_tables.h"
#include "engine/engine_state.h"
#include "engine/script_lifecycle.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/machine.h"
#include "platform/video/video_services.h"
#include "support/program_fixture.h"
#include "toolkit/pointer.h"

namespace scriptfiles {
namespace {

using engine::Engine;

// A fresh program in text mode whose drive C: is a new host directory, the user directory.
class ScriptFilesTest : public testing_support::ProgramFixture {
 protected:
  // events: a key for every message the test expects; a message without one ends the run.
  // Saving asks on the graphics screen (mode 18), with the keypad pointer.
  void Begin(const std::string& events = "", int16_t mode = 0) {
    Start(mode, events);
    engine::BuildDrawingTables();
    toolkit::BuildPointerImages();
    testing_support::SetSaveTexts();
    engine::ResetEngine();
    files::ResetFileChecks();
    for (int n = 1; n <= 64; ++n) state::Texts.ErrorText[n] = "MESSAGE " + std::to_string(n);
    state::Texts.DialogueText[190] = "Bytes free:";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    drive_ = std::filesystem::path(::testing::TempDir()) /
             (std::string("scripts-") + test->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(drive_);
    std::filesystem::create_directories(drive_);
    platform::Config.drives[2].hostDirectory = drive_.string();
    platform::ResetDrives();
    state::Config.UserDirectory = "C:";
  }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    if (!drive_.empty()) std::filesystem::remove_all(drive_, ignored);
  }

  static void PutFile(const std::string& name, const std::string& contents) {
    ASSERT_EQ(platform::WriteWholeFile("C:\\" + name, contents), 0);
  }
  static std::string FileText(const std::string& name) {
    std::string contents;
    EXPECT_EQ(platform::ReadWholeFile("C:\\" + name, contents), 0);
    return contents;
  }
  static int16_t Load(const std::string& name) {
    int16_t result = -99;
    LoadScript("C:", name, result);
    return result;
  }
  // The text on a row of the text screen, where a message box writes.
  static std::string Row(int16_t row) {
    std::string text;
    for (int16_t column = 0; column < 80; ++column) {
      text += static_cast<char>(platform::TextCellCharacter(row, column));
    }
    return text;
  }

  std::filesystem::path drive_;
};

TEST_F(ScriptFilesTest, LoadingPutsLineNIntoSlotN) {
  const std::string long80 = "LINE," + std::string(75, '1');
  const struct {
    const char* what;
    std::string contents;
    std::vector<std::string> slots;  // slots 1.. as loaded; the rest must be empty
  } cases[] = {
      {"CR LF", "LINE,0,0,1,1\r\nBOX,1,1,2,2\r\n", {"LINE,0,0,1,1", "BOX,1,1,2,2"}},
      {"LF and no last end", "A\nB", {"A", "B"}},
      {"empty lines keep their slots", "A\r\n\r\n\r\nB\r\n", {"A", "", "", "B"}},
      {"cut at 56", long80 + "\r\nC\r\n", {long80.substr(0, 56), "C"}},
      {"trailing blanks dropped",
       "A,1   \r\n   \r\n" + std::string(56, 'x') + "  y\r\n",
       {"A,1", "", std::string(56, 'x')}},
      {"blanks before the cut", "B," + std::string(54, ' ') + "TAIL\r\n", {"B,"}},
      {"a comment", "*note\r\nSTOP\r\n", {"*note", "STOP"}},
      {"end-of-file mark", std::string("A\r\nB\r\n") + '\x1A' + "C\r\n", {"A", "B"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Engine.DrawingScript[0] = "old";
    for (size_t n = 1; n <= 512; ++n) Engine.DrawingScript[n] = "OLD";
    PutFile("DEMO.OBY", c.contents);
    ASSERT_EQ(Load("DEMO.OBY"), 0);
    EXPECT_TRUE(Engine.DrawingScript[0].empty());
    for (size_t n = 1; n <= 512; ++n) {
      const std::string expected = n <= c.slots.size() ? c.slots[n - 1] : "";
      ASSERT_EQ(Engine.DrawingScript[n], expected) << "slot " << n;
    }
  }
}

TEST_F(ScriptFilesTest, LinesBeyondTheLastSlotAreIgnored) {
  Begin();
  std::string contents;
  for (int n = 1; n <= 600; ++n) contents += "LINE," + std::to_string(n) + "\r\n";
  PutFile("LONG.OBY", contents);
  ASSERT_EQ(Load("LONG.OBY"), 0);
  EXPECT_EQ(Engine.DrawingScript[1], "LINE,1");
  EXPECT_EQ(Engine.DrawingScript[512], "LINE,512");
}

TEST_F(ScriptFilesTest, AMissingFileLeavesTheScriptAsItWas) {
  Begin("key Enter\n");
  Engine.DrawingScript[3] = "BOX,1,1,2,2";
  EXPECT_EQ(Load("NONE.OBY"), 3);
  EXPECT_EQ(Engine.DrawingScript[3], "BOX,1,1,2,2");
  EXPECT_NE(Row(13).find("NONE.OBY"), std::string::npos);
}

TEST_F(ScriptFilesTest, TooLittleStringSpaceLeavesTheScriptEmptyWithMessage47) {
  // A full script is reckoned at 54 x 512 = 27648 bytes, with 5000 kept in reserve.
  const struct {
    int32_t stringSpace;
    int16_t result;
  } cases[] = {{32648, 0}, {32647, 47}, {6000, 47}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stringSpace);
    Begin("key Enter\n");
    platform::Config.freeStringSpace = c.stringSpace;
    PutFile("DEMO.OBY", "LINE,0,0,1,1\r\n");
    Engine.DrawingScript[7] = "BOX,1,1,2,2";
    EXPECT_EQ(Load("DEMO.OBY"), c.result);
    EXPECT_EQ(Engine.DrawingScript[1], c.result == 0 ? "LINE,0,0,1,1" : "");
    EXPECT_EQ(Engine.DrawingScript[7], "");
    if (c.result == 0) continue;
    EXPECT_NE(Row(12).find("MESSAGE 47"), std::string::npos);
    const std::string extra = "Bytes free: " + std::to_string(c.stringSpace - 5000);
    EXPECT_NE(Row(13).find(extra), std::string::npos) << Row(13);
  }
}

// The name prompt and the replace question each take their field and then their answer; the
// keypad pointer starts on the affirmative field.
constexpr char kAccept[] = "key Enter\nkey Enter\n";

TEST_F(ScriptFilesTest, SavedScriptsKeepTheirLinesWithCrLfAndLoseTheirGaps) {
  Begin(kAccept, 18);
  Engine.DrawingScript[1] = "SCALE,1,1";
  Engine.DrawingScript[4] = "*between";
  Engine.DrawingScript[9] = "GOTO,4";
  Engine.DrawingScript[512] = "STOP";
  std::string name = "demo";
  int16_t result = -99;
  SaveScript(name, result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(name, "DEMO.OBY");
  EXPECT_EQ(FileText("DEMO.OBY"), "SCALE,1,1\r\n*between\r\nGOTO,4\r\nSTOP\r\n");

  // Loading renumbers the lines: the jump now points at the last line.
  engine::ResetEngine();
  ASSERT_EQ(Load("DEMO.OBY"), 0);
  EXPECT_EQ(Engine.DrawingScript[2], "*between");
  EXPECT_EQ(Engine.DrawingScript[3], "GOTO,4");
  EXPECT_EQ(Engine.DrawingScript[4], "STOP");
  EXPECT_EQ(Engine.DrawingScript[9], "");

  // An empty script replaces the file by an empty one.
  engine::ResetEngine();
  WriteScript("C:", "DEMO.OBY", result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(FileText("DEMO.OBY"), "");
}

TEST_F(ScriptFilesTest, SavingAsksForTheNameAndKeepsTheOldFileUnlessItIsReplaced) {
  // C:\PLAN.OBY holds OLD; the script one line, reckoned at 52 + 2048 bytes.
  const std::string yes = std::string(kAccept) + "type y\n" + kAccept;
  const struct {
    const char* what;
    std::string keys;
    bool readOnly;
    int32_t freeLimit;
    int16_t result;
    const char* name;
    const char* contents;
  } cases[] = {
      {"replaced", yes, false, -1, 0, "PLAN.OBY", "LINE,0,0,1,1\r\n"},
      {"the prompt cancelled", "key Esc\nkey Esc", false, -1, 1, "plan", "OLD"},
      {"not replaced", std::string(kAccept) + "type n\n" + kAccept, false, -1, 1, "PLAN.OBY",
       "OLD"},
      {"a read-only drive", yes + "key Enter", true, -1, 32, "PLAN.OBY", "OLD"},
      {"too little room", yes + "key Enter", false, 2099, 36, "PLAN.OBY", "OLD"},
      {"just enough room", yes, false, 2560, 0, "PLAN.OBY", "LINE,0,0,1,1\r\n"},
      {"another extension", std::string(kAccept) + "key Enter", false, -1, 15, "", "OLD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(c.keys, 18);
    PutFile("PLAN.OBY", "OLD");
    platform::Config.drives[2].readOnly = c.readOnly;
    platform::Config.drives[2].freeLimit = c.freeLimit;
    Engine.DrawingScript[2] = "LINE,0,0,1,1";
    std::string name = std::string(c.what) == "another extension" ? "plan.txt" : "plan";
    int16_t result = -99;
    SaveScript(name, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(FileText("PLAN.OBY"), c.contents);
    EXPECT_EQ(host_.PendingSteps(), 0u);
  }
}

TEST(ScriptFileLinesTest, LineEndsAndTheEndOfFileMark) {
  EXPECT_EQ(ScriptFileLines("A\r\nB\nC"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ScriptFileLines("\r\n\n"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ScriptFileLines("A\x1A\r\nB"), (std::vector<std::string>{"A"}));
  EXPECT_EQ(files::PathIn("C:\\", "X.OBY"), "C:\\X.OBY");
  EXPECT_EQ(files::PathIn("C:\\WORK", "X.OBY"), "C:\\WORK\\X.OBY");
  EXPECT_EQ(files::PathIn("", "X.OBY"), "X.OBY");
}

// A save or a load makes the script the one in the file: nothing is unsaved until it changes;
// a failed save or load changes nothing about that.
TEST_F(ScriptFilesTest, ASavedOrLoadedScriptHasNothingUnsaved) {
  Begin(std::string(kAccept) + "key Enter\n", 18);  // the save, the missing file's message
  Engine.DrawingScript[1] = "SCALE,1,1";
  ASSERT_TRUE(engine::ScriptUnsaved());
  std::string name = "demo";
  int16_t result = -99;
  SaveScript(name, result);
  ASSERT_EQ(result, 0);
  EXPECT_FALSE(engine::ScriptUnsaved());
  Engine.DrawingScript[2] = "CLS";
  EXPECT_TRUE(engine::ScriptUnsaved());
  Engine.DrawingScript[2].clear();
  EXPECT_FALSE(engine::ScriptUnsaved());  // changed back: it is the file's again

  PutFile("OTHER.OBY", "SCALE,2,2\r\n");
  Engine.DrawingScript[2] = "CLS";
  ASSERT_EQ(Load("OTHER.OBY"), 0);
  EXPECT_FALSE(engine::ScriptUnsaved());
  Engine.DrawingScript[2] = "CLS";
  EXPECT_NE(Load("MISSING.OBY"), 0);
  EXPECT_TRUE(engine::ScriptUnsaved());
}

}  // namespace
}  // namespace scriptfiles
