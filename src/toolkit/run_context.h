// How this run meets its user. The drawing program has a person at the screen; a batch run has
// none, so the program that starts it sets these and every subsystem asks here.
#pragma once

#include <cstdint>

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
  // The commands a playback executes before it stops, so a script that loops ends; 0: no limit.
  // Escape keeps working either way.
  int32_t PlaybackLineLimit = 0;
  // The seconds of real time a playback may take before it stops; 0: no limit.
  int32_t PlaybackTimeLimit = 0;
};

extern RunContext Context;
void ResetRunContext();

}  // namespace toolkit
