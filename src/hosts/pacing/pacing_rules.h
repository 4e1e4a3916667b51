#pragma once
// The pure decisions of a host's pacing, on nanoseconds of a steady clock:
// when a computing editor's calls present a frame and take input events, how
// long a wait sleeps at a time, and how long an idle editor's empty poll
// sleeps. The window and the page differ only in their rules.
//
// Frames and input events keep separate times: a wait that sleeps takes the
// events as it wakes, but only a presented frame restarts the frame interval,
// so frames keep coming at the display's pace however the editor waits.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "hosts/pacing/wake_time.h"

namespace mode13 {

struct PacingRules {
  int64_t frame_interval = 1'000'000'000 / 60;
  // How often a computing editor's calls take input events.
  int64_t events_interval = 1'000'000;
  // A host that shows a frame only once it has given the thread away (a
  // browser) takes its events, which gives that turn, after every frame.
  bool turn_after_frame = false;
  // A wait with less than this left is spun out: sleeping is late by about
  // that much.
  int64_t shortest_sleep = 200'000;
  // How much earlier than the end of a wait a sleep ends.
  int64_t wake_early = 100'000;
  // A wait with at least this left once its frame is shown sleeps to its very
  // end: a host whose sleeps are late by up to wake_early (a browser's timers)
  // would otherwise spin that long at the end of every such wait (each tick
  // of a GIF's frame delay), and a long wait can be a little late.
  int64_t sleep_through = std::numeric_limits<int64_t>::max();
  // How long the calls of one kind in a row that follow a real reading of
  // the clock are served without one (see CallSampler).
  int64_t sampled_stretch = 20'000;
  // An idle editor that has not read the clock since it last slept sees no
  // tick: only an input event or the cursor's blink can change what it does.
  int64_t longest_idle_sleep = 1'000'000'000;
};

// A browser shows a frame only once it has the thread, and its events come
// only then: a turn after every frame, and one a frame's time after the last
// while the editor computes. Waits shorter than 8 ms are spun out: its
// timers are late by a few milliseconds, more than a short wait lasts.
constexpr PacingRules BrowserPacingRules() {
  PacingRules rules;
  rules.events_interval = rules.frame_interval;
  rules.turn_after_frame = true;
  rules.shortest_sleep = 8'000'000;
  rules.wake_early = 4'000'000;
  rules.sleep_through = 20'000'000;
  // Each reading is a call out of the program.
  rules.sampled_stretch = 200'000;
  return rules;
}

constexpr int64_t kNever = std::numeric_limits<int64_t>::min() / 2;

struct PacingTimes {
  int64_t last_frame = kNever;
  int64_t last_events = kNever;
};

struct ServiceDue {
  bool present = false;
  bool take_events = false;
  bool operator==(const ServiceDue&) const = default;
};

// What a call of the editor at `now` does beside its own work.
constexpr ServiceDue DueAt(const PacingRules& rules, const PacingTimes& times, int64_t now) {
  ServiceDue due;
  due.present = now - times.last_frame >= rules.frame_interval;
  due.take_events =
      now - times.last_events >= rules.events_interval || (due.present && rules.turn_after_frame);
  return due;
}

// The first moment after `now` at which something is due.
constexpr int64_t NextDue(const PacingRules& rules, const PacingTimes& times) {
  return std::min(times.last_frame + rules.frame_interval,
                  times.last_events + rules.events_interval);
}

// How long a wait that ends at `deadline` sleeps at `now` (0: it spins): up to
// a little before the end, and never past the next frame while the display
// may still show something new. A waiting editor draws nothing: once a frame
// of the wait has shown what it drew, only an input event or `next_change`
// (the cursor's next blink; kNoChange without one) can change the display.
constexpr int64_t kNoChange = std::numeric_limits<int64_t>::max() / 2;

constexpr int64_t WaitSleep(const PacingRules& rules, const PacingTimes& times, int64_t now,
                            int64_t deadline, bool display_current = false,
                            int64_t next_change = kNoChange) {
  const int64_t left = deadline - now;
  if (left < rules.shortest_sleep) return 0;
  const int64_t until_change =
      display_current ? next_change - now : times.last_frame + rules.frame_interval - now;
  const bool through = display_current && left >= rules.sleep_through;
  const int64_t sleep = std::min(through ? left : left - rules.wake_early, until_change);
  return sleep > 0 ? sleep : 0;
}

// What an idle editor could next see change.
constexpr int64_t kNoWakeTick = -1;
struct IdleView {
  int64_t now_micros = 0;  // on the host's steady clock, for the cursor's phase
  int64_t micros_since_midnight = 0;
  bool clock_watched = false;  // the editor read the clock since it last slept
  bool cursor_blinks = false;
  // The clock tick the editor waits for (it sees no earlier tick as a
  // change), or kNoWakeTick: every tick may be one.
  int64_t wake_tick = kNoWakeTick;
};

// How long an idle editor's empty poll sleeps, in nanoseconds (an input event
// ends the sleep early).
constexpr int64_t IdleSleep(const PacingRules& rules, const IdleView& view) {
  int64_t wake = rules.longest_idle_sleep / 1000;
  if (view.clock_watched) {
    int64_t to_tick = MicrosToNextTick(view.micros_since_midnight);
    if (view.wake_tick != kNoWakeTick) {
      to_tick = std::max(to_tick, TickStart(view.wake_tick) - view.micros_since_midnight);
    }
    wake = std::min(wake, to_tick);
  }
  if (view.cursor_blinks) wake = std::min(wake, MicrosToNextBlink(view.now_micros));
  return wake * 1000;
}

}  // namespace mode13
