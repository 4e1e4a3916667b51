#include "hosts/pacing/pacer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/machine.h"

namespace mode13 {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kFrame = 1'000'000'000 / 60;

// The window's and the page's rules, as their hosts set them.
PacingRules WindowRules() {
  return PacingRules{};
}

PacingRules PageRules() {
  return BrowserPacingRules();
}

// A host on a virtual clock that records what the pacer asks of it. Every
// call into the host costs `call_cost`, and every reading of its clock
// `reading_cost`; a sleep lasts as asked unless an input event is due first.
class FakeHost : public Host, public PacingHost {
 public:
  explicit FakeHost(const PacingRules& rules) : pacer(*this, rules) {}

  // Host
  bool HasDisplay() override { return true; }
  int MouseButtonCount() override { return 0; }
  void PollKeyboard(Machine& machine, bool empty) override {
    ++host_polls;
    now += call_cost;
    pacer.PollKeyboard(machine, empty);
  }
  void OnClockRead(Machine& machine) override {
    now += call_cost;
    pacer.OnClockRead(machine);
  }
  int64_t MicrosSinceMidnight() override { return pacer.MicrosSinceMidnight(); }
  void Wait(Machine& machine, double milliseconds) override { pacer.Wait(machine, milliseconds); }
  void QueueTone(double, double) override {}
  void WaitsForCommand() override { pacer.WaitsForCommand(); }
  void WaitsForTick(int64_t tick) override { pacer.WaitsForTick(tick); }

  // PacingHost
  int64_t NowNanos() override {
    ++readings;
    now += reading_cost;
    return now / clock_step * clock_step;
  }
  int64_t MicrosSinceMidnight(int64_t at) override {
    return (start_micros + at / 1000) % kMicrosPerDay;
  }
  Presented Present(Machine&, int64_t at) override {
    presents.push_back(at);
    const bool changed = display_changes;
    return {changed || blinks, changed};
  }
  void TakeEvents(Machine&) override { turns.push_back(now); }
  void Sleep(Machine&, int64_t nanoseconds) override {
    sleeps.push_back({now, nanoseconds});
    now += event_at > now ? std::min(nanoseconds, event_at - now) : nanoseconds;
    turns.push_back(now);
  }
  bool MaySleep() override { return may_sleep; }

  struct SleepRecord {
    int64_t at;
    int64_t length;
  };

