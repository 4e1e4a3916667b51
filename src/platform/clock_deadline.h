#pragma once
// A moment some seconds after a reading of the BIOS clock. The clock counts
// seconds since midnight and starts again from 0 there; a reading below the
// start belongs to the next day, so a deadline set just before midnight still
// comes instead of leaving a waiting loop stuck.
#include "platform/machine.h"

namespace mode13 {

// The clock reading at which the tick counter returns to 0.
constexpr float kClockDaySeconds = static_cast<float>(1573040 * kSecondsPerTick);

class ClockDeadline {
 public:
  ClockDeadline() = default;
  ClockDeadline(float start, float seconds) : start_(start), deadline_(start + seconds) {}

  bool Reached(float now) const { return Unwrapped(now) >= deadline_; }
  bool Passed(float now) const { return Unwrapped(now) > deadline_; }

 private:
  float Unwrapped(float now) const { return now < start_ ? now + kClockDaySeconds : now; }

  float start_ = 0;
  float deadline_ = 0;
};

}  // namespace mode13
