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
// the display did not change and either the editor's share stays below
// kIdleSharePercent or it read the clock before every keyboard poll (a loop
// that waits for a moment, redrawing its marker on every pass, works hard
// but for nothing: the clock only moves on at the next tick), the editor
// counts as idle and empty polls sleep. It is busy again
// when the display changes, at the first gap of more than kBusyGap between
// host calls, or when its work adds up to more than kIdleWorkPermille of the
// time slept over a stretch of kWindow (a gap right after a sleep is long
// anyway: the caches have gone cold). A host whose clock counts in coarse
// steps (a browser's) sets a longer busy gap: a gap of a few nanoseconds that
// straddles a step reads as a whole step.
#include <cstdint>

namespace mode13 {

class IdleDetector {
 public:
  explicit IdleDetector(int64_t busy_gap = kBusyGap) : busy_gap_(busy_gap) {}

  static constexpr int64_t kWindow = 20'000'000;  // nanoseconds
  static constexpr int64_t kBusyGap = 50'000;
  static constexpr int kIdleSharePercent = 80;
  static constexpr int kIdleWorkPermille = 20;

  // The editor called the host at `now` (nanoseconds on a steady clock).
  void Enter(int64_t now) {
    entered_ = now;
    if (left_ < 0) return;
    const int64_t gap = now - left_;
    if (idle_ && gap > busy_gap_) Become(false);
    editor_ += gap;
  }

  // The editor read the clock.
  void ClockRead() { clock_read_ = true; }

  // The editor polled the keyboard (after Enter, before Leave).
  void KeyboardPolled() {
    ++polls_;
    if (clock_read_) ++polls_after_clock_;
    clock_read_ = false;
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
    const bool waits_for_clock = polls_ > 0 && polls_after_clock_ == polls_;
    Become(!display_changed_ &&
           (waits_for_clock || editor_ * 100 < (editor_ + host_) * kIdleSharePercent));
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
    polls_ = polls_after_clock_ = 0;
    display_changed_ = false;
  }

  int64_t busy_gap_;
  int64_t entered_ = 0;
  int64_t left_ = -1;
  int64_t editor_ = 0;
  int64_t host_ = 0;
  int64_t excluded_ = 0;
  int64_t slept_ = 0;
  int64_t polls_ = 0;
  int64_t polls_after_clock_ = 0;
  bool clock_read_ = false;
  bool display_changed_ = false;
  bool idle_ = false;
};

}  // namespace mode13
