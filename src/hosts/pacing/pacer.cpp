#include "hosts/pacing/pacer.h"

#include <algorithm>
#include <utility>

#include "platform/machine.h"

namespace mode13 {
namespace {

constexpr int64_t kSleepStep = 1'000'000;

}  // namespace

void Pacer::TakeServedPolls(Machine& machine) {
  const int64_t served = machine.TakeServedPolls();
  if (served == 0) return;
  polls_.Served(served);
  idle_.PollsServed(served);
}

void Pacer::PollKeyboard(Machine& machine, bool buffer_empty) {
  const int64_t wake_tick = std::exchange(wake_tick_, kNoWakeTick);
  TakeServedPolls(machine);
  clock_reads_.OtherCall();
  idle_.KeyboardPolled();
  // An idle editor's polls sleep, and are timed; a computing one's are sampled,
  // and the machine serves those between the samples.
  if (!polls_.ReadReal() && !idle_.Idle()) return;
  const int64_t now = host_.NowNanos();
  if (polls_.AfterServed()) idle_.Unobserved(now);
  idle_.Enter(now);
  const auto may_sleep = [&] {
    return buffer_empty && machine.KeyBufferEmpty() && idle_.Idle() && host_.MaySleep();
  };
  // A poll that sleeps gives the browser its turn there, and takes the events
  // as it wakes: the frame presented first needs no turn of its own.
  const bool presented = Service(machine, now, may_sleep()).present;
  const bool sleep = may_sleep();
  const int64_t done = host_.NowNanos();
  idle_.Leave(done);
  polls_.Real(done, Until(done));
  if (sleep) {
    SleepWhileIdle(machine, done, wake_tick, presented);
    polls_.OtherCall();
  } else if (!idle_.Idle()) {
    machine.ServePolls(polls_.ToServe());
  }
}

void Pacer::OnClockRead(Machine& machine) {
  TakeServedPolls(machine);
  polls_.OtherCall();
  idle_.ClockRead();
  clock_watched_ = true;
  reading_for_clock_ = true;
  if (!clock_reads_.ReadReal()) return;
  const int64_t now = host_.NowNanos();
  if (clock_reads_.AfterServed()) idle_.Unobserved(now);
  idle_.Enter(now);
  Service(machine, now);
  const int64_t done = host_.NowNanos();
  idle_.Leave(done);
  reading_micros_ = host_.MicrosSinceMidnight(done);
  clock_reads_.Real(done, Until(done));
}

int64_t Pacer::MicrosSinceMidnight() {
  if (reading_for_clock_) {
    reading_for_clock_ = false;
    return reading_micros_;
  }
  return host_.MicrosSinceMidnight(host_.NowNanos());
}

int64_t Pacer::Until(int64_t now) {
  // The time of day counts whole microseconds: the tick may come up to one
  // earlier than the reading's own microsecond says.
  const int64_t next_tick = now + MicrosToNextTick(host_.MicrosSinceMidnight(now)) * 1000 - 999;
  return std::min(next_tick, NextDue(rules_, times_));
}

void Pacer::Wait(Machine& machine, double milliseconds) {
  TakeServedPolls(machine);
  clock_reads_.OtherCall();
  polls_.OtherCall();
  const int64_t start = host_.NowNanos();
  idle_.Enter(start);
  const int64_t deadline = start + static_cast<int64_t>(milliseconds * 1e6);
  // Whether a frame of this wait shows all the editor drew, with no input
  // event taken and no blink of the cursor since: then nothing is due.
  bool current = false;
  for (int64_t now = start; now < deadline; now = host_.NowNanos()) {
    if (!current && Service(machine, now).present) current = true;
    const int64_t before = host_.NowNanos();
    const int64_t change = NextChange(machine, before);
    const int64_t sleep = WaitSleep(rules_, times_, before, deadline, current, change);
    if (sleep > 0) {
      host_.Sleep(machine, sleep);
      const int64_t after = host_.NowNanos();
      times_.last_events = after;
      // Woken before its time (hosts sleep in whole milliseconds): an input
      // event came.
      if (after + kSleepStep < before + sleep || after >= change) current = false;
    }
  }
  idle_.Slept(start, host_.NowNanos());
}

int64_t Pacer::NextChange(Machine& machine, int64_t now) {
  if (machine.Mode() != kTextMode || !machine.Console().CursorVisible()) return kNoChange;
  return now + MicrosToNextBlink(now / 1000) * 1000;
}

ServiceDue Pacer::Service(Machine& machine, int64_t now, bool sleeps_next) {
  const ServiceDue due = DueAt(rules_, times_, now);
  if (!due.present && !due.take_events) return due;
  if (due.present) PresentNow(machine, now, sleeps_next);
  // A frame that showed something took its turn; one that showed nothing
  // needs none (in a page each turn is an unwinding of the whole program),
  // nor does a call that sleeps next.
  if (!sleeps_next && due.take_events && now - times_.last_events >= rules_.events_interval) {
    TakeEvents(machine, now);
  }
  idle_.Exclude(host_.NowNanos() - now);
  return due;
}

void Pacer::PresentNow(Machine& machine, int64_t now, bool sleeps_next) {
  times_.last_frame = now;
  const Presented presented = host_.Present(machine, now);
  if (presented.progress) idle_.DisplayChanged();
  // New drawing ends the idling: then no sleep comes to give the turn.
  const bool turn_in_sleep = sleeps_next && !presented.progress;
  if (presented.shown && rules_.turn_after_frame && !turn_in_sleep) TakeEvents(machine, now);
}

void Pacer::TakeEvents(Machine& machine, int64_t now) {
  times_.last_events = now;
  host_.TakeEvents(machine);
}

void Pacer::SleepWhileIdle(Machine& machine, int64_t now, int64_t wake_tick, bool presented_now) {
  // What the editor drew before it went back to polling is shown first (unless
  // the poll just did); a new picture means it is not idle after all.
  Presented presented;
  if (!presented_now) {
    times_.last_frame = now;
    presented = host_.Present(machine, now);
  }
  if (presented.progress) {
    idle_.DisplayChanged();
    if (rules_.turn_after_frame) TakeEvents(machine, now);
  } else {
    IdleView view;
    view.now_micros = now / 1000;
    view.micros_since_midnight = host_.MicrosSinceMidnight(now);
    view.clock_watched = clock_watched_;
    view.wake_tick = wake_tick;
    view.cursor_blinks = NextChange(machine, now) != kNoChange;
    clock_watched_ = false;
    host_.Sleep(machine, IdleSleep(rules_, view));
    times_.last_events = host_.NowNanos();
  }
  idle_.Slept(now, host_.NowNanos());
}

}  // namespace mode13