  int64_t now = 1'000 * kMs;
  int64_t start_micros = 10LL * 3600 * 1'000'000;
  int64_t call_cost = 10;
  int64_t reading_cost = 20;
  int64_t clock_step = 1;  // a browser's clock counts in steps of 0.1 ms
  int64_t event_at = -1;
  int64_t readings = 0;
  int64_t host_polls = 0;  // polls that reached the host
  bool display_changes = true;
  bool blinks = false;  // every frame shows a marker blinking, nothing new
  bool may_sleep = true;
  std::vector<int64_t> presents;
  std::vector<int64_t> turns;
  std::vector<SleepRecord> sleeps;
  Pacer pacer;
};

struct Rig {
  explicit Rig(const PacingRules& rules)
      : host(rules), machine(host, DosFiles(std::filesystem::temp_directory_path())) {
    machine.SetMode(kGraphicsMode);
  }
  // The editor works `work` nanoseconds and polls, until `until`.
  void PollUntil(int64_t until, int64_t work) {
    while (host.now < until) {
      host.now += work;
      machine.KeyAvailable();
    }
  }
  FakeHost host;
  Machine machine;
  std::vector<int64_t> drawn;  // when the editor drew
};

TEST(PacingRules, WhatIsDueAndHowLongToSleep) {
  const PacingRules window = WindowRules();
  const PacingRules page = PageRules();
  const PacingTimes fresh{100 * kMs, 100 * kMs};
  const PacingTimes events_old{100 * kMs, 90 * kMs};
  const PacingTimes frame_old{80 * kMs, 100 * kMs};
  const struct {
    const char* what;
    PacingRules rules;
    PacingTimes times;
    int64_t now;
    ServiceDue due;
  } due_cases[] = {
      {"window, nothing due", window, fresh, 100 * kMs + 500'000, {false, false}},
      {"window, input every millisecond", window, fresh, 101 * kMs, {false, true}},
      {"window, a frame due", window, frame_old, 100 * kMs + 500'000, {true, false}},
      {"page, input only a frame after the last", page, fresh, 110 * kMs, {false, false}},
      {"page, input a frame after the last", page, events_old, 107 * kMs, {false, true}},
      {"page, a turn after every frame", page, frame_old, 100 * kMs + 500'000, {true, true}},
  };
  for (const auto& c : due_cases) {
    EXPECT_EQ(DueAt(c.rules, c.times, c.now), c.due) << c.what;
  }

  const struct {
    const char* what;
    PacingRules rules;
    int64_t now;
    int64_t deadline;
    int64_t sleep;
    bool display_current = false;
    int64_t next_change = kNoChange;
  } wait_cases[] = {
      {"window, a short rest is spun", window, 100 * kMs, 100 * kMs + 150'000, 0},
      {"window, up to a little before the end", window, 100 * kMs, 105 * kMs, 5 * kMs - 100'000},
      {"window, never past the next frame", window, 100 * kMs, 200 * kMs, kFrame},
      {"page, under 8 ms is spun", page, 100 * kMs, 107 * kMs, 0},
      {"page, wakes 4 ms early", page, 100 * kMs, 110 * kMs, 6 * kMs},
      {"page, never past the next frame", page, 100 * kMs, 200 * kMs, kFrame},
      {"window, all drawn on show: to the end", window, 100 * kMs, 200 * kMs, 100 * kMs - 100'000,
       true},
      {"page, all drawn on show: through to the end", page, 100 * kMs, 200 * kMs, 100 * kMs,
       true},
      {"page, all drawn on show, less than 20 ms: wakes 4 ms early", page, 100 * kMs,
       115 * kMs, 11 * kMs, true},
      {"page, through to the end but not past the cursor's blink", page, 100 * kMs, 200 * kMs,
       30 * kMs, true, 130 * kMs},
      {"all drawn on show, a short rest is still spun", window, 100 * kMs, 100 * kMs + 150'000, 0,
       true},
      {"all drawn on show: up to the cursor's blink", window, 100 * kMs, 200 * kMs, 30 * kMs, true,
       130 * kMs},
  };
  for (const auto& c : wait_cases) {
    EXPECT_EQ(WaitSleep(c.rules, fresh, c.now, c.deadline, c.display_current, c.next_change),
              c.sleep)
        << c.what;
  }

  const int64_t noon = 12LL * 3600 * 1'000'000;
  const struct {
    const char* what;
    IdleView view;
    int64_t sleep;
  } idle_cases[] = {
      {"nothing to see but input", {0, noon, false, false}, 1000 * kMs},
      {"the clock's next tick", {0, noon, true, false}, MicrosToNextTick(noon) * 1000},
      {"the cursor's next blink", {5'000, noon, false, true}, MicrosToNextBlink(5'000) * 1000},
      {"whichever comes first",
       {5'000, noon, true, true},
       std::min(MicrosToNextTick(noon), MicrosToNextBlink(5'000)) * 1000},
      {"the tick the editor waits for",
       {0, noon, true, false, TickAt(noon) + 6},
       (TickStart(TickAt(noon) + 6) - noon) * 1000},
      {"a tick waited for that has come: the next",
       {0, noon, true, false, TickAt(noon)},
       MicrosToNextTick(noon) * 1000},
      {"a tick waited for, but the cursor blinks first",
       {5'000, noon, true, true, TickAt(noon) + 6},
       MicrosToNextBlink(5'000) * 1000},
      {"a tick waited for, far off: input wakes it",
       {0, noon, true, false, TickAt(noon) + 1000},
       1000 * kMs},
  };
  for (const auto& c : idle_cases) {
    EXPECT_EQ(IdleSleep(window, c.view), c.sleep) << c.what;
  }
}

// Both hosts show a computing editor's progress at the display's pace,
// however it spends its time: polling after every pixel (smart blur), a
// pass and then a wait (continuous blur), or short waits between steps (the
// reveals). The page once restarted its frame interval at every turn of the
// browser, which every wait gives: no frame came while the editor waited.
// Each loop's pass draws; every drawing is on show within a frame, and a
// wait, in which the editor draws nothing, presents no more frames once one
// has shown what it drew.
TEST(Pacer, FramesComeAtTheDisplaysPaceInEveryComputingLoop) {
  struct Loop {
    const char* what;
    std::function<void(Rig&)> pass;
    size_t fewest_frames;
  };
  const Loop loops[] = {
      {"a poll after every pixel",
       [](Rig& rig) {
         rig.host.now += 400;
         rig.drawn.push_back(rig.host.now);
         rig.machine.KeyAvailable();
       },
       50},
      {"continuous blur: a pass, a wait of 100 ms, a poll",
       [](Rig& rig) {
         rig.host.now += 12 * kMs;
         rig.drawn.push_back(rig.host.now);
         rig.machine.Delay(100, 2500);
         rig.machine.KeyAvailable();
       },
       8},
      {"a reveal: a line and a wait of 3 ms",
       [](Rig& rig) {
         rig.host.now += 20'000;
         rig.drawn.push_back(rig.host.now);
         rig.machine.Delay(3, 2500);
       },
       50},
      {"a reveal: a line and a wait of 1 ms",
       [](Rig& rig) {
         rig.host.now += 20'000;
         rig.drawn.push_back(rig.host.now);
         rig.machine.Delay(1, 2500);
       },
       50},
  };
  for (const auto& [name, rules] :
       {std::pair{"window", WindowRules()}, std::pair{"page", PageRules()}}) {
    for (const Loop& loop : loops) {
      Rig rig(rules);
      const int64_t start = rig.host.now;
      const int64_t end = start + 1000 * kMs;
      while (rig.host.now < end) loop.pass(rig);
      const std::vector<int64_t>& frames = rig.host.presents;
      EXPECT_GE(frames.size(), loop.fewest_frames) << name << ": " << loop.what;
      EXPECT_LE(frames.size(), 61u) << name << ": " << loop.what;
      // Every drawing is presented within a frame's time (and the clock
      // readings around it).
      size_t frame = 0;
      for (const int64_t drawn : rig.drawn) {
        while (frame < frames.size() && frames[frame] < drawn) ++frame;
        if (frame == frames.size()) {
          EXPECT_GT(drawn, end - kFrame) << name << ": " << loop.what;
          break;
        }
        ASSERT_LE(frames[frame] - drawn, kFrame + 1000) << name << ": " << loop.what;
      }
      EXPECT_FALSE(rig.host.pacer.Idle()) << name << ": " << loop.what;
      if (rules.turn_after_frame) {
        // Each frame is followed by a turn of the browser before the next.
        size_t turn = 0;
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
          while (turn < rig.host.turns.size() && rig.host.turns[turn] < frames[i]) ++turn;
          ASSERT_LT(turn, rig.host.turns.size()) << loop.what;
          EXPECT_LE(rig.host.turns[turn], frames[i + 1]) << loop.what << ", frame " << i;
        }
      }
    }
  }
}

TEST(Pacer, AnIdleEditorSleepsUntilItCouldSeeAChange) {
  const struct {
    const char* what;
    bool reads_clock;
    bool text_cursor;
    bool may_sleep;
    int64_t longest_sleep;  // 0: it does not sleep
  } cases[] = {
      {"the main loop: only input wakes it", false, false, true, 1000 * kMs},
      {"a loop watching the clock: the next tick", true, false, true, 54'926'000},
      {"a prompt's cursor: the next blink", false, true, true, kCursorHalfPeriodMicros * 1000},
      {"a dropped file waits: no sleep", false, false, false, 0},
  };
  for (const auto& c : cases) {
    for (const auto& [name, rules] :
         {std::pair{"window", WindowRules()}, std::pair{"page", PageRules()}}) {
      Rig rig(rules);
      rig.host.display_changes = false;
      rig.host.may_sleep = c.may_sleep;
      if (c.text_cursor) {
        rig.machine.SetMode(kTextMode);
        rig.machine.Console().SetCursorVisible(true);
      }
      const int64_t end = rig.host.now + (c.may_sleep ? 3000 : 100) * kMs;
      while (rig.host.now < end) {
        rig.host.now += 20;
        if (c.reads_clock) rig.machine.Clock();
        rig.machine.KeyAvailable();
      }
      int64_t longest = 0, slept = 0;
      for (const auto& sleep : rig.host.sleeps) {
        longest = std::max(longest, sleep.length);
        slept += sleep.length;
      }
      EXPECT_LE(longest, c.longest_sleep) << name << ": " << c.what;
      if (c.longest_sleep == 0) continue;
      EXPECT_GE(longest, c.longest_sleep / 2) << name << ": " << c.what;
      EXPECT_GT(slept, 2900 * kMs) << name << ": " << c.what;  // idle after 20 ms
      EXPECT_TRUE(rig.host.pacer.Idle()) << name << ": " << c.what;
    }
  }
}

// A marker's loop that says which tick it waits for (ClockReached) sleeps
// until that tick, not at every tick before it, and still sees it at once;
// an input event still ends its sleep.
TEST(Pacer, AMarkersLoopSleepsUntilTheTickItWaitsFor) {
  for (const auto& [name, rules] :
       {std::pair{"window", WindowRules()}, std::pair{"page", PageRules()}}) {
    for (const bool says_tick : {false, true}) {
      Rig rig(rules);
      rig.host.display_changes = false;
      const int64_t end = rig.host.now + 3000 * kMs;
      int cycles = 0, late = 0;
      while (rig.host.now < end) {
        const ClockDeadline deadline(rig.machine.Clock(), 0.5);
        for (;;) {
          rig.host.now += 20;
          const bool reached =
              says_tick ? rig.machine.ClockReached(deadline) : deadline.Reached(rig.machine.Clock());
          if (reached) break;
          rig.machine.KeyAvailable();
        }
        ++cycles;
        const int64_t tick = TickAt(rig.host.MicrosSinceMidnight(rig.host.now));
        if (tick != deadline.FirstTickReaching()) ++late;
      }
      const std::string what = std::string(name) + (says_tick ? ", says its tick" : ", plain");
      EXPECT_GE(cycles, 5) << what;
      // Idle after its first 20 ms; a tick is 55 ms, a cycle 9 or 10 of them.
      if (says_tick) {
        EXPECT_LE(rig.host.sleeps.size(), static_cast<size_t>(3 * cycles)) << what;
        EXPECT_LE(late, 1) << what;
      } else {
        EXPECT_GT(rig.host.sleeps.size(), static_cast<size_t>(8 * cycles)) << what;
      }
    }
  }
  Rig rig(WindowRules());
  rig.host.display_changes = false;
  const ClockDeadline deadline(rig.machine.Clock(), 5);
  rig.host.event_at = rig.host.now + 1000 * kMs;
  while (!rig.machine.ClockReached(deadline) && rig.host.now < rig.host.event_at) {
    rig.host.now += 20;
    rig.machine.KeyAvailable();
  }
  EXPECT_LT(rig.host.now, rig.host.event_at + 60 * kMs) << "an input event ends the sleep";
}

// A waiting editor draws nothing: a long wait (a GIF's frame delay is one a
// tick long) presents what was drawn before it and then sleeps to its end,
// waking for an input event (which may move the pointer) or the cursor.
TEST(Pacer, AWaitSleepsThroughOnceItsFrameIsShown) {
  const struct {
    const char* what;
    bool text_cursor;
    int64_t event_after;  // -1: none
    size_t frames;        // beside one for each blink of the cursor
  } cases[] = {
      {"nothing happens", false, -1, 1},
      {"an input event", false, 500 * kMs, 2},
      {"a blinking cursor", true, -1, 1},
  };
  for (const auto& c : cases) {
    for (const auto& [name, rules] :
         {std::pair{"window", WindowRules()}, std::pair{"page", PageRules()}}) {
      Rig rig(rules);
      if (c.text_cursor) {
        rig.machine.SetMode(kTextMode);
        rig.machine.Console().SetCursorVisible(true);
      }
      const int64_t start = rig.host.now;
      if (c.event_after >= 0) rig.host.event_at = start + c.event_after;
      rig.machine.Delay(1000, 2500);
      EXPECT_GE(rig.host.now, start + 1000 * kMs) << name << ": " << c.what;
      EXPECT_LE(rig.host.now, start + 1001 * kMs) << name << ": " << c.what;
      size_t blinks = 0;
      for (int64_t t = start / 1000; c.text_cursor; ++blinks) {
        t += MicrosToNextBlink(t);
        if (t >= (start + 1000 * kMs) / 1000) break;
      }
      EXPECT_EQ(rig.host.presents.size(), c.frames + blinks) << name << ": " << c.what;
      if (c.event_after >= 0 && rig.host.presents.size() == 2) {
        EXPECT_LE(rig.host.presents[1] - rig.host.event_at, kFrame) << name << ": " << c.what;
      }
    }
  }
}

TEST(Pacer, AnInputEventEndsTheSleepAndDrawingEndsTheIdling) {
  Rig rig(WindowRules());
  rig.host.display_changes = false;
  rig.PollUntil(rig.host.now + 100 * kMs, 20);
  ASSERT_TRUE(rig.host.pacer.Idle());
  // A key arrives 200 ms into a sleep of up to a second: the poll returns then.
  rig.host.event_at = rig.host.now + 200 * kMs;
  rig.machine.KeyAvailable();
  EXPECT_LE(rig.host.now, rig.host.event_at + 100);
  // The command then draws: the next frame shows it, and the editor is busy.
  rig.host.display_changes = true;
  rig.host.now += 5 * kMs;
  rig.machine.KeyAvailable();
  EXPECT_FALSE(rig.host.pacer.Idle());
}

// A loop that waits for the clock's next tick wakes once a tick: a frame that
// shows nothing new takes no turn of its own (in a page each is an unwinding
// of the whole program), only the sleep does. A prompt wakes at each blink of
// its cursor: the frame that shows it is presented once, and its turn is the
// sleep that follows.
TEST(Pacer, AWakeThatShowsNothingIsOneTurn) {
  for (const auto& [name, rules, prompt] :
       {std::tuple{"window", WindowRules(), false}, std::tuple{"page", PageRules(), false},
        std::tuple{"window, a prompt", WindowRules(), true},
        std::tuple{"page, a prompt", PageRules(), true}}) {
    Rig rig(rules);
    rig.host.display_changes = false;
    rig.host.blinks = prompt;
    if (prompt) {
      rig.machine.SetMode(kTextMode);
      rig.machine.Console().SetCursorVisible(true);
    }
    const auto pass = [&rig, prompt = prompt] {
      rig.host.now += 20;
      if (!prompt) rig.machine.Clock();
      rig.machine.KeyAvailable();
    };
    while (!rig.host.pacer.Idle()) pass();
    rig.host.turns.clear();
    rig.host.sleeps.clear();
    rig.host.presents.clear();
    for (const int64_t end = rig.host.now + 3000 * kMs; rig.host.now < end;) pass();
    // A tick is 55 ms, a blink 114 ms.
    EXPECT_GT(rig.host.sleeps.size(), prompt ? 24u : 50u) << name;
    EXPECT_LE(rig.host.turns.size(), rig.host.sleeps.size() + 1) << name;
    if (prompt) EXPECT_LE(rig.host.presents.size(), rig.host.sleeps.size() + 1) << name;
  }
}

// After a command, the main loop's wait sleeps as soon as a frame has shown
// the command's last drawing; measuring whether it is idle would spin for a
// stretch after every command.
TEST(Pacer, TheMainLoopSleepsOnceTheCommandsLastDrawingIsShown) {
  for (const auto& [name, rules] :
       {std::pair{"window", WindowRules()}, std::pair{"page", PageRules()}}) {
    Rig rig(rules);
    rig.PollUntil(rig.host.now + 100 * kMs, 400);  // a command showing its progress
    ASSERT_FALSE(rig.host.pacer.Idle()) << name;
    ASSERT_TRUE(rig.host.sleeps.empty()) << name;
    const int64_t back = rig.host.now;
    const size_t presents = rig.host.presents.size();
    while (rig.host.sleeps.empty() && rig.host.now < back + 100 * kMs) {
      rig.host.now += 20;
      rig.host.WaitsForCommand();
      if (rig.host.presents.size() > presents) rig.host.display_changes = false;
      rig.machine.KeyAvailable();
    }
    ASSERT_FALSE(rig.host.sleeps.empty()) << name;
    EXPECT_GT(rig.host.presents.size(), presents + 1) << name << ": the last drawing first";
    EXPECT_LT(rig.host.sleeps.front().at - back, 17 * kMs) << name;
  }
}

// Clock reads in a row are served mostly without reading the real clock,
// and the editor still sees every tick as it comes.
TEST(Pacer, ClockReadsInARowSeeEveryTickAtOnce) {
  for (const int64_t read_cost : {int64_t{10}, int64_t{100}, int64_t{2'000}}) {
    Rig rig(WindowRules());
    rig.host.call_cost = read_cost;
    rig.host.reading_cost = 0;
    const int64_t start = rig.host.now;
    int64_t reads = 0, late = 0;
    float last = rig.machine.Clock();
    int64_t last_tick = TickAt(rig.host.MicrosSinceMidnight(rig.host.now));
    while (rig.host.now < start + 300 * kMs) {
      const float seen = rig.machine.Clock();
      ++reads;
      const int64_t tick = TickAt(rig.host.MicrosSinceMidnight(rig.host.now));
      if (tick != last_tick) {
        // The real tick changed before this read: it is seen now or within
        // a few reads.
        if (seen == last) ++late;
        if (seen != last) last_tick = tick;
      }
      ASSERT_GE(seen, last) << read_cost;
      last = seen;
    }
    // Late by at most a few reads for each of the 6 ticks of 300 ms.
    EXPECT_LE(late, 6 * 4) << read_cost;
    if (read_cost < 100) {
      EXPECT_LT(rig.host.readings * 50, reads) << read_cost;
    }
  }
}

// A computing editor's polls (smart blur polls after every pixel) read the
// real clock only now and then, also where the clock counts in coarse steps
// and two readings in a row are mostly equal; its frames still come. The
// machine serves the polls between the samples: they do not reach the host.
TEST(Pacer, PollsOfAComputingEditorAreSampledOnEveryClock) {
  for (const int64_t step : {int64_t{1}, int64_t{100'000}, int64_t{1'000'000}}) {
    for (const auto& [name, rules] :
         {std::pair{"window", WindowRules()}, std::pair{"page", PageRules()}}) {
      Rig rig(rules);
      rig.host.clock_step = step;
      int64_t polls = 0;
      const int64_t end = rig.host.now + 500 * kMs;
      while (rig.host.now < end) {
        rig.host.now += 400;
        rig.machine.KeyAvailable();
        ++polls;
      }
      // The page's readings are calls out of the program: it serves longer stretches.
      const int64_t polls_per_reading = rules.turn_after_frame ? 80 : 8;
      EXPECT_LT(rig.host.readings * polls_per_reading, polls) << name << ", clock step " << step;
      EXPECT_LT(rig.host.host_polls * polls_per_reading, polls) << name << ", clock step " << step;
      EXPECT_GE(rig.host.presents.size(), 25u) << name << ", clock step " << step;
      EXPECT_FALSE(rig.host.pacer.Idle()) << name << ", clock step " << step;
    }
  }
}

}  // namespace
}  // namespace mode13
