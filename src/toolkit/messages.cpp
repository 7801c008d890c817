#include "toolkit/messages.h"

#include <cstdio>

#include "base/basic_numbers.h"
#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/tunes.h"
#include "platform/video/video_services.h"
#include "state/message_numbers.h"
#include "state/program_state.h"
#include "state/text_tables.h"
#include "toolkit/run_context.h"
#include "toolkit/screen.h"
#include "toolkit/windows.h"

namespace toolkit {

namespace {

using state::Config;

// A message line is centred on column 28, the middle of the message box.
int16_t MessageBoxColumn(const std::string& text) {
  return base::Cint(28 - base::Fix(static_cast<double>(text.size()) / 2));
}

}  // namespace

MessageState Messages;

void ResetMessages() { Messages = MessageState{}; }

// The box of a message: drawn in the cells 13..43 x 11..14 whatever the screen; on the graphics
// screen inside a window with only the acknowledging field, which closes on any answer. In text
// mode (during start-up and at the end) it waits for a key with a character; ignoring the
// function keys keeps a stray command key from skipping a message no one has read.
void MessageBox(const std::string& extra, int16_t n) {
  Messages.LastShown = n;
  if (Messages.Show != nullptr && !Context.MessagesToStandardError) {
    Messages.Show(extra, n);
    return;
  }
  if (Context.MessagesToStandardError) {
    const std::string& text = state::ErrorText(n).empty()
                                  ? state::ErrorText(state::kUnexpectedError)
                                  : state::ErrorText(n);
    std::fprintf(stderr, "message %d: %s%s\n", n, text.c_str(),
                 extra.empty() ? "" : (" (" + extra + ")").c_str());
    return;
  }
  const bool graphics = state::Run.CurrentMode != Config.TextMode;
  if (graphics) {
    int16_t answerX = kAnswerOnly;
    int16_t answerY = 0;
    OpenWindow(13, 10, 66, 14, answerX, answerY);
  }
  platform::SetColours(Config.MessageColour, Config.BackColour);
  ClearCells(13, 11, 43, 14);
  DrawFrame(13, 11, 43, 14);
  SoundError();
  if (state::ErrorText(n).empty()) n = state::kUnexpectedError;
  platform::SetColours(Config.MaxColour, Config.BackColour);
  const std::string& text = state::ErrorText(n);
  platform::WriteText(12, MessageBoxColumn(text), text);
  if (!extra.empty()) platform::WriteText(13, MessageBoxColumn(extra), extra);
  platform::SetColours(Config.CurrentColour, Config.BackColour);
  state::Run.AreaCursorShape = 8;
  state::Run.PointerX = static_cast<int16_t>(58 * Config.CellWidth);
  state::Run.PointerY = static_cast<int16_t>(14 * Config.CellHeight);
  platform::FlushKeyboard();
  if (graphics) {
    int16_t answer = 0;
    WaitAnswer(state::Run.PointerX, state::Run.PointerY, answer);
    return;
  }
  for (;;) {
    int16_t character = 0;
    int16_t scan = 0;
    int16_t shift = 0;
    platform::KeyPoll(character, scan, shift);
    if (character != 0) return;
  }
}

void SoundDone() { platform::PlayTune("T255L20N65"); }
void SoundError() { platform::PlayTune("T64L24N16"); }
void SoundAttention() { platform::PlayTune("T255L64A-B-C+D+EF+G"); }

void WaitTicks(int16_t& count) {
  int16_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  platform::TimeOfDay(hours, minutes, seconds, hundredths);
  int32_t previous = ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
  for (;;) {
    int16_t character = 0;
    int16_t scan = 0;
    int16_t shift = 0;
    platform::KeyPoll(character, scan, shift);
    if (scan == platform::kScanEsc) {
      count = -1;
      return;
    }
    platform::TimeOfDay(hours, minutes, seconds, hundredths);
    const int32_t now = ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
    if (now != previous) {
      --count;
      previous = now;
    }
    if (count <= 0) return;
  }
}

}  // namespace toolkit
