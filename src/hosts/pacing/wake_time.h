#pragma once
// When an idle editor could next see a difference: its clock counts whole BIOS
// ticks (1,573,040 a day), and the text cursor blinks. Until then, and until
// the next window event, the host may sleep.
#include <cstdint>

#include "hosts/display/display_snapshot.h"

namespace mode13 {

constexpr int64_t kTicksPerDay = 1573040;
constexpr int64_t kMicrosPerDay = 86400LL * 1000000;

// Microseconds from a moment to the start of the next clock tick.
constexpr int64_t MicrosToNextTick(int64_t micros_since_midnight) {
  const int64_t tick = micros_since_midnight * kTicksPerDay / kMicrosPerDay;
  const int64_t next = ((tick + 1) * kMicrosPerDay + kTicksPerDay - 1) / kTicksPerDay;
  return next - micros_since_midnight;
}

// Microseconds from a moment to the cursor's next change between lit and dark.
constexpr int64_t MicrosToNextBlink(int64_t micros) {
  return kCursorHalfPeriodMicros - micros % kCursorHalfPeriodMicros;
}

}  // namespace mode13
