/*
 * Checks each computed wait from both sides: after it the tick or cursor state has changed, one
 * microsecond sooner it has not.
 */
#include "hosts/pacing/wake_time.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

TEST(WakeTime, NextTickIsTheFirstMomentOfTheNextTick) {
  for (int64_t micros : {int64_t{0}, int64_t{1}, int64_t{54'924}, int64_t{54'925},
                         int64_t{36'000'000'000}, kMicrosPerDay - 54'926, kMicrosPerDay - 1}) {
    const int64_t wait = MicrosToNextTick(micros);
    ASSERT_GT(wait, 0) << micros;
    EXPECT_LE(wait, 54'926) << micros;
    // From the day's last microsecond the sum reaches kMicrosPerDay or more, so TickAt must count
    // on there, not wrap to 0.
    EXPECT_EQ(TickAt(micros + wait), TickAt(micros) + 1) << micros;
    EXPECT_EQ(TickAt(micros + wait - 1), TickAt(micros)) << micros;
  }
}

TEST(WakeTime, NextBlinkIsWhenTheCursorChanges) {
  for (int64_t micros : {int64_t{0}, int64_t{1}, kCursorHalfPeriodMicros - 1,
                         kCursorHalfPeriodMicros, int64_t{987'654'321}}) {
    const int64_t wait = MicrosToNextBlink(micros);
    ASSERT_GT(wait, 0) << micros;
    EXPECT_NE(CursorBlinkOn(micros + wait), CursorBlinkOn(micros)) << micros;
    // Fails a wait that overshoots the change by even one microsecond.
    EXPECT_EQ(CursorBlinkOn(micros + wait - 1), CursorBlinkOn(micros)) << micros;
  }
}

}  // namespace
}  // namespace mode13
