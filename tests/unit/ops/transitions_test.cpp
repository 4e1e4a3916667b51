/*
 * Checks the eight reveal effects, which bring a source frame onto a cleared screen with pauses in
 * between. One table of expected pauses and delay units serves both the tests of total time and
 * the test of pause counts. Time is read from the scripted host's virtual clock, in microseconds.
 * For the tests that look inside a run, a host subclass records the state of the screen at each
 * pause, and the recorded views are examined after the effect has returned.
 */
#include "ops/transitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "ops/placement_fixture.h"
#include "platform/draw.h"
#include "test_rig.h"

namespace mode13 {
namespace {

struct EffectFacts {
  const char* name;
  int steps;        // pauses taken
  int delay_units;  // their total length
};
// Effect n at index n - 1.
constexpr EffectFacts kFacts[] = {
    {"radar sweep", 1036, 1036},      {"closing frames", 101, 404},  {"interlaced rows", 200, 600},
    {"interlaced columns", 320, 960}, {"diagonal sweep", 519, 1038}, {"interlaced pixels", 7, 196},
    {"corner fans", 320, 960},        {"swinging line", 649, 2596},
};

// The source has no pixel of colour 0, so a destination cleared to 0 shows
// every pixel that an effect leaves out.
void PrepareReveal(Editor& editor, Frame& source) {
  ShowTestPicture(editor);
  // The copy has to come before the clear, because both work on the screen buffer and the picture
  // would be gone.
  CopyBuffer(editor.ScreenBuffer, source);
  ClearBuffer(editor.ScreenBuffer);
}

TEST(RevealEffects, EachCoversEveryPixelWithItsDelayUnitsOnTheVirtualClock) {
  for (int effect = 1; effect <= 8; ++effect) {
    for (int speed : {2500, 0}) {
      TestRig rig;
      rig.editor().SpeedFactor = speed;
      Frame source;
      PrepareReveal(rig.editor(), source);
      // Read after the preparation, so that only time spent in the effect is measured: the radar
      // sweep's 1036 units come to 1,036,000 microseconds.
      const int64_t start = rig.host().Now();
      kRevealEffects[effect - 1](rig.editor(), source, rig.editor().ScreenBuffer);
      SCOPED_TRACE(kFacts[effect - 1].name);
      EXPECT_TRUE(rig.editor().ScreenBuffer == source) << "speed " << speed;
      // SpeedFactor 2500 makes one unit a millisecond; 0 makes every pause empty.
      const int64_t expected = speed == 0 ? 0 : kFacts[effect - 1].delay_units * 1000LL;
      EXPECT_EQ(rig.host().Now() - start, expected) << "speed " << speed;
    }
  }
}

TEST(EffectForDraw, RangesMeetAtTheirUpperBounds) {
  // Both ends of each range of draws are listed. The first range takes 13 draws (0 to 12), the
  // next six take 12 each and the last takes 15 (85 to 99).
  const std::pair<int, int> cases[] = {
      {0, 1},  {12, 1}, {13, 2}, {24, 2}, {25, 3}, {36, 3}, {37, 4}, {48, 4},
      {49, 5}, {60, 5}, {61, 6}, {72, 6}, {73, 7}, {84, 7}, {85, 8}, {99, 8},
  };
  for (const auto& [n, effect] : cases) EXPECT_EQ(EffectForDraw(n), effect) << "draw " << n;
}

TEST(RevealWithRandomEffect, RunsTheEffectOfTheGeneratorsNextDraw) {
  std::set<int> seen;
  for (unsigned seed = 0; seed < 300 && seen.size() < 8; ++seed) {
    TestRig rig;
    rig.editor().Random.seed(seed);
    // A copied generator has the same state, so it foretells the draw without using it up in the
    // editor. This holds only while nothing else draws between here and the reveal.
    std::mt19937 copy = rig.editor().Random;
    const int n = static_cast<int>(100 * std::uniform_real_distribution<double>(0.0, 1.0)(copy));
    const int effect = EffectForDraw(n);
    seen.insert(effect);
    Frame source;
    PrepareReveal(rig.editor(), source);
    const int64_t start = rig.host().Now();
    RevealWithRandomEffect(rig.editor(), source, rig.editor().ScreenBuffer);
    EXPECT_EQ(rig.host().Now() - start, kFacts[effect - 1].delay_units * 1000LL) << "seed " << seed;
    EXPECT_TRUE(rig.editor().ScreenBuffer == source) << "seed " << seed;
  }
  EXPECT_EQ(seen.size(), 8u) << "the seeds tried reached only some effects";
}

// Looks at the destination at every pause: how many of its pixels already
// hold the new picture, and whether three marked pixels do.
struct PauseView {
  int revealed;
  bool bottom_300, bottom_301, top_319;
};

class PauseWatchingHost : public ScriptHost {
 public:
  explicit PauseWatchingHost(const Frame& source) : ScriptHost({}), source_(source) {}

