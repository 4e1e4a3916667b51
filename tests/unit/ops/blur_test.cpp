/*
 * Tests the plain blur, the smart blur that picks palette entries by colour, the command that runs
 * either one on a selected rectangle, and the blur that repeats until a key. BlurRect is checked
 * against values worked out by hand and then serves, through PlainBlurOf, as the reference for
 * later tests. Both blurs work in place in offset order, so a pixel sees new values to its left
 * and above and old ones to its right and below. A scripted host supplies the keys and a virtual
 * clock.
 */
#include "ops/blur.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "ops/placement_fixture.h"
#include "palette/palette_builders.h"
#include "platform/dac.h"
#include "platform/draw.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// Smart blur polls the keyboard after every pixel and each empty poll costs a
// virtual millisecond; a long wait keeps the script host from ending the run.
constexpr const char* kLongWait = "wait 100000";

struct Point {
  int x, y;
};
constexpr Point kMissing{-1, -1};

TEST(NeighbourColours, FollowFrameOffsetsAndUseTheOwnValueOutsideTheFrame) {
  struct Case {
    Point pixel;
    // Neighbours are offset + 1, - 1, - 320 and + 320, so a row end is no border: left of (0, 5),
    // offset 1600, is offset 1599, which is (319, 4). Only offsets before the first or after the
    // last pixel of the frame count as missing.
    std::array<Point, 4> right_left_up_down;
  };
  const Case cases[] = {
      {{10, 10}, {{{11, 10}, {9, 10}, {10, 9}, {10, 11}}}},
      {{0, 5}, {{{1, 5}, {319, 4}, {0, 4}, {0, 6}}}},
      {{319, 5}, {{{0, 6}, {318, 5}, {319, 4}, {319, 6}}}},
      {{0, 0}, {{{1, 0}, kMissing, kMissing, {0, 1}}}},
      {{319, 199}, {{kMissing, {318, 199}, {319, 198}, kMissing}}},
      {{5, 0}, {{{6, 0}, {4, 0}, kMissing, {5, 1}}}},
      {{5, 199}, {{{6, 199}, {4, 199}, {5, 198}, kMissing}}},
      {{319, 0}, {{{0, 1}, {318, 0}, kMissing, {319, 1}}}},
      {{0, 199}, {{{1, 199}, {319, 198}, {0, 198}, kMissing}}},
  };
  for (const Case& c : cases) {
    Frame frame{};
    constexpr uint8_t kOwn = 9;
    PutPixel(c.pixel.x, c.pixel.y, kOwn, frame);
    std::array<uint8_t, 4> expected{};
    for (int i = 0; i < 4; ++i) {
      const Point p = c.right_left_up_down[i];
      const bool missing = p.x < 0;
      // The values 1 to 4 name the direction and differ from kOwn, so a swapped pair or a wrong
      // fallback shows in the result.
      expected[i] = missing ? kOwn : static_cast<uint8_t>(i + 1);
      if (!missing) PutPixel(p.x, p.y, i + 1, frame);
    }
    EXPECT_EQ(NeighbourColours(frame, FrameOffset(c.pixel.x, c.pixel.y)), expected)
        << "pixel " << c.pixel.x << ", " << c.pixel.y;
  }
}

TEST(BlurColour, IsTheMeanOfTheFourNeighboursRoundedDown) {
  // 45 / 4 gives 11 and 3 / 4 gives 0. Four times 255 is 1020, so the sum must not be kept in a
  // byte.
  const std::pair<std::array<int, 4>, int> cases[] = {
      {{10, 11, 12, 12}, 11}, {{0, 0, 0, 3}, 0}, {{255, 255, 255, 255}, 255}, {{1, 2, 3, 6}, 3}};
  for (const auto& [neighbours, expected] : cases) {
    Frame frame{};
    PutPixel(50, 50, 200, frame);  // the pixel's own value takes no part
    PutPixel(51, 50, neighbours[0], frame);
    PutPixel(49, 50, neighbours[1], frame);
    PutPixel(50, 49, neighbours[2], frame);
    PutPixel(50, 51, neighbours[3], frame);
    EXPECT_EQ(BlurColour(frame, FrameOffset(50, 50)), expected);
  }
}

