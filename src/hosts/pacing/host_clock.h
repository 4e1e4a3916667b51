#pragma once
// The clock of a host on a real machine: nanoseconds on a steady clock since
// the host started, and the time of day from them. Like the BIOS tick count,
// the time of day runs on from the moment read at start, so a change of the
// system clock or of summer time does not make it jump.
#include <chrono>
#include <cstdint>

#include "hosts/pacing/local_time.h"
#include "platform/bios_clock.h"

namespace mode13 {

class HostClock {
 public:
  HostClock() : start_(Clock::now()), start_micros_since_midnight_(LocalMicrosSinceMidnight()) {}

  int64_t NowNanos() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
  }

  // The time of day at a moment of NowNanos.
  int64_t MicrosSinceMidnight(int64_t now) const {
    return (start_micros_since_midnight_ + now / 1000) % kMicrosPerDay;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  int64_t start_micros_since_midnight_;
};

}  // namespace mode13
