#include "toolkit/messages.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "toolkit/run_context.h"

namespace toolkit {
namespace {

class MessagesTest : public testing_support::ProgramFixture {};

TEST_F(MessagesTest, WithoutAPersonMessagesGoToStandardErrorAndNothingWaits) {
  Start(18);  // no script: a wait for a key would end the run
  state::Texts.ErrorText[16] = "Included file not found";
  state::Texts.ErrorText[64] = "Unexpected error";
  Context.MessagesToStandardError = true;
  ::testing::internal::CaptureStderr();
  MessageBox("PART.OBY", 16);
  MessageBox("", 18);  // a number without a text shows the text of 64
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "message 16: Included file not found (PART.OBY)\nmessage 18: Unexpected error\n");
  EXPECT_EQ(Messages.LastShown, 18);
}

}  // namespace
}  // namespace toolkit