TEST(BlurRect, LeavesAUniformAreaAsItIs) {
  TestRig rig;
  rig.editor().ScreenBuffer.fill(77);
  BlurRect(rig.editor(), 10, 10, 50, 50);
  for (uint8_t pixel : rig.editor().ScreenBuffer) ASSERT_EQ(pixel, 77);
}

TEST(BlurRect, SpreadsRightAndDownWithinOnePassAndChangesNothingOutside) {
  TestRig rig;
  Frame& screen = rig.editor().ScreenBuffer;
  for (int i = 9; i <= 21; ++i) {
    PutPixel(9, i, 200, screen);
    PutPixel(i, 9, 200, screen);
  }
  const auto before = CopyOf(screen);
  BlurRect(rig.editor(), 10, 10, 20, 20);
  EXPECT_EQ(GetPixel(10, 10, screen), 100);  // (0 + 200 + 200 + 0) / 4
  EXPECT_EQ(GetPixel(11, 10, screen), 75);   // its left neighbour is already 100
  // (0 + 75 + 200 + 0) / 4 = 68.75, rounded down.
  EXPECT_EQ(GetPixel(12, 10, screen), 68);
  EXPECT_EQ(GetPixel(10, 11, screen), 75);  // its upper neighbour is already 100
  EXPECT_EQ(GetPixel(11, 11, screen), 37);  // (0 + 75 + 75 + 0) / 4
  // Every neighbour of (13, 13) was 0 before the pass.
  EXPECT_GT(GetPixel(13, 13, screen), 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (x >= 10 && x <= 20 && y >= 10 && y <= 20) continue;
      ASSERT_EQ(GetPixel(x, y, screen), GetPixel(x, y, *before)) << x << ", " << y;
    }
  }
  EXPECT_TRUE(rig.editor().ScratchBuffer == screen);
}

TEST(BlurRect, NeighboursWrapAtTheRowEnds) {
  TestRig rig;
  Frame& screen = rig.editor().ScreenBuffer;
  PutPixel(319, 4, 200, screen);  // left of (0, 5)
  PutPixel(0, 16, 200, screen);   // right of (319, 15)
  BlurRect(rig.editor(), 0, 1, 0, 10);
  BlurRect(rig.editor(), 319, 11, 319, 20);
  EXPECT_EQ(GetPixel(0, 5, screen), 50);
  EXPECT_EQ(GetPixel(0, 6, screen), 12);  // sees the new (0, 5) above it
  EXPECT_EQ(GetPixel(319, 15, screen), 50);
  // (0, 4) is blurred before (0, 5) gets its 50, and the 200 at (319, 4) is not next to it in
  // offsets: its left neighbour is (319, 3).
  EXPECT_EQ(GetPixel(0, 4, screen), 0);
}

// DAC entries 0..63 are the 64 greys, in order; the other entries are reds far
// from every grey. A picture in entries 0..63 then smart-blurs to exactly what
// the plain blur gives.
template <class Rig>
void ShowGreyPicture(Rig& rig) {
  // A mean level of 11 is matched exactly by entry 11, so the entry that the smart blur finds is
  // the very number the plain blur writes. Being a template, this also takes rigs with another
  // host class.
  for (int entry = 0; entry < 256; ++entry) {
    const int level = entry % 64;
    if (entry < 64) {
      SetDacEntry(rig.machine().GetDac(), entry, level, level, level);
    } else {
      SetDacEntry(rig.machine().GetDac(), entry, 63, 0, level / 4);
    }
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      PutPixel(x, y, (x * 7 + y * 13) % 64, rig.editor().ScreenBuffer);
  }
}

std::unique_ptr<Frame> PlainBlurOf(const Frame& picture) {
  // A rig of its own keeps this calculation away from the buffers, tones and clock of the rig
  // under test.
  TestRig rig;
  CopyBuffer(picture, rig.editor().ScreenBuffer);
  BlurRect(rig.editor(), 0, 0, 319, 199);
  return CopyOf(rig.editor().ScreenBuffer);
}

TEST(SmartBlurRect, OnAGreyPaletteEachResultIsTheNearestGreyToTheMean) {
  // 64000 pixels at one empty poll each take about 64 virtual seconds, which the wait of 100
  // seconds covers.
  TestRig rig(kLongWait);
  ShowGreyPicture(rig);
  const auto expected = PlainBlurOf(rig.editor().ScreenBuffer);
  SmartBlurRect(rig.editor(), 0, 0, 319, 199);
  EXPECT_TRUE(rig.editor().ScreenBuffer == *expected);
}

