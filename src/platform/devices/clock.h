// The time of day from the 18.2 Hz timer tick of the host's clock.
#pragma once

#include <cstdint>

namespace platform {

// DOS function 2Ch: the time of day as DOS computes it from the tick count.
void TimeOfDay(int16_t& hours, int16_t& minutes, int16_t& seconds, int16_t& hundredths);

// Hundredths of a second since midnight for a tick count.
int32_t TicksToHundredths(uint32_t ticks);

}  // namespace platform