  void Wait(Machine& machine, double milliseconds) override {
    ScriptHost::Wait(machine, milliseconds);
    const Frame& screen = machine.Screen();
    int revealed = 0;
    // A match means that the pixel has been revealed, since the source has no colour 0 and the
    // screen started at 0.
    for (int i = 0; i < kFrameSize; ++i) revealed += screen[i] == source_[i];
    const auto shows = [&](int x, int y) {
      return screen[FrameOffset(x, y)] == source_[FrameOffset(x, y)];
    };
    views.push_back({revealed, shows(300, 199), shows(301, 199), shows(319, 0)});
  }

  std::vector<PauseView> views;

 private:
  // Held by reference, so the frame must outlive the host; it may be filled after the host is
  // built.
  const Frame& source_;
};

struct WatchedReveal {
  // The order of these members matters: they are built from top to bottom, and the host, the
  // machine and the editor each take the member above.
  Frame source{};
  PauseWatchingHost host{source};
  Machine machine{host, DosFiles(std::filesystem::temp_directory_path())};
  Editor editor{machine};

  explicit WatchedReveal(int effect) {
    editor.SpeedFactor = 2500;
    PrepareReveal(editor, source);
    kRevealEffects[effect - 1](editor, source, editor.ScreenBuffer);
  }
};

TEST(RevealEffects, TheNewPictureGrowsFromPauseToPause) {
  for (int effect = 1; effect <= 8; ++effect) {
    auto run = std::make_unique<WatchedReveal>(effect);
    const std::vector<PauseView>& views = run->host.views;
    SCOPED_TRACE(kFacts[effect - 1].name);
    // Checked first because front() below needs a non-empty list.
    ASSERT_EQ(views.size(), static_cast<size_t>(kFacts[effect - 1].steps));
    EXPECT_GT(views.front().revealed, 0);
    EXPECT_LT(views.front().revealed, kFrameSize / 2);
    // Equal counts are allowed, as the swinging line pauses several times over an unchanged
    // picture.
    for (size_t i = 1; i < views.size(); ++i) {
      ASSERT_GE(views[i].revealed, views[i - 1].revealed) << "pause " << i;
    }
  }
}

TEST(RevealEffects, SwingingLineStandsAtTheRightEdgeBeforeTheBottomEndMovesOn) {
  auto run = std::make_unique<WatchedReveal>(8);
  const std::vector<PauseView>& views = run->host.views;
  // The longest stretch of pauses over an unchanged picture: the step that
  // brings the top end to column 319, and the 11 steps of its turn left over.
  size_t best_start = 0, best_length = 0;
  // Each pass jumps over one run of equal counts. The strict comparison below keeps the earliest
  // of equally long runs.
  for (size_t start = 0; start < views.size();) {
    size_t end = start;
    while (end < views.size() && views[end].revealed == views[start].revealed) ++end;
    if (end - start > best_length) best_start = start, best_length = end - start;
    start = end;
  }
  EXPECT_EQ(best_length, 12u);
  const PauseView& standing = views[best_start];
  EXPECT_TRUE(standing.bottom_300 && standing.top_319);
  EXPECT_FALSE(standing.bottom_301);
  EXPECT_TRUE(views[best_start + best_length].bottom_301);
}

}  // namespace
}  // namespace mode13
