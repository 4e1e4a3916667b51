#pragma once
// The BIOS clock: a tick count since local midnight, 1,573,040 ticks a day
// (about 18.2 a second), read as seconds in whole ticks.
#include <cstdint>

namespace mode13 {

constexpr int64_t kTicksPerDay = 1573040;
constexpr int64_t kMicrosPerDay = 86400LL * 1000000;
constexpr double kSecondsPerTick = 0.054925493;

constexpr int64_t TickAt(int64_t micros_since_midnight) {
  return micros_since_midnight * kTicksPerDay / kMicrosPerDay;
}

// The first microsecond since midnight of a tick.
constexpr int64_t TickStart(int64_t tick) {
  return (tick * kMicrosPerDay + kTicksPerDay - 1) / kTicksPerDay;
}

// Microseconds from a moment to the start of the next clock tick.
constexpr int64_t MicrosToNextTick(int64_t micros_since_midnight) {
  return TickStart(TickAt(micros_since_midnight) + 1) - micros_since_midnight;
}

// The clock reading of a tick count, in seconds.
constexpr double ClockSeconds(int64_t ticks) {
  return static_cast<double>(ticks) * kSecondsPerTick;
}

// The reading at which the count returns to 0.
constexpr double kClockDaySeconds = ClockSeconds(kTicksPerDay);

}  // namespace mode13
