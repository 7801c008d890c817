#include "platform/host/host_signals.h"

#include <signal.h>

#include <initializer_list>

namespace host {

namespace {

volatile sig_atomic_t CloseRequested = 0;
void (*volatile GiveBack)() = nullptr;

void OnInterrupt(int) { CloseRequested = 1; }

void OnEndingSignal(int number) {
  if (GiveBack != nullptr) GiveBack();
  signal(number, SIG_DFL);
  raise(number);
}

void Catch(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A wait for a shell or a printer command goes on after the signal.
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

}  // namespace

void CloseOnInterrupt() { Catch(SIGINT, OnInterrupt); }

bool TakeCloseRequest() {
  if (CloseRequested == 0) return false;
  CloseRequested = 0;
  return true;
}

void EndOnSignals(void (*giveBack)()) {
  GiveBack = giveBack;
  for (int number : {SIGTERM, SIGHUP, SIGQUIT}) Catch(number, OnEndingSignal);
}

}  // namespace host
