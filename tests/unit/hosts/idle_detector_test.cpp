#include "hosts/pacing/idle_detector.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

constexpr int64_t kMs = 1'000'000;

// A loop of the editor against a virtual clock: per pass, `work` nanoseconds
// of its own and one host call of `host` nanoseconds; the host sleeps `sleep`
// whenever the detector says the editor is idle (a window event may cut a
// sleep short). With `reads_clock` the pass reads the clock before its poll.
class Loop {
 public:
  // A clock that reads in steps of `clock_step` nanoseconds, each step's
  // boundary shifted by a fixed random amount as a browser's coarsened clock
  // does.
  explicit Loop(int64_t busy_gap = IdleDetector::kBusyGap, int64_t clock_step = 1)
      : detector(busy_gap), step_(clock_step) {}

  bool reads_clock = false;

  // Runs passes for `duration` nanoseconds; returns the time spent asleep.
  // With `screen_every`, the display changes that often.
  int64_t Run(int64_t work, int64_t host, int64_t duration, int64_t sleep = 16 * kMs,
              int64_t screen_every = 0) {
    const int64_t end = now_ + duration;
    int64_t slept = 0;
    while (now_ < end) {
      const int64_t before = now_;
      now_ += work;
      if (reads_clock) {
        detector.Enter(Read());
        detector.ClockRead();
        detector.Leave(Read());
      }
      detector.Enter(Read());
      detector.KeyboardPolled();
      now_ += host;
      if (screen_every && now_ / screen_every != before / screen_every) detector.DisplayChanged();
      detector.Leave(Read());
      if (detector.Idle()) {
        const int64_t from = Read();
        now_ += sleep;
        slept += sleep;
        detector.Slept(from, Read());
      }
    }
    return slept;
  }

  IdleDetector detector;

 private:
  int64_t Read() {
    if (step_ == 1) return now_;
    const int64_t step = now_ / step_;
    uint64_t hash = static_cast<uint64_t>(step) * 0x9E3779B97F4A7C15ULL;  // splitmix64
    hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ULL;
    hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBULL;
    const int64_t boundary = static_cast<int64_t>((hash ^ (hash >> 31)) % step_);
    return (now_ % step_ >= boundary ? step : step - 1) * step_;
  }

  int64_t step_;
  int64_t now_ = 0;
};

