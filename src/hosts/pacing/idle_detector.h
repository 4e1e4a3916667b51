#pragma once
// Tells a waiting editor from a computing one, so that an empty keyboard poll
// sleeps only when the editor does nothing but poll.
//
// Both kinds of loop poll the keyboard: the main loop does nothing else, but
// smart blur polls after every pixel, and with a colour cache a pixel can take
// little more time than a poll. Two signs tell them apart. One is where the
// time goes: the host measures the time spent outside it (the editor's own
// work) and its own per-call work (sleeps, frames and window events left out).
// The other is the screen: a computing command shows its progress, a waiting
// one at most blinks a marker now and then. After a stretch of kWindow in which
// the editor's share stays below kIdleSharePercent and the display did not
// change, the editor counts as idle and empty polls sleep. It is busy again
// when the display changes, at the first gap of more than kBusyGap between
// host calls, or when its work adds up to more than kIdleWorkPermille of the
// time slept over a stretch of kWindow (a gap right after a sleep is long
// anyway: the caches have gone cold).
#include <cstdint>

namespace mode13 {

class IdleDetector {
 public:
  static constexpr int64_t kWindow = 20'000'000;  // nanoseconds
  static constexpr int64_t kBusyGap = 50'000;
  static constexpr int kIdleSharePercent = 80;
  static constexpr int kIdleWorkPermille = 20;

  // The editor called the host at `now` (nanoseconds on a steady clock).
  void Enter(int64_t now) {
    entered_ = now;
    if (left_ < 0) return;
    const int64_t gap = now - left_;
    if (idle_ && gap > kBusyGap) Become(false);
    editor_ += gap;
  }

  // Time inside the host that is not its per-call work (sleeping, presenting a
  // frame, fetching window events): counted for neither side.
  void Exclude(int64_t nanoseconds) { excluded_ += nanoseconds; }

  // The host returns to the editor at `now`.
  void Leave(int64_t now) {
    host_ += now - entered_ - excluded_;
    excluded_ = 0;
    left_ = now;
    if (idle_ || editor_ + host_ < kWindow) return;
    Become(!display_changed_ && editor_ * 100 < (editor_ + host_) * kIdleSharePercent);
  }

  // The editor changed what the display shows.
  void DisplayChanged() {
    if (idle_) {
      Become(false);
    } else {
      display_changed_ = true;
    }
  }

  // The host returns at `now` after sleeping or waiting as asked since
  // `asleep_since`: nobody's work.
  void Slept(int64_t asleep_since, int64_t now) {
    left_ = now;
    excluded_ = 0;
    if (!idle_) return;
    slept_ += now - asleep_since;
    if (slept_ < kWindow) return;
    Become(editor_ * 1000 <= slept_ * kIdleWorkPermille);
  }

  bool Idle() const { return idle_; }

 private:
  // Starts a new stretch of measurement in the given state.
  void Become(bool idle) {
    idle_ = idle;
    editor_ = host_ = slept_ = 0;
    display_changed_ = false;
  }

  int64_t entered_ = 0;
  int64_t left_ = -1;
  int64_t editor_ = 0;
  int64_t host_ = 0;
  int64_t excluded_ = 0;
  int64_t slept_ = 0;
  bool display_changed_ = false;
  bool idle_ = false;
};

}  // namespace mode13
