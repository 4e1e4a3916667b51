#include "platform/clock_deadline.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"

namespace mode13 {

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
