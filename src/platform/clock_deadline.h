#pragma once
// A moment some seconds after a reading of the BIOS clock. The clock counts
// seconds since midnight and starts again from 0 there; a reading below the
// start belongs to the next day, so a deadline set just before midnight still
// comes instead of leaving a waiting loop stuck.
#include <cstdint>

#include "platform/bios_clock.h"

namespace mode13 {

class Machine;

class ClockDeadline {
 public:
  ClockDeadline() = default;
  ClockDeadline(double start, double seconds) : start_(start), deadline_(start + seconds) {}

  bool Reached(double now) const { return Unwrapped(now) >= deadline_; }
  bool Passed(double now) const { return Unwrapped(now) > deadline_; }
  double SecondsLeft(double now) const { return deadline_ - Unwrapped(now); }
  // The first tick whose reading, as the machine gives it, reaches the
  // deadline: counted from the midnight before the start, so past a day's
  // ticks when the deadline falls after the next midnight.
  int64_t FirstTickReaching() const;

 private:
  double Unwrapped(double now) const { return now < start_ ? now + kClockDaySeconds : now; }

  double start_ = 0;
  double deadline_ = 0;
};

// Waits until the clock reaches the deadline: through the host, which can
// sleep, up to the tick that reaches it (the clock is read again then, as a
// wait may end late or the day end), instead of reading the clock all along.
void WaitUntilReached(Machine& machine, const ClockDeadline& deadline);

}  // namespace mode13
