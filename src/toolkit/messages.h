// Messages and sounds: the numbered error message box, the three sounds and the timed pause.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

struct MessageState {
  int16_t LastShown = 0;  // the number of the last message shown, 0 for none
  // A program with a message box of its own (the driver editor) shows the messages of the shared
  // checks in it; null for this one.
  void (*Show)(const std::string& extra, int16_t n) = nullptr;
};

extern MessageState Messages;
void ResetMessages();

// Shows error text n (error text 64 when that text is empty) with the extra line under it, and
// waits for the user.
void MessageBox(const std::string& extra, int16_t n);

void SoundDone();
void SoundError();
void SoundAttention();

// Waits for count changes of the time of day; Esc ends the wait early with count = -1.
void WaitTicks(int16_t& count);

}  // namespace toolkit
