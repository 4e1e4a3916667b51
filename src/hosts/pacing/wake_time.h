#pragma once
// When an idle editor could next see a difference: its clock counts whole BIOS
// ticks, and the text cursor blinks. Until then, and until the next input
// event, the host may sleep.
#include <cstdint>

#include "hosts/display/display_snapshot.h"
#include "platform/bios_clock.h"

namespace mode13 {

// Microseconds from a moment to the cursor's next change between lit and dark.
constexpr int64_t MicrosToNextBlink(int64_t micros) {
  return kCursorHalfPeriodMicros - micros % kCursorHalfPeriodMicros;
}

}  // namespace mode13
