// The real clock of the hosts that run in real time (the window and the terminal): the PC's
// timer ticks counted from local midnight. The headless host keeps a virtual clock instead.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace host {

// The timer ticks at 1193180 / 65536 Hz.
constexpr double kTickMilliseconds = 65536.0 * 1000.0 / 1193180.0;

inline double MillisecondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) * 1000.0 +
         static_cast<double>(millis);
}

inline uint32_t WallTicksSinceMidnight() {
  return static_cast<uint32_t>(MillisecondsSinceMidnight() / kTickMilliseconds);
}

}  // namespace host
