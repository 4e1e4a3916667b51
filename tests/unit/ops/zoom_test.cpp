/*
 * Tests the zoom, double and half operations at three levels: the list of block sizes, the
 * functions that draw from one frame into another, and the commands as driven by a script of keys
 * and mouse actions. An expected pixel is mostly given as a function of its position, and FrameIs
 * compares a whole frame with it. The picture is copied before an operation runs, because the
 * operations also draw on the editor's screen buffer. The checks for leftover zeros need a test
 * picture without colour 0, so that a 0 in a result marks a pixel that was not drawn.
 */
#include "ops/zoom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "ops/placement_fixture.h"
#include "platform/draw.h"
#include "test_rig.h"

namespace mode13 {
namespace {

constexpr uint8_t kUndoMarker = 77;

// Joins copies of one period end to end: {3, 3, 3, 3, 4} taken 20 times gives 100 sizes that add
// up to 320.
std::vector<int> Repeat(const std::vector<int>& period, int times) {
  std::vector<int> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), period.begin(), period.end());
  return out;
}

TEST(ZoomBlockSizes, FollowTheSinglePrecisionAccumulator) {
  // The sequences for 19, 34 (widths) and 19, 27 (heights) were worked out by
  // an independent emulation of IEEE single-precision rounding; with a wider
  // accumulator their sums come out as exactly 320 or 200.
  struct Case {
    int count, span;
    std::vector<int> expected;
    // Kept apart from the span, because rounding can make the sizes miss it by one: 19 blocks over
    // 320 add up to 321, and 34 add up to 319.
    int sum;
  };
  const Case cases[] = {
      {100, 320, Repeat({3, 3, 3, 3, 4}, 20), 320},
      {200, 320, Repeat({2, 2, 1, 2, 1}, 40), 320},
      {3, 320, {107, 107, 106}, 320},
      {2, 320, {160, 160}, 320},
      {320, 320, Repeat({1}, 320), 320},
      {20, 320, Repeat({16}, 20), 320},
      {20, 200, Repeat({10}, 20), 200},
      {19, 320, {17, 17, 17, 17, 17, 17, 16, 17, 17, 17, 17, 17, 16, 17, 17, 17, 17, 17, 17}, 321},
      {34,
       320,
       {9,  9, 10, 9, 10, 9, 9, 10, 9, 10, 9, 9, 10, 9, 10, 9, 9,
        10, 9, 10, 9, 10, 9, 9, 10, 9, 10, 9, 9, 10, 9, 10, 9, 9},
       319},
      {19, 200, {11, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 10, 11, 11}, 201},
      {27,
       200,
       {7, 7, 8, 7, 8, 7, 7, 8, 7, 8, 7, 7, 8, 7, 8, 7, 7, 8, 7, 8, 7, 7, 8, 7, 8, 7, 7},
       199},
  };
  for (const Case& c : cases) {
    const std::vector<int> sizes = ZoomBlockSizes(c.count, c.span);
    EXPECT_EQ(sizes, c.expected) << c.count << " over " << c.span;
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), c.sum)
        << c.count << " over " << c.span;
  }
}

// A rig with the test picture on the screen and as the source frame, and a
// cleared destination.
struct ZoomRig {
  TestRig rig;
  std::unique_ptr<Frame> src;
  // make_unique fills the new frame with zeros, so a pixel that an operation skips reads as 0.
  std::unique_ptr<Frame> dst = std::make_unique<Frame>();

  explicit ZoomRig(const std::string& script = "") : rig(script) {
    ShowTestPicture(rig.editor());
    // A separate copy, so the progress bar drawn on the screen buffer cannot change the colours
    // the tests expect.
    src = CopyOf(rig.editor().ScreenBuffer);
  }
  int Src(int x, int y) const { return GetPixel(x, y, *src); }
  int Dst(int x, int y) const { return GetPixel(x, y, *dst); }
};

