#pragma once
// Which of the editor's clock reads go to the real clock. A loop that does
// nothing but read the clock (the start-up speed test: up to a million reads)
// would spend most of its time in the clock; its reads in a row are served
// from the last real reading, and every n-th read is real, n chosen so that n
// reads take about kBudget. A read is real again whenever the reading could
// have reached `until` (the next tick, the next frame) by then, and the
// first two reads after any other host call (a poll, a wait) are real, so
// the editor sees each tick within about kBudget of when it comes.
#include <algorithm>
#include <cstdint>

namespace mode13 {

class ClockSampler {
 public:
  static constexpr int64_t kBudget = 20'000;  // nanoseconds
  static constexpr int64_t kMostInARow = 4096;

  // The editor called the host for something else than a clock read.
  void OtherCall() { fresh_ = false; }

  // A clock read: true when it must read the real clock.
  bool ReadReal() {
    ++served_;
    if (!fresh_ || served_ >= every_) return true;
    return reading_ + served_ * per_read_ >= until_;
  }

  // The real clock read `now`; nothing the host waits for comes before `until`.
  void Real(int64_t now, int64_t until) {
    if (fresh_ && served_ > 0 && now > reading_) {
      per_read_ = std::max<int64_t>((now - reading_) / served_, 1);
      // Up slowly, down at once: a loop that starts working between its
      // reads reads the real clock again after the first slow one.
      every_ = std::clamp<int64_t>(std::min(2 * every_, kBudget / per_read_), 1, kMostInARow);
    } else if (!fresh_) {
      every_ = 1;
    }
    fresh_ = true;
    served_ = 0;
    reading_ = now;
    until_ = until;
  }

  // The last real reading.
  int64_t Reading() const { return reading_; }

 private:
  bool fresh_ = false;  // the last host call was a real clock read or served
  int64_t served_ = 0;  // reads since the last real one
  int64_t every_ = 1;
  int64_t per_read_ = 1;
  int64_t reading_ = 0;
  int64_t until_ = 0;
};

}  // namespace mode13
