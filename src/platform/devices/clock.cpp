/*
 * Splits the host clock's ticks since midnight into hours, minutes, seconds and hundredths.
 */
#include "platform/devices/clock.h"

#include "platform/machine.h"

namespace platform {

// The product outgrows 32 bits from 656 ticks on, hence the 64-bit arithmetic. 1092 ticks give
// 5997 hundredths, rounded down.
int32_t TicksToHundredths(uint32_t ticks) {
  // The timer runs at 1193180 / 65536 Hz.
  return static_cast<int32_t>(static_cast<uint64_t>(ticks) * 65536ULL * 100ULL / 1193180ULL);
}

void TimeOfDay(int16_t& hours, int16_t& minutes, int16_t& seconds, int16_t& hundredths) {
  NoteClockRead();
  const int32_t total = TicksToHundredths(CurrentHost().GetClock().TicksSinceMidnight());
  hours = static_cast<int16_t>(total / 360000 % 24);
  minutes = static_cast<int16_t>(total / 6000 % 60);
  seconds = static_cast<int16_t>(total / 100 % 60);
  hundredths = static_cast<int16_t>(total % 100);
}

}  // namespace platform