// Every pixel of `frame` equals expected(x, y).
::testing::AssertionResult FrameIs(const Frame& frame,
                                   const std::function<int(int, int)>& expected) {
  // Goes row by row and stops at the first difference, so a bad frame gives one message that names
  // the pixel, not thousands.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (GetPixel(x, y, frame) != expected(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << GetPixel(x, y, frame) << ", expected "
               << expected(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ZoomRect, OfTheWholeScreenIsTheIdentity) {
  ZoomRig z;
  ZoomRect(z.rig.editor(), 0, 0, 320, 200, *z.src, *z.dst);
  EXPECT_TRUE(*z.dst == *z.src);
}

TEST(ZoomRect, SmallRectangleAtTheBottomRightFillsTheScreenWithEvenBlocks) {
  ZoomRig z;
  ZoomRect(z.rig.editor(), 300, 180, 20, 20, *z.src, *z.dst);
  // A source pixel becomes a block of 320 / 20 = 16 columns by 200 / 20 = 10 rows. The screen's
  // last pixel (319, 199) thus comes from (300 + 19, 180 + 19).
  EXPECT_TRUE(FrameIs(*z.dst, [&](int x, int y) { return z.Src(300 + x / 16, 180 + y / 10); }));
}

TEST(ZoomRect, BlocksPastTheEdgeAreCutOffAndUnreachedPixelsStayZero) {
  // Sizes adding up to 321 / 201 put the last block's edge on the screen's last
  // column / row; 319 / 199 leave that column / row at colour 0.
  struct Case {
    int w, h;
    bool last_column_zero, last_row_zero;
  };
  const Case cases[] = {{19, 20, false, false},
                        {34, 20, true, false},
                        {20, 19, false, false},
                        {20, 27, false, true},
                        {34, 27, true, true}};
  for (const Case& c : cases) {
    ZoomRig z;
    const int x = 5;
    const int y = 7;
    ZoomRect(z.rig.editor(), x, y, c.w, c.h, *z.src, *z.dst);
    const int last_x = x + c.w - 1;
    const int last_y = y + c.h - 1;
    const std::string label = std::to_string(c.w) + " x " + std::to_string(c.h);
    // The last row is left out, as it may be all 0 and would then fail the check for colour in
    // column 318.
    for (int row = 0; row < kScreenHeight - 1; ++row) {
      if (c.last_column_zero) {
        EXPECT_EQ(z.Dst(319, row), 0) << label << " row " << row;
        EXPECT_NE(z.Dst(318, row), 0) << label << " row " << row;
      } else {
        // The last block covers both columns: for a width of 19 it starts at column 304 and would
        // run to 320, one past the screen.
        EXPECT_EQ(z.Dst(319, row), z.Dst(318, row)) << label << " row " << row;
      }
    }
    for (int column = 0; column < kScreenWidth - 1; ++column) {
      if (c.last_row_zero) {
        EXPECT_EQ(z.Dst(column, 199), 0) << label << " column " << column;
        EXPECT_NE(z.Dst(column, 198), 0) << label << " column " << column;
      } else {
        EXPECT_EQ(z.Dst(column, 199), z.Dst(column, 198)) << label << " column " << column;
      }
    }
    // Pixel (318, 198) lies in the last block in all five cases, even where the sizes add up to
    // only 319 and 199, so it shows the rectangle's bottom-right source pixel.
    EXPECT_EQ(z.Dst(318, 198), z.Src(last_x, last_y)) << label;
    EXPECT_EQ(z.Dst(0, 0), z.Src(x, y)) << label;
  }
}

TEST(DoubleRect, EnlargesTheChosenQuarter) {
  for (const auto& [x, y] : {std::pair{160, 100}, std::pair{0, 0}, std::pair{37, 81}}) {
    ZoomRig z;
    DoubleRect(z.rig.editor(), x, y, 160, 100, *z.src, *z.dst);
    EXPECT_TRUE(FrameIs(*z.dst, [&](int dx, int dy) { return z.Src(x + dx / 2, y + dy / 2); }))
        << "at " << x << ", " << y;
  }
}

TEST(HalfRect, ShrinksThePictureIntoTheChosenPlaceOnColourZero) {
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{160, 100}, std::pair{13, 42}}) {
    ZoomRig z;
    HalfRect(z.rig.editor(), x, y, 160, 100, *z.src, *z.dst);
    EXPECT_TRUE(FrameIs(*z.dst,
                        [&](int dx, int dy) {
                          const bool inside = dx >= x && dx < x + 160 && dy >= y && dy < y + 100;
                          // Takes every second pixel of every second row. For the place (13, 42),
                          // the far corner (172, 141) shows source pixel (318, 198).
                          return inside ? z.Src(2 * (dx - x), 2 * (dy - y)) : 0;
                        }))
        << "at " << x << ", " << y;
  }
}

TEST(ZoomFamily, ShowsAFullProgressBarAndSoundsDone) {
  // The bar has to end full however much work there is: 2 x 2 has four source pixels to enlarge,
  // the whole screen 64,000.
  const std::pair<const char*, std::function<void(ZoomRig&)>> ops[] = {
      {"zoom 2 x 2", [](ZoomRig& z) { ZoomRect(z.rig.editor(), 0, 0, 2, 2, *z.src, *z.dst); }},
      {"zoom full", [](ZoomRig& z) { ZoomRect(z.rig.editor(), 0, 0, 320, 200, *z.src, *z.dst); }},
      {"double", [](ZoomRig& z) { DoubleRect(z.rig.editor(), 3, 4, 160, 100, *z.src, *z.dst); }},
      {"half", [](ZoomRig& z) { HalfRect(z.rig.editor(), 3, 4, 160, 100, *z.src, *z.dst); }},
  };
  for (const auto& [name, op] : ops) {
    ZoomRig z;
    op(z);
    const Frame& screen = z.rig.editor().ScreenBuffer;
    for (int row = 182; row <= 184; ++row) {
      // The dark pixels on both sides show that the bar is exactly 100 columns wide, from 110 to
      // 209.
      EXPECT_EQ(GetPixel(109, row, screen), kTestDark) << name;
      for (int column = 110; column <= 209; ++column)
        ASSERT_EQ(GetPixel(column, row, screen), kTestLight) << name << " " << column;
      EXPECT_EQ(GetPixel(210, row, screen), kTestDark) << name;
    }
    const auto& tones = z.rig.host().Tones();
    ASSERT_EQ(tones.size(), 2u) << name;
    EXPECT_EQ(tones[0].frequency, 1000) << name;
    EXPECT_EQ(tones[1].frequency, 1600) << name;
  }
}

