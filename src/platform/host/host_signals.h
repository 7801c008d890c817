// How the hosts take the signals of the system. SIGTERM and SIGHUP end a program at once, as
// they end any program, after the host has given back what it took (the terminal). SIGINT, the
// Ctrl+C of the terminal the program was started from, is the person at the machine asking to
// close it: a host takes it as its close event, so the program asks before anything is lost.
#pragma once

namespace host {

// SIGINT from now on only raises a close request (a batch run keeps Ctrl+C ending it).
void CloseOnInterrupt();

// Whether a close request came since the last call; takes it.
bool TakeCloseRequest();

// SIGTERM, SIGHUP and SIGQUIT end the process at once, calling giveBack first. giveBack runs in
// the signal handler: only async-signal-safe calls.
void EndOnSignals(void (*giveBack)());

}  // namespace host
