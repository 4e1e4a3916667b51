#include "platform/clock_deadline.h"

#include "platform/machine.h"

namespace mode13 {

void WaitUntilReached(Machine& machine, const ClockDeadline& deadline) {
  while (!deadline.Reached(machine.Clock())) machine.WaitForNextTick();
}

}  // namespace mode13