// The command on a loaded test picture with a marked undo image.
struct CommandRun {
  // Owned by pointer, so the rig stays at one address while the struct is returned.
  std::unique_ptr<TestRig> rig;
  std::unique_ptr<Frame> before;
};

CommandRun RunCommand(void (*command)(Editor&), const std::string& script, bool loaded = true) {
  CommandRun run{std::make_unique<TestRig>(script), nullptr};
  Editor& editor = run.rig->editor();
  ShowTestPicture(editor);
  // The picture is on the screen either way; a command has to go by this flag.
  editor.ImageLoaded = loaded;
  // A uniform value that shows afterwards whether the command wrote an undo image.
  editor.UndoBuffer.fill(kUndoMarker);
  run.before = CopyOf(editor.ScreenBuffer);
  command(editor);
  return run;
}

TEST(ZoomCommands, DoNothingWithoutAPictureOrWhenCancelled) {
  struct Case {
    const char* name;
    void (*command)(Editor&);
    const char* script;
    bool loaded;
  };
  const Case cases[] = {
      {"zoom, no picture", ZoomCommand, "wait 700 Enter", false},
      {"double, no picture", DoubleCommand, "wait 700 Enter", false},
      {"half, no picture", HalfCommand, "wait 700 Enter", false},
      {"zoom, Esc", ZoomCommand, "wait 700 Esc", true},
      {"double, Esc", DoubleCommand, "wait 700 Esc", true},
      {"half, right button", HalfCommand, "wait 700 press right", true},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand(c.command, c.script, c.loaded);
    const Editor& editor = run.rig->editor();
    // A refused or cancelled command leaves no trace: the same screen, the undo image still filled
    // with 77, and no tone.
    EXPECT_TRUE(editor.ScreenBuffer == *run.before) << c.name;
    EXPECT_TRUE(FrameIs(editor.UndoBuffer, [](int, int) { return kUndoMarker; })) << c.name;
    EXPECT_TRUE(run.rig->host().Tones().empty()) << c.name;
  }
}

TEST(ZoomCommands, ShowTheResultAndKeepThePictureAsTheUndoImage) {
  struct Case {
    const char* name;
    void (*command)(Editor&);
    const char* script;
    // Gets the picture from before the command and a screen position, and gives the colour due
    // there. The corner case expects a selection of 20 by 20 pixels from (300, 180).
    std::function<int(const Frame&, int, int)> expected;
  };
  const Case cases[] = {
      {"zoom of the whole screen", ZoomCommand, "wait 700 Enter",
       [](const Frame& p, int x, int y) { return GetPixel(x, y, p); }},
      {"zoom of the bottom-right corner", ZoomCommand,
       "wait 700 mouse 300 180 press left wait 100 release left wait 700 Enter",
       [](const Frame& p, int x, int y) { return GetPixel(300 + x / 16, 180 + y / 10, p); }},
      {"double at the lower-right quarter", DoubleCommand, "wait 700 mouse 160 100 wait 700 Enter",
       [](const Frame& p, int x, int y) { return GetPixel(160 + x / 2, 100 + y / 2, p); }},
      {"half at the top-left", HalfCommand, "wait 700 Enter",
       [](const Frame& p, int x, int y) {
         return x < 160 && y < 100 ? GetPixel(2 * x, 2 * y, p) : 0;
       }},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunCommand(c.command, c.script);
    const Editor& editor = run.rig->editor();
    // The whole screen is compared, so a remainder of the progress bar would fail as well.
    EXPECT_TRUE(FrameIs(editor.ScreenBuffer, [&](int x, int y) {
      return c.expected(*run.before, x, y);
    })) << c.name;
    EXPECT_TRUE(editor.UndoBuffer == *run.before) << c.name;
    EXPECT_EQ(run.rig->host().Tones().size(), 2u) << c.name;
  }
}

TEST(ZoomCommands, HalfThenDoubleAtTheTopLeftGivesTwoByTwoBlocks) {
  TestRig rig("wait 700 Enter wait 700 Enter");
  Editor& editor = rig.editor();
  ShowTestPicture(editor);
  editor.ImageLoaded = true;
  const auto picture = CopyOf(editor.ScreenBuffer);
  HalfCommand(editor);
  DoubleCommand(editor);
  // Half puts pixel (2x, 2y) at (x, y), and double spreads that over a block of 2 by 2. Pixel (5,
  // 3) comes from (2, 1) of the halved picture, which holds (4, 2) of the original.
  EXPECT_TRUE(FrameIs(editor.ScreenBuffer,
                      [&](int x, int y) { return GetPixel(x / 2 * 2, y / 2 * 2, *picture); }));
}

}  // namespace
}  // namespace mode13
