/*
 * Runs PrepareSave and FreeSpace with scripted keys, on DOS drives A: and C: that are directories
 * of the host. Begin starts the program with the script and lays out the drives; a test then sets
 * the drive limits and files, and only after that calls the function. The outcome of a save is
 * read from its result and name, the script steps left unplayed, the file on C: and, where a
 * message is expected, its number and its text in a screenshot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/drawing_tables.h"
#include "files/file_checks.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_files.h"
#include "platform/image/png_file.h"
#include "platform/machine.h"
#include "shot_text.h"
#include "support/program_fixture.h"
#include "toolkit/messages.h"
#include "toolkit/pointer.h"

namespace files {
namespace {

// The name prompt and the replace question take the field and then the answer: the keypad
// pointer starts on the affirmative field, so Enter there answers yes.
constexpr char kAccept[] = "key Enter\nkey Enter\n";

class SavePreparationTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override { dir_ = testing_support::FreshTestDirectory("save"); }
  void TearDown() override {
    ProgramFixture::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The 640 x 480 screen with the keypad pointer; drives C: and A: on new host directories.
  void Begin(const std::string& script) {
    Start(18, script);
    engine::BuildDrawingTables();
    toolkit::BuildPointerImages();
    state::Run.InputMode = 1;
    testing_support::SetSaveTexts();
    for (int n = 1; n <= 64; ++n) state::Texts.ErrorText[n] = "E" + std::to_string(n);
    // One test calls Begin once per case, so the drives are emptied here; otherwise the PLAN.OBY
    // of a replacing case would still be there for the case with no room.
    std::filesystem::remove_all(dir_ / "drives");
    for (const char letter : {'A', 'C'}) {
      const std::filesystem::path directory = dir_ / "drives" / std::string(1, letter);
      std::filesystem::create_directories(directory);
      platform::Config.drives[static_cast<size_t>(letter - 'A')].hostDirectory = directory.string();
    }
    platform::ResetDrives();
  }

  std::string Shot() const { return (dir_ / "shot.png").string(); }

  std::filesystem::path dir_;
};

TEST_F(SavePreparationTest, AsksForTheNameThenChecksItsPlace) {
  struct Case {
    const char* what;
    std::string directory;
    std::string proposal;
    std::string keys;
    bool existing;      // C:\PLAN.OBY holds OLD
    bool readOnly;      // drive A: write-protected
    int32_t freeLimit;  // of drive C:, -1 none
    int16_t result;
    std::string name;
    std::string extra;  // the second line of the last message, "" for none
  } cases[] = {
      {"the prompt cancelled", "C:", "plan", "key Esc\nkey Esc", false, false, -1, 1, "plan", ""},
      {"the extension added", "C:", "plan", kAccept, false, false, -1, 0, "PLAN.OBY", ""},
      {"the extension kept", "C:\\", "Plan.Oby", kAccept, false, false, -1, 0, "PLAN.OBY", ""},
      {"another extension refused", "C:", "plan.txt", std::string(kAccept) + "key Enter", false,
       false, -1, 15, "", "PLAN.TXT.OBY"},
      {"replacing refused", "C:", "plan", std::string(kAccept) + "type n\n" + kAccept, true, false,
       -1, 1, "PLAN.OBY", ""},
      {"replacing cancelled after yes", "C:", "plan",
       std::string(kAccept) + "type y\nkey Enter\nkey Esc", true, false, -1, 1, "PLAN.OBY", ""},
      {"replacing allowed", "C:", "plan", std::string(kAccept) + "type y\n" + kAccept, true, false,
       -1, 0, "PLAN.OBY", ""},
      {"no room", "C:", "plan", std::string(kAccept) + "key Enter", false, false, 1024, 36,
       "PLAN.OBY", "Drive C"},
      {"a write-protected floppy", "A:", "plan", std::string(kAccept) + "key Enter", false, true,
       -1, 32, "PLAN.OBY", "A:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A screenshot while the last message is up, before its Enter.
    std::string keys = c.keys;
    // The search is for the last Enter: in the case with no room the first two Enters answer the
    // name prompt, and the third, which closes the message, comes after the shot.
    if (!c.extra.empty()) keys.insert(keys.rfind("key Enter"), "shot " + Shot() + "\n");
    Begin(keys);
    // Index 0 is A: and 2 is C:. Both settings are written in every case, so false and -1 undo
    // what an earlier case left.
    platform::Config.drives[0].readOnly = c.readOnly;
    platform::Config.drives[2].freeLimit = c.freeLimit;
    if (c.existing) {
      ASSERT_EQ(platform::WriteWholeFile("C:\\PLAN.OBY", "OLD"), 0);
    }

    std::string name = c.proposal;
    // No case expects -9, so a result left unset fails.
    int16_t result = -9;
    // The save asks for 2048 bytes, so a limit of 1024 on C: ends in 36.
    PrepareSave(c.directory, name, ".OBY", 2048, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(name, c.name);
    // A prompt that never came up would leave its keys unplayed.
    EXPECT_EQ(host_.PendingSteps(), 0u);
    // Whatever the answer, the old file is only ever replaced by the writer.
    std::string contents;
    EXPECT_EQ(platform::ReadWholeFile("C:\\PLAN.OBY", contents),
              c.existing ? platform::kDosOk : platform::kDosFileNotFound);
    if (c.existing) {
      EXPECT_EQ(contents, "OLD");
    }
    if (c.extra.empty()) {
      // The replacing cases come through here too: the question is not counted as a message.
      EXPECT_EQ(toolkit::Messages.LastShown, 0);
      continue;
    }
    EXPECT_EQ(toolkit::Messages.LastShown, c.result);
    host::Frame shot;
    ASSERT_TRUE(platform::ReadPng(Shot(), shot));
    EXPECT_EQ(testing_support::TrimmedShotText(shot, 16, 13, 14, 29), c.extra);
  }
}

TEST_F(SavePreparationTest, FreeSpaceIsThatOfTheDriveNamed) {
  Begin("");
  // Only C: gets this limit, so 4096 for an empty directory means it was taken as C:.
  platform::Config.drives[2].freeLimit = 4096;
  platform::Config.drives[0].absent = true;
  struct Case {
    const char* directory;
    int32_t bytes;
  } cases[] = {{"C:\\ANY", 4096}, {"c:", 4096}, {"", 4096}, {"A:", 0}, {"Q:", 0}};
  for (const Case& c : cases) {
    // Starting at -1 shows that the 0 for the absent A: and for Q: was written by FreeSpace.
    int32_t bytes = -1;
    FreeSpace(c.directory, bytes);
    EXPECT_EQ(bytes, c.bytes) << c.directory;
  }
}

}  // namespace
}  // namespace files
