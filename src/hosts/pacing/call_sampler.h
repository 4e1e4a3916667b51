#pragma once
// Which of the editor's calls of one kind (clock reads, keyboard polls) read
// the real clock. A loop that does nothing but read the clock (the start-up
// speed test: up to a million reads) or poll the keyboard (smart blur polls
// after every pixel) would spend much of its time in the clock, and in a
// browser every reading is a call out of the program. Calls in a row are
// served without a reading: after a real one, the calls that follow are
// served for about kBudget (a host whose readings cost more sets more), and at most for half the
// time left until `until` (the next clock tick, frame or input check), so the real readings close
// in on that moment and the editor sees each tick within a few of its own calls of when it comes.
// The first two calls of a row, and the two after every served stretch, are real: only a call right
// after a real one tells how long one call of the loop takes.
#include <algorithm>
#include <cstdint>

namespace mode13 {

class CallSampler {
 public:
  static constexpr int64_t kBudget = 20'000;  // nanoseconds
  static constexpr int64_t kMostInARow = 4096;

  explicit CallSampler(int64_t budget = kBudget) : budget_(budget) {}

  // The editor called the host for something else: the row ends.
  void OtherCall() { in_row_ = false; }

  // `count` calls in a row were served without one (by the machine, which the
  // host let serve them: see ToServe).
  void Served(int64_t count) { served_ += count; }

  // How many calls in a row after the last real one need no reading.
  int64_t ToServe() const { return in_row_ ? std::max<int64_t>(serve_ - served_, 0) : 0; }

  // A call: true when it must read the real clock.
  bool ReadReal() {
    ++served_;
    return !in_row_ || served_ > serve_;
  }

  // Calls were served since the last real one (the time since then is a
  // stretch of the loop that nobody watched).
  bool AfterServed() const { return in_row_ && served_ > 1; }

  // The real clock read `now`; nothing the host waits for comes before `until`.
  void Real(int64_t now, int64_t until) {
    if (in_row_) {
      // A coarse clock (a browser's) often reads the same after a few calls:
      // they took less than its step.
      const int64_t per_call = std::max<int64_t>((now - reading_) / served_, 1);
      // Up slowly, down at once: a loop that starts working between its calls
      // reads the real clock again after the first slow one. The single call
      // after a served stretch paid for the reading before it: it counts
      // only when it took longer than a whole stretch should.
      const int64_t fits = budget_ / per_call;
      if (!after_stretch_) {
        every_ = std::clamp<int64_t>(std::min(2 * every_, fits), 1, kMostInARow);
      } else if (fits == 0) {
        every_ = 1;
      }
      after_stretch_ = served_ > 1;
      serve_ = after_stretch_ ? 0 : std::min<int64_t>(every_, (until - now) / (2 * per_call)) - 1;
    } else {
      after_stretch_ = false;
      every_ = 1;
      serve_ = 0;
    }
    in_row_ = true;
    served_ = 0;
    reading_ = now;
  }

  // The last real reading.
  int64_t Reading() const { return reading_; }

 private:
  int64_t budget_;
  bool in_row_ = false;  // the calls since the last real one were of this kind
  int64_t served_ = 0;   // calls since the last real one
  int64_t serve_ = 0;    // calls to serve before the next real one
  int64_t every_ = 1;
  int64_t reading_ = 0;
  bool after_stretch_ = false;  // the last real call ended a served stretch
};

}  // namespace mode13
