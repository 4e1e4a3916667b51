#pragma once
// The pacing of a host with a display and real time, the window's and the
// page's alike: what the editor's keyboard polls, clock reads and waits do
// beside their own work. A computing editor's calls present a frame when one
// is due and take input events; a wait sleeps in pieces that end at the next
// frame until a frame has shown what the editor drew, then to its end (or an
// input event, or the cursor's blink); an idle editor's empty polls sleep until it could see a
// change (the next input event, clock tick or cursor blink). The host does the drawing, the event
// fetching and the sleeping through PacingHost.
#include <cstdint>

#include "hosts/pacing/call_sampler.h"
#include "hosts/pacing/idle_detector.h"
#include "hosts/pacing/pacing_rules.h"

namespace mode13 {

class Machine;

struct Presented {
  bool shown = false;     // a frame went out
  bool progress = false;  // with something new the editor drew
};

class PacingHost {
 public:
  virtual ~PacingHost() = default;
  // Nanoseconds on a steady clock.
  virtual int64_t NowNanos() = 0;
  // The time of day at a moment of NowNanos.
  virtual int64_t MicrosSinceMidnight(int64_t now) = 0;
  // Presents what changed on the display.
  virtual Presented Present(Machine& machine, int64_t now) = 0;
  // Moves the input events that arrived into the machine.
  virtual void TakeEvents(Machine& machine) = 0;
  // Sleeps for `nanoseconds` or until an input event arrives, then takes the events.
  virtual void Sleep(Machine& machine, int64_t nanoseconds) = 0;
  // Whether an idle editor may sleep now: a display to wake for, and no
  // input waiting that the editor takes by other means (a dropped file).
  virtual bool MaySleep() = 0;
};

class Pacer {
 public:
  Pacer(PacingHost& host, const PacingRules& rules, int64_t busy_gap = IdleDetector::kBusyGap)
      : host_(host),
        rules_(rules),
        idle_(busy_gap),
        clock_reads_(rules.sampled_stretch),
        polls_(rules.sampled_stretch) {}

  void PollKeyboard(Machine& machine, bool buffer_empty);
  void OnClockRead(Machine& machine);
  int64_t MicrosSinceMidnight();
  void Wait(Machine& machine, double milliseconds);
  // The editor waits for a command: its polls may sleep from the next on.
  void WaitsForCommand() { idle_.WaitsForInput(); }
  // The editor's next poll waits for input or for the clock tick `tick`.
  void WaitsForTick(int64_t tick) { wake_tick_ = tick; }

  bool Idle() const { return idle_.Idle(); }
  const PacingTimes& Times() const { return times_; }

 private:
  // Counts the polls the machine served since the last call.
  void TakeServedPolls(Machine& machine);
  // Presents a frame and takes events when they are due; what was due. A
  // call that sleeps next (`sleeps_next`) leaves the events to its sleep.
  ServiceDue Service(Machine& machine, int64_t now, bool sleeps_next = false);
  // When the display could next change without the editor drawing or an
  // input event: the text cursor's blink, else kNoChange.
  static int64_t NextChange(Machine& machine, int64_t now);
  void PresentNow(Machine& machine, int64_t now, bool sleeps_next = false);
  void TakeEvents(Machine& machine, int64_t now);
  void SleepWhileIdle(Machine& machine, int64_t now, int64_t wake_tick, bool presented_now);
  // The moment before which no call needs the real clock for the pacing.
  int64_t Until(int64_t now);

  PacingHost& host_;
  PacingRules rules_;
  IdleDetector idle_;
  PacingTimes times_;
  CallSampler clock_reads_;
  CallSampler polls_;
  bool clock_watched_ = true;       // the editor read the clock since it last slept
  bool reading_for_clock_ = false;  // MicrosSinceMidnight answers the clock read just made
  int64_t reading_micros_ = 0;      // the time of day of the sampler's reading
  int64_t wake_tick_ = kNoWakeTick;  // what the editor's next poll waits for
};

}  // namespace mode13
