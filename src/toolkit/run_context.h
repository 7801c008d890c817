// How this run meets its user. The drawing program has a person at the screen; a batch run has
// none, so the program that starts it sets these once and every subsystem asks here.
#pragma once

namespace toolkit {

struct RunContext {
  // Device jobs take the preset options and plotter file instead of asking, show no status
  // window and do not wait at the end.
  bool Unattended = false;
  // A script's wait for a key goes on at once.
  bool KeyWaitsContinue = false;
  // Each message is written to standard error as one line "message N: TEXT (EXTRA)" instead of
  // being shown, and nothing waits.
  bool MessagesToStandardError = false;
};

extern RunContext Context;
void ResetRunContext();

}  // namespace toolkit
