/*
 * Runs AskName on scripted keys and checks the answer, the name and the screen it leaves. Begin
 * prepares the screen, the pointer and the dialogue texts and must run before AskName. The keys
 * work in two stages: the first Enter or Esc ends the name field, the next one answers the
 * question.
 */
#include "toolkit/name_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing_tables.h"
#include "platform/video/video_state.h"
#include "support/program_fixture.h"
#include "toolkit/windows.h"

namespace toolkit {
namespace {

class NamePromptTest : public testing_support::ProgramFixture {
 protected:
  void Begin(const std::string& script) {
    Start(18, script);
    engine::BuildDrawingTables();
    BuildPointerImages();
    state::Run.InputMode = 1;  // the keypad: Enter answers with the field under the pointer
    state::Texts.DialogueText[175] = "Cancel";
    state::Texts.DialogueText[176] = "OK";
    state::Texts.DialogueText[177] = "File name:";
  }
};

TEST_F(NamePromptTest, AnswersWithTheNameInCapitals) {
  // The pointer starts on the affirmative field: Enter there answers 1.
  struct Case {
    const char* what;
    const char* before;
    const char* keys;
    int16_t answer;
    const char* after;
  } cases[] = {
      {"upper-cased", "", "type plan.oby\nkey Enter\nkey Enter", 1, "PLAN.OBY"},
      {"edits the old name", "old", "key End\ntype 2\nkey Enter\nkey Enter", 1, "OLD2"},
      {"twelve characters, no wildcards", "", "type a*b?cdefghijklmn\nkey Enter\nkey Enter", 1,
       "ABCDEFGHIJKN"},
      {"an empty field answers 2", "old", "key Del\nkey Del\nkey Del\nkey Enter\nkey Enter", 2,
       "old"},
      {"the negative answer", "old", "type x\nkey Enter\nkey Esc", 2, "old"},
      // The proposed name is replaced by what is typed; after a cursor key it is edited.
      {"Esc in the field still asks", "old", "type x\nkey Esc\nkey Enter", 1, "X"},
      {"typed over the proposal", "PIC1.MSP", "type pic2\nkey Enter\nkey Enter", 1, "PIC2"},
      {"edited after a cursor key", "PIC1.MSP", "key End\ntype x\nkey Enter\nkey Enter", 1,
       "PIC1.MSPX"},
  };
  // Of a*b?cdefghijklmn the * and ? are refused, and a to l fill the twelve places; m then
  // replaces l and n replaces m, hence ABCDEFGHIJKN. Only answer 1 changes the name: an emptied
  // field gives 2 even when confirmed, and the old name stays.
  for (const Case& c : cases) {
    Begin(c.keys);
    const std::vector<uint8_t> before = platform::Video.pixels[0];
    std::string name = c.before;
    // Neither of the two answers, so a call that sets nothing fails the check.
    int16_t answer = -5;
    AskName(name, answer);
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(name, c.after) << c.what;
    EXPECT_EQ(Windows.Stack[1], 0) << c.what;
    // The prompt must put back what it covered, on either answer.
    EXPECT_EQ(platform::Video.pixels[0], before) << c.what;
    EXPECT_EQ(host_.PendingSteps(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace toolkit
