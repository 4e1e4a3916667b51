/*
 * Draws lines and rectangles into heap-allocated frames and checks the pixels left behind. The
 * line tests compare whole sets of plotted points, gathered by scanning a frame, or just their
 * number and end point. The rectangle tests fill a frame with a known pattern or colour first, so
 * that a misplaced or stray write shows.
 */
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace mode13 {
namespace {

using Points = std::vector<std::pair<int, int>>;

// The pixels a line plots, in plotting order, found by drawing each colour step.
Points PlottedPixels(int x1, int y1, int x2, int y2) {
  auto frame = std::make_unique<Frame>();
  frame->fill(0);
  DrawLine(x1, y1, x2, y2, ColourPen(7), *frame);
  Points points;
  // The scan yields points row by row and left to right, whichever end the line was drawn from.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (GetPixel(x, y, *frame) == 7) points.emplace_back(x, y);
  return points;
}

TEST(DrawLine, PlotsTheDocumentedPixels) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  // Between the ends the shorter axis is cut down, not rounded: on (0,0)-(5,4), x = 2 gives 2 * 4
  // / 5 = 1.6, so y is 1.
  const Case cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 5, 4, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}},
      {3, 2, 0, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
      {1, 3, 1, 0, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
      {2, 0, 0, 2, {{2, 0}, {1, 1}, {0, 2}}},
  };
  for (const Case& c : cases) {
    Points got = PlottedPixels(c.x1, c.y1, c.x2, c.y2);
    Points want = c.expected;
    // Sorts by y, then x, to match the scan, so a case may list its points in any order.
    std::sort(want.begin(), want.end(), [](auto a, auto b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    EXPECT_EQ(got, want) << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

TEST(DrawLine, EveryLineHasOnePixelPerMajorStepAndEndsAtItsEnd) {
  for (int x2 = 0; x2 < 12; ++x2) {
    for (int y2 = 0; y2 < 9; ++y2) {
      const Points got = PlottedPixels(3, 4, x2, y2);
      // To (11,0) the steps are 8 across and 4 up, so 8 + 1 = 9 pixels.
      EXPECT_EQ(static_cast<int>(got.size()), std::max(std::abs(x2 - 3), std::abs(y2 - 4)) + 1);
      EXPECT_NE(std::find(got.begin(), got.end(), std::pair(x2, y2)), got.end());
    }
  }
}

TEST(DrawLine, CopyPenTakesTheSourcePixelsOnTheLineOnly) {
  auto source = std::make_unique<Frame>();
  auto target = std::make_unique<Frame>();
  for (int i = 0; i < kFrameSize; ++i) (*source)[i] = static_cast<uint8_t>(i * 7);
  target->fill(1);
  DrawLine(10, 10, 30, 17, CopyMode(*source), *target);
  int on_line = 0;
  for (int i = 0; i < kFrameSize; ++i) {
    if ((*target)[i] != 1 || (*source)[i] == 1) {
      EXPECT_EQ((*target)[i], (*source)[i]);
      ++on_line;
    }
  }
  EXPECT_GE(on_line, 21);
}

TEST(RectPrimitives, GrabThenPutReproducesTheRectangleElsewhere) {
  auto screen = std::make_unique<Frame>();
  auto clip = std::make_unique<Frame>();
  for (int i = 0; i < kFrameSize; ++i) (*screen)[i] = static_cast<uint8_t>(i % 251);
  GrabRect(*screen, 17, 9, 33, 21, *clip);
  PutRect(*screen, 200, 150, 33, 21, *clip);
  // The expected value is the pattern at the pixel's old place, (17 + x, 9 + y); one row further
  // down would differ by 320 % 251 = 69.
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 33; ++x)
      EXPECT_EQ(GetPixel(200 + x, 150 + y, *screen), (17 + x + (9 + y) * 320) % 251);
}

TEST(RectPrimitives, FillRectOfWidthZeroChangesNothing) {
  auto frame = std::make_unique<Frame>();
  frame->fill(4);
  FillRect(10, 10, 0, 5, 9, *frame);
  for (uint8_t v : *frame) ASSERT_EQ(v, 4);
  // Columns 318 and 319 of the last two rows: the fill reaches the corner and leaves column 317
  // alone.
  FillRect(318, 198, 2, 2, 9, *frame);
  EXPECT_EQ(GetPixel(319, 199, *frame), 9);
  EXPECT_EQ(GetPixel(317, 199, *frame), 4);
}

}  // namespace
}  // namespace mode13
