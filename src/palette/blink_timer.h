#pragma once
// Half-periods of the palette editor's blinks, timed by the BIOS clock. The
// clock counts seconds since midnight and starts again from 0 at midnight, so
// a half-period is measured as time elapsed since its start, across the wrap,
// rather than as a deadline the clock might never pass.
#include "platform/machine.h"

namespace mode13 {

// The clock value at which the tick counter returns to 0.
constexpr float kClockDaySeconds = static_cast<float>(1573040 * kSecondsPerTick);

class BlinkTimer {
 public:
  void Start(float now, float seconds) {
    start_ = now;
    length_ = seconds;
  }
  bool Ended(float now) const {
    float elapsed = now - start_;
    if (elapsed < 0) elapsed += kClockDaySeconds;
    return elapsed > length_;
  }

 private:
  float start_ = 0;
  float length_ = 0;
};

}  // namespace mode13