TEST(SmartBlurRect, WritesTheLowestEntryOfADuplicatedColour) {
  TestRig rig(kLongWait);
  Frame& screen = rig.editor().ScreenBuffer;
  SetDacEntry(rig.machine().GetDac(), 5, 20, 30, 40);
  SetDacEntry(rig.machine().GetDac(), 9, 20, 30, 40);
  // Every neighbour has the colour of entry 9, so the mean is exactly that colour. Pixels already
  // rewritten to 5 don't change it, since both entries hold the same colour.
  screen.fill(9);
  SmartBlurRect(rig.editor(), 100, 100, 102, 101);
  EXPECT_EQ(GetPixel(100, 100, screen), 5);
  EXPECT_EQ(GetPixel(102, 101, screen), 5);
  EXPECT_EQ(GetPixel(103, 101, screen), 9);
}

TEST(SmartBlurRect, MatchesAPlainSearchForEveryPixel) {
  TestRig rig(kLongWait);
  std::mt19937 random(5);
  // Few distinct colours, so that equal distances and duplicates are common.
  for (int entry = 0; entry < 256; ++entry) {
    SetDacEntry(rig.machine().GetDac(), entry, random() % 8 * 9, random() % 8 * 9,
                random() % 8 * 9);
  }
  for (uint8_t& pixel : rig.editor().ScreenBuffer) pixel = static_cast<uint8_t>(random());
  // Copied before the blur and then blurred in place below: SmartBlurColour reads `expected` while
  // it is being rewritten, in the same order as SmartBlurRect works, so each step builds on the
  // earlier results.
  Frame expected = rig.editor().ScreenBuffer;
  SmartBlurRect(rig.editor(), 0, 0, 319, 199);
  const PaletteBank& bank = rig.editor().Bank;  // palette 10 now holds the DAC
  const auto plain = [&](int r, int g, int b) {
    return NearestColor(bank, kScratchPalette, r, g, b);
  };
  for (int offset = 0; offset < kFrameSize; ++offset) {
    expected[offset] =
        static_cast<uint8_t>(SmartBlurColour(expected, bank, kScratchPalette, offset, plain));
  }
  EXPECT_TRUE(rig.editor().ScreenBuffer == expected);
}

// A loaded picture and a marked undo image.
void LoadGreyPicture(TestRig& rig) {
  ShowGreyPicture(rig);
  rig.editor().ImageLoaded = true;
  rig.editor().UndoBuffer.fill(7);
}

TEST(BlurCommand, BlursTheAcceptedRectangleAfterSavingTheUndoImage) {
  TestRig rig("wait 700 Enter");
  LoadGreyPicture(rig);
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  // Enter accepts the rectangle as first offered. The expected picture is blurred from edge to
  // edge, so the command has to offer the whole screen.
  BlurCommand(rig.editor(), 1);
  EXPECT_TRUE(rig.editor().ScreenBuffer == *PlainBlurOf(*before));
  EXPECT_TRUE(rig.editor().UndoBuffer == *before);
  ASSERT_EQ(rig.host().Tones().size(), 2u);
  EXPECT_EQ(rig.host().Tones()[1].frequency, 1600);
}

TEST(BlurCommand, RefusesWithoutAPictureAndOnACancelledRectangle) {
  for (bool loaded : {false, true}) {
    for (int mode : {1, 2}) {
      TestRig rig("wait 700 Esc");
      LoadGreyPicture(rig);
      rig.editor().ImageLoaded = loaded;
      const auto before = CopyOf(rig.editor().ScreenBuffer);
      BlurCommand(rig.editor(), mode);
      EXPECT_TRUE(rig.editor().ScreenBuffer == *before) << loaded << mode;
      // Pixel 0 of the grey picture is 0, so saving the undo image would have replaced the marker
      // 7 here.
      EXPECT_EQ(rig.editor().UndoBuffer[0], 7);
      ASSERT_EQ(rig.host().Tones().size(), 1u);
      EXPECT_EQ(rig.host().Tones()[0].frequency, 40);
      // Without a picture the rectangle is never shown, so its Esc is still waiting.
      EXPECT_EQ(rig.host().ScriptDone(), loaded);
    }
  }
}

