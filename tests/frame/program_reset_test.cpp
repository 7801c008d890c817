#include "frame/program_reset.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/main_loop.h"
#include "toolkit/run_context.h"

namespace {

// Values the running program leaves behind that a fresh start must not see.
struct LeftoverCase {
  const char* name;
  std::function<void()> leave;
  std::function<bool()> cleared;
};

TEST(ProgramReset, ClearsWhatTheLastRunLeft) {
  const LeftoverCase cases[] = {
      {"text typed with the text tool",
       [] {
         frame::MainLoop.Pending = {"HELLO", 120, 80, 4, 3};
       },
       [] {
         const frame::PendingText& p = frame::MainLoop.Pending;
         return p.text.empty() && p.x == 0 && p.y == 0 && p.colour == 0 && p.size == 1;
       }},
      {"a batch run's switches",
       [] {
         toolkit::Context = {true, true, true, 500};
       },
       [] {
         const toolkit::RunContext& c = toolkit::Context;
         return !c.Unattended && !c.KeyWaitsContinue && !c.MessagesToStandardError &&
                c.PlaybackLineLimit == 0;
       }},
  };
  for (const LeftoverCase& c : cases) {
    c.leave();
    frame::ResetWholeProgram();
    EXPECT_TRUE(c.cleared()) << c.name;
  }
}

}  // namespace
