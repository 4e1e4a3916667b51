#include "platform/clock_deadline.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

// A reading of the clock at a tick, as the machine gives it (a float), and
// after midnight as a deadline set the day before sees it.
double ReadingAt(int64_t tick) {
  return static_cast<float>(ClockSeconds(tick % kTicksPerDay));
}

// The tick a waiting loop may sleep until is the first whose reading reaches
// the deadline: never later (the loop would see it late), never earlier than
// the one before it (a wake that changes nothing).
TEST(ClockDeadline, FirstTickReachingIsTheTickWhoseReadingReachesIt) {
  const struct {
    const char* what;
    int64_t start_tick;
    double seconds;
  } cases[] = {
      {"at midnight", 0, 0.3},
      {"a marker's blink", 1'000, 0.3},
      {"half a second", 654'321, 0.5},
      {"exactly one tick", 77, kSecondsPerTick},
      {"no time", 500, 0},
      {"late in the day, float readings", kTicksPerDay - 400, 4},
      {"over midnight", kTicksPerDay - 3, 1},
  };
  for (const auto& c : cases) {
    const double start = ReadingAt(c.start_tick);
    const ClockDeadline deadline(start, c.seconds);
    const int64_t tick = deadline.FirstTickReaching();
    EXPECT_TRUE(deadline.Reached(ReadingAt(tick))) << c.what;
    if (tick > c.start_tick) {
      EXPECT_FALSE(deadline.Reached(ReadingAt(tick - 1))) << c.what;
    }
    EXPECT_LE(tick - c.start_tick, static_cast<int64_t>(c.seconds / kSecondsPerTick) + 2) << c.what;
  }
}

}  // namespace
}  // namespace mode13