TEST(BlurCommand, EscapeStopsSmartBlurAndKeepsTheRowsBelowAsTheyWere) {
  // "a" arrives after about 200 pixels and is ignored; Escape after about 500.
  TestRig rig(std::string("wait 700 Enter wait 200 a wait 300 Esc ") + kLongWait);
  LoadGreyPicture(rig);
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  const auto finished = PlainBlurOf(*before);
  BlurCommand(rig.editor(), 2);
  const Frame& screen = rig.editor().ScreenBuffer;
  // Finds the first pixel that differs from the finished blur. The part before the stop agrees
  // with it, because no pixel depends on the new value of a later one. Pixels past the stop may
  // match by chance, which only moves `stop` on a little.
  int stop = 0;
  while (stop < kFrameSize && screen[stop] == (*finished)[stop]) ++stop;
  EXPECT_GT(stop, 400);
  EXPECT_LT(stop, 2 * kScreenWidth);  // the stop falls in row 1
  for (int offset = stop; offset < kFrameSize; ++offset) {
    ASSERT_EQ(screen[offset], (*before)[offset]) << "offset " << offset;
  }
  EXPECT_TRUE(rig.editor().UndoBuffer == *before);
  ASSERT_EQ(rig.host().Tones().size(), 2u);
  EXPECT_EQ(rig.host().Tones()[0].frequency, 1000);
}

// Keeps what the screen showed at every pause.
class PauseWatchingHost : public ScriptHost {
 public:
  using ScriptHost::ScriptHost;
  // Copies the screen after the pause, one frame for each call, so the size of `shown` also counts
  // the passes. The vector owns the frames, which live as long as the host.
  void Wait(Machine& machine, double milliseconds) override {
    ScriptHost::Wait(machine, milliseconds);
    shown.push_back(CopyOf(machine.Screen()));
  }
  std::vector<std::unique_ptr<Frame>> shown;
};

TEST(ContinuousBlur, ShowsEachPassForATenthOfASecondUntilAKeyAndUsesTheKeyUp) {
  // A pass and its pause take 100 virtual ms and an empty check 1 more; the
  // script's wait begins at the first check, after the first pass.
  struct Case {
    const char* script;
    int passes;
  };
  // With `wait 1000 a` each further round takes 101 ms, so the key is found at the tenth check
  // after the first, 1010 ms later, which makes 11 passes. 3000 ms need 30 further checks, 3030
  // ms, and so 31 passes.
  for (const Case& c :
       {Case{"a", 1}, Case{"wait 50 a", 2}, Case{"wait 1000 a", 11}, Case{"wait 3000 Esc", 31}}) {
    SCOPED_TRACE(c.script);
    BasicTestRig<PauseWatchingHost> rig(c.script);
    ShowGreyPicture(rig);
    const auto before = CopyOf(rig.editor().ScreenBuffer);
    const int64_t start = rig.host().Now();
    ContinuousBlur(rig.editor());
    const std::vector<std::unique_ptr<Frame>>& shown = rig.host().shown;
    ASSERT_EQ(shown.size(), static_cast<size_t>(c.passes));
    auto expected = CopyOf(*before);
    for (const auto& pause : shown) {
      // Each pass starts from the result of the one before, not from the loaded picture.
      expected = PlainBlurOf(*expected);
      ASSERT_TRUE(*pause == *expected) << "pause " << (&pause - shown.data());
    }
    EXPECT_TRUE(rig.editor().ScreenBuffer == *expected);
    // Now() counts microseconds. The check that finds the key costs no empty millisecond, which
    // the tolerance of 2000 takes in.
    EXPECT_NEAR(static_cast<double>(rig.host().Now() - start), c.passes * 101000.0, 2000.0);
    // The undo image is the picture from before the first pass, so it must not be saved again on
    // later passes.
    EXPECT_TRUE(rig.editor().UndoBuffer == *before);
    EXPECT_TRUE(rig.machine().KeyBufferEmpty());
    EXPECT_TRUE(rig.host().ScriptDone());
    EXPECT_TRUE(rig.host().Tones().empty());
  }
}

}  // namespace
}  // namespace mode13
