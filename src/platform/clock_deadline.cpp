#include "platform/clock_deadline.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"

namespace mode13 {

int64_t ClockDeadline::FirstTickReaching() const {
  // A reading is a float of whole ticks; after midnight a deadline counts the
  // day's seconds on top (see Unwrapped).
  const auto reading = [](int64_t tick) {
    const auto in_day = static_cast<float>(ClockSeconds(tick % kTicksPerDay));
    return static_cast<double>(in_day) + static_cast<double>(tick / kTicksPerDay) * kClockDaySeconds;
  };
  // A float's rounding moves a reading by far less than a tick.
  int64_t tick = std::max<int64_t>(static_cast<int64_t>(std::floor(deadline_ / kSecondsPerTick)) - 1, 0);
  while (reading(tick) < deadline_) ++tick;
  return tick;
}

void WaitUntilReached(Machine& machine, const ClockDeadline& deadline) {
  for (double now = machine.Clock(); !deadline.Reached(now); now = machine.Clock()) {
    // The clock shows whole ticks, read as floats: up to about the tick that
    // reaches the deadline, never past it (the loop waits the rest).
    const auto ticks =
        static_cast<int64_t>(std::ceil(deadline.SecondsLeft(now) / kSecondsPerTick - 0.1));
    machine.WaitForTicks(std::max<int64_t>(ticks, 1));
  }
}

}  // namespace mode13