TEST(IdleDetector, PollingOnlyBecomesIdleAfterAStretch) {
  Loop loop;
  loop.Run(5, 30, IdleDetector::kWindow / 2);
  EXPECT_FALSE(loop.detector.Idle());
  loop.Run(5, 30, IdleDetector::kWindow);
  EXPECT_TRUE(loop.detector.Idle());
  // Once idle it stays idle: the sleeps are nobody's work, and a cold gap of
  // a few microseconds after each sleep is no work either.
  EXPECT_GT(loop.Run(3'000, 30, 1000 * kMs), 950 * kMs);
  EXPECT_TRUE(loop.detector.Idle());
}

TEST(IdleDetector, LoopsThatWorkBetweenPollsNeverSleep) {
  const struct {
    const char* what;
    int64_t work;
  } cases[] = {
      {"smart blur: a pixel a poll", 400},
      {"a row of work a poll", 20'000},
      {"a whole blur pass a poll", 5 * kMs},
  };
  for (const auto& c : cases) {
    Loop loop;
    EXPECT_EQ(loop.Run(c.work, 30, 200 * kMs), 0) << c.what;
  }
}

TEST(IdleDetector, ACommandShowingProgressNeverSleeps) {
  // Smart blur with a colour cache: a pixel takes about two polls' time, and
  // the progress bar grows a few times in every frame.
  Loop loop;
  EXPECT_EQ(loop.Run(64, 30, 200 * kMs, 16 * kMs, 5 * kMs), 0);
  // A marker blinking every 0.3 s does not keep a waiting loop awake.
  EXPECT_GT(loop.Run(64, 30, 3000 * kMs, 16 * kMs, 300 * kMs), 2500 * kMs);
}

// The colour grab redraws its square on every pass and checks its blink
// deadline: hard work between polls, but waiting all the same.
TEST(IdleDetector, ALoopWaitingForTheClockSleepsHoweverHardItWorks) {
  Loop waiting;
  waiting.reads_clock = true;
  waiting.Run(2'000, 30, IdleDetector::kWindow * 2);
  EXPECT_TRUE(waiting.detector.Idle());
  EXPECT_GT(waiting.Run(2'000, 30, 1000 * kMs), 950 * kMs);
  // The same loop without the clock is computing, and so is one that reads
  // the clock but changes the display as it goes.
  Loop computing;
  EXPECT_EQ(computing.Run(2'000, 30, 200 * kMs), 0);
  Loop progressing;
  progressing.reads_clock = true;
  EXPECT_EQ(progressing.Run(2'000, 30, 200 * kMs, 16 * kMs, 5 * kMs), 0);
}

TEST(IdleDetector, ACoarseClockNeedsALongerBusyGap) {
  // A browser's clock in steps of 100 us: a waiting loop's gaps of a few
  // microseconds now and then read as a whole step.
  constexpr int64_t kStep = 100'000;
  Loop fine_gap(IdleDetector::kBusyGap, kStep);
  fine_gap.Run(5, 30, 100 * kMs);
  EXPECT_LT(fine_gap.Run(3'000, 30, 2000 * kMs), 1900 * kMs) << "wakes up for nothing";
  Loop coarse_gap(3 * kStep, kStep);
  coarse_gap.Run(5, 30, 100 * kMs);
  EXPECT_GT(coarse_gap.Run(3'000, 30, 2000 * kMs), 1950 * kMs);
  // Work longer than the gap still ends the idling at once.
  coarse_gap.Run(1 * kMs, 30, 1);
  EXPECT_FALSE(coarse_gap.detector.Idle());
  // And polls with work between them never sleep on the coarse clock either.
  Loop blur(3 * kStep, kStep);
  EXPECT_LT(blur.Run(400, 30, 200 * kMs), 2 * 16 * kMs);
}

TEST(IdleDetector, WorkEndsIdling) {
  // A key arrives: the command's work is one long gap before the next call.
  Loop loop;
  loop.Run(5, 30, 100 * kMs);
  ASSERT_TRUE(loop.detector.Idle());
  loop.Run(2 * kMs, 30, 1);
  EXPECT_FALSE(loop.detector.Idle());

  // Gaps too short to count one by one: idle while they stay a small part of
  // the time asleep, work when they add up.
  loop.Run(5, 30, 100 * kMs);
  ASSERT_TRUE(loop.detector.Idle());
  loop.Run(40'000, 30, 200 * kMs);
  EXPECT_TRUE(loop.detector.Idle());
  loop.Run(40'000, 30, 100 * kMs, kMs / 2);
  EXPECT_FALSE(loop.detector.Idle());

  // A change of the display.
  loop.Run(5, 30, 100 * kMs);
  ASSERT_TRUE(loop.detector.Idle());
  loop.detector.DisplayChanged();
  EXPECT_FALSE(loop.detector.Idle());
}

TEST(IdleDetector, ExcludedTimeCountsForNeitherSide) {
  // Frames presented within the host calls of a computing loop must not make
  // the host look busy and the editor idle.
  IdleDetector detector;
  int64_t now = 0;
  for (int pass = 0; pass < 100'000; ++pass) {
    now += 400;  // the editor's work
    detector.Enter(now);
    now += 30;
    if (pass % 40 == 0) {
      now += 2 * kMs;  // a frame
      detector.Exclude(2 * kMs);
    }
    detector.Leave(now);
    ASSERT_FALSE(detector.Idle()) << pass;
  }
}

// Every transition of the pure decision: a state, one observation, the state
// after it.
TEST(IdleDetector, EveryTransition) {
  using Kind = IdleObservation::Kind;
  constexpr int64_t kWindow = IdleDetector::kWindow;
  IdleState busy;  // busy, mid-call at 1 ms after returning at 0.9 ms
  busy.entered = kMs;
  busy.left = 900'000;
  IdleState idle = busy;
  idle.idle = true;
  // A busy stretch about to end: only the host's share is left to come.
  IdleState waiting = busy;
  waiting.editor = kWindow / 2;
  waiting.host = kWindow / 2 - 50'000;
  waiting.polls = 10;
  IdleState clock_loop = waiting;  // a stretch of hard work, a clock read before every poll
  clock_loop.editor = kWindow - 50'000;
  clock_loop.host = 0;
  clock_loop.polls_after_clock = 10;
  IdleState working = clock_loop;
  working.polls_after_clock = 9;
  IdleState drawn = waiting;
  drawn.display_changed = true;
  IdleState asleep = idle;  // idle, nearly a stretch asleep
  asleep.slept = kWindow - 1000;
  asleep.editor = 100;
  IdleState asleep_working = asleep;
  asleep_working.editor = kWindow / 10;

  auto with = [](IdleState state, auto change) {
    change(state);
    return state;
  };
  auto fresh = [](IdleState state, bool is_idle) {
    state.idle = is_idle;
    state.editor = state.host = state.slept = state.unobserved = 0;
    state.polls = state.polls_after_clock = 0;
    state.display_changed = false;
    return state;
  };
  const struct {
    const char* what;
    IdleState before;
    IdleObservation seen;
    IdleState after;
  } cases[] = {
      {"enter: the gap is the editor's",
       busy,
       {Kind::kEnter, 2 * kMs},
       with(busy,
            [](IdleState& s) {
              s.entered = 2 * kMs;
              s.editor = 1'100'000;
            })},
      {"enter before any return",
       IdleState{},
       {Kind::kEnter, 5},
       with(IdleState{}, [](IdleState& s) { s.entered = 5; })},
      {"enter after a short gap stays idle",
       idle,
       {Kind::kEnter, 900'000 + 10'000},
       with(idle,
            [](IdleState& s) {
              s.entered = 910'000;
              s.editor = 10'000;
            })},
      {"enter after a long gap: busy",
       idle,
       {Kind::kEnter, 2 * kMs},
       with(fresh(idle, false),
            [](IdleState& s) {
              s.entered = 2 * kMs;
              s.editor = 1'100'000;
            })},
      {"a clock read",
       busy,
       {Kind::kClockRead},
       with(busy, [](IdleState& s) { s.clock_read = true; })},
      {"a poll", busy, {Kind::kKeyboardPolled}, with(busy, [](IdleState& s) { s.polls = 1; })},
      {"a poll after a clock read",
       with(busy, [](IdleState& s) { s.clock_read = true; }),
       {Kind::kKeyboardPolled},
       with(busy,
            [](IdleState& s) {
              s.polls = 1;
              s.polls_after_clock = 1;
            })},
      {"polls the machine served after a poll: counted, none after a clock read",
       with(busy, [](IdleState& s) { s.polls = s.polls_after_clock = 1; }),
       {Kind::kPollsServed, 0, 0, 500},
       with(busy,
            [](IdleState& s) {
              s.polls = 501;
              s.polls_after_clock = 1;
            })},
      {"excluded time",
       busy,
       {Kind::kExclude, 0, 0, 300},
       with(busy, [](IdleState& s) { s.excluded = 300; })},
      {"leave: the call is the host's",
       with(busy, [](IdleState& s) { s.excluded = 300; }),
       {Kind::kLeave, kMs + 1000},
       with(busy,
            [](IdleState& s) {
              s.host = 700;
              s.left = kMs + 1000;
            })},
      {"leave ends a stretch of small share: idle",
       waiting,
       {Kind::kLeave, kMs + 100'000},
       with(fresh(waiting, true), [](IdleState& s) { s.left = kMs + 100'000; })},
      {"leave ends a stretch of hard work: busy again",
       working,
       {Kind::kLeave, kMs + 100'000},
       with(fresh(working, false), [](IdleState& s) { s.left = kMs + 100'000; })},
      {"leave ends a stretch waiting for the clock: idle",
       clock_loop,
       {Kind::kLeave, kMs + 100'000},
       with(fresh(clock_loop, true), [](IdleState& s) { s.left = kMs + 100'000; })},
      {"leave ends a stretch that drew: busy again",
       drawn,
       {Kind::kLeave, kMs + 100'000},
       with(fresh(drawn, false), [](IdleState& s) { s.left = kMs + 100'000; })},
      {"leave while idle measures nothing",
       idle,
       {Kind::kLeave, kMs + 100},
       with(idle,
            [](IdleState& s) {
              s.host = 100;
              s.left = kMs + 100;
            })},
      {"the display changes while busy",
       busy,
       {Kind::kDisplayChanged},
       with(busy, [](IdleState& s) { s.display_changed = true; })},
      {"the display changes while idle: busy", idle, {Kind::kDisplayChanged}, fresh(idle, false)},
      {"slept while busy",
       busy,
       {Kind::kSlept, 5 * kMs, kMs},
       with(busy, [](IdleState& s) { s.left = 5 * kMs; })},
      {"slept while idle",
       idle,
       {Kind::kSlept, 5 * kMs, kMs},
       with(idle,
            [](IdleState& s) {
              s.left = 5 * kMs;
              s.slept = 4 * kMs;
            })},
      {"a stretch asleep with little work stays idle",
       asleep,
       {Kind::kSlept, 2 * kMs, kMs},
       with(fresh(asleep, true), [](IdleState& s) { s.left = 2 * kMs; })},
      {"a stretch asleep with work between: busy",
       asleep_working,
       {Kind::kSlept, 2 * kMs, kMs},
       with(fresh(asleep_working, false), [](IdleState& s) { s.left = 2 * kMs; })},
      {"untimed calls count for the stretch only",
       busy,
       {Kind::kUnobserved, 3 * kMs},
       with(busy,
            [](IdleState& s) {
              s.left = 3 * kMs;
              s.unobserved = 2'100'000;
            })},
      {"the editor says it waits for input: idle at once",
       waiting,
       {Kind::kWaitsForInput},
       fresh(waiting, true)},
      {"it says so again while idle: the stretch asleep goes on",
       asleep,
       {Kind::kWaitsForInput},
       asleep},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(IdleDetector::Next(c.before, c.seen) == c.after) << c.what;
  }
}

}  // namespace
}  // namespace mode13
