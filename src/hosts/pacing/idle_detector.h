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
// straddles a step reads as a whole step. A host that times only some of a
// computing editor's calls (see CallSampler) reports the stretches between
// them as unobserved: they count for the length of a stretch, and the shares
// come from the calls it timed. An editor that says it waits for input (its
// main loop between commands) is idle at once: measuring a stretch of it would
// spin for kWindow after every command.
//
// The decision is pure: `Next(state, observation)` gives the state after one
// observation, so that every transition can be tested on its own; the class
// around it keeps the state for a host.
#include <cstdint>

namespace mode13 {

// What a host observes of the editor; `at` and `since` are nanoseconds on a
// steady clock, `amount` a duration.
struct IdleObservation {
  enum class Kind {
    kEnter,           // the editor called the host at `at`
    kClockRead,       // the editor read the clock
    kKeyboardPolled,  // the editor polled the keyboard (after kEnter, before kLeave)
    kPollsServed,     // `amount` polls in a row after the last, which the machine
                      // answered without the host
    kExclude,         // `amount` of the host's time was no per-call work (sleeps,
                      // frames, window events): counted for neither side
    kLeave,           // the host returns to the editor at `at`
    kDisplayChanged,  // the editor changed what the display shows
    kSlept,           // the host returns at `at` after sleeping or waiting as
                      // asked since `since`: nobody's work
    kUnobserved,      // the editor's calls up to `at` were not timed (a host that
                      // samples them): the time counts for the stretch, for
                      // neither side
    kWaitsForInput,   // the editor said it waits for input (its main loop
                      // between commands): idle at once, no stretch to measure
  };
  Kind kind;
  int64_t at = 0;
  int64_t since = 0;
  int64_t amount = 0;
};

struct IdleState {
  int64_t busy_gap = 50'000;
  bool idle = false;
  // The stretch of measurement so far.
  int64_t editor = 0;  // time between host calls
  int64_t host = 0;    // the host's per-call work
  int64_t slept = 0;
  int64_t unobserved = 0;
  int64_t polls = 0;
  int64_t polls_after_clock = 0;
  bool display_changed = false;
  // The call in progress.
  int64_t entered = 0;
  int64_t left = -1;  // the last return to the editor, -1 before the first
  int64_t excluded = 0;
  bool clock_read = false;  // since the last poll
  bool operator==(const IdleState&) const = default;
};

class IdleDetector {
 public:
  static constexpr int64_t kWindow = 20'000'000;  // nanoseconds
  static constexpr int64_t kBusyGap = 50'000;
  static constexpr int kIdleSharePercent = 80;
  static constexpr int kIdleWorkPermille = 20;

  // The state after an observation.
  static IdleState Next(IdleState state, const IdleObservation& seen) {
    Apply(state, seen);
    return state;
  }

  explicit IdleDetector(int64_t busy_gap = kBusyGap) { state_.busy_gap = busy_gap; }

  void Enter(int64_t now) { See({IdleObservation::Kind::kEnter, now}); }
  void ClockRead() { See({IdleObservation::Kind::kClockRead}); }
  void KeyboardPolled() { See({IdleObservation::Kind::kKeyboardPolled}); }
  void PollsServed(int64_t count) { See({IdleObservation::Kind::kPollsServed, 0, 0, count}); }
  void Exclude(int64_t nanoseconds) { See({IdleObservation::Kind::kExclude, 0, 0, nanoseconds}); }
  void Leave(int64_t now) { See({IdleObservation::Kind::kLeave, now}); }
  void DisplayChanged() { See({IdleObservation::Kind::kDisplayChanged}); }
  void Slept(int64_t asleep_since, int64_t now) {
    See({IdleObservation::Kind::kSlept, now, asleep_since});
  }
  void Unobserved(int64_t now) { See({IdleObservation::Kind::kUnobserved, now}); }
  void WaitsForInput() { See({IdleObservation::Kind::kWaitsForInput}); }

  bool Idle() const { return state_.idle; }
  const IdleState& State() const { return state_; }

 private:
  static void Apply(IdleState& state, const IdleObservation& seen) {
    using Kind = IdleObservation::Kind;
    switch (seen.kind) {
      case Kind::kEnter:
        state.entered = seen.at;
        if (state.left < 0) return;
        if (state.idle && seen.at - state.left > state.busy_gap) Become(state, false);
        state.editor += seen.at - state.left;
        return;
      case Kind::kClockRead:
        state.clock_read = true;
        return;
      case Kind::kKeyboardPolled:
        ++state.polls;
        if (state.clock_read) ++state.polls_after_clock;
        state.clock_read = false;
        return;
      case Kind::kPollsServed:
        state.polls += seen.amount;
        return;
      case Kind::kExclude:
        state.excluded += seen.amount;
        return;
      case Kind::kLeave: {
        state.host += seen.at - state.entered - state.excluded;
        state.excluded = 0;
        state.left = seen.at;
        if (state.idle || state.editor + state.host + state.unobserved < kWindow) return;
        const bool waits_for_clock = state.polls > 0 && state.polls_after_clock == state.polls;
        const bool small_share =
            state.editor * 100 < (state.editor + state.host) * kIdleSharePercent;
        Become(state, !state.display_changed && (waits_for_clock || small_share));
        return;
      }
      case Kind::kDisplayChanged:
        if (state.idle) {
          Become(state, false);
          return;
        }
        state.display_changed = true;
        return;
      case Kind::kSlept:
        state.left = seen.at;
        state.excluded = 0;
        if (!state.idle) return;
        state.slept += seen.at - seen.since;
        if (state.slept < kWindow) return;
        Become(state, state.editor * 1000 <= state.slept * kIdleWorkPermille);
        return;
      case Kind::kUnobserved:
        if (state.left >= 0) state.unobserved += seen.at - state.left;
        state.left = seen.at;
        return;
      case Kind::kWaitsForInput:
        if (!state.idle) Become(state, true);
        return;
    }
  }

  // Starts a new stretch of measurement in the given state.
  static void Become(IdleState& state, bool idle) {
    state.idle = idle;
    state.editor = state.host = state.slept = state.unobserved = 0;
    state.polls = state.polls_after_clock = 0;
    state.display_changed = false;
  }

  void See(const IdleObservation& seen) { Apply(state_, seen); }

  IdleState state_;
};

}  // namespace mode13
