#include "ops/progress_bar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ops/placement_fixture.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// What the screen shows at (x, y) with a bar `width` pixels long over the test
// picture: the frame and the bar light, the rest of the interior dark.
int Expected(int x, int y, int width) {
  const bool frame = (x == 108 || x == 211) && y >= 180 && y <= 186;
  const bool frame_row = (y == 180 || y == 186) && x >= 108 && x <= 211;
  const bool interior = x >= 109 && x <= 210 && y >= 181 && y <= 185;
  const bool bar = x >= 110 && x < 110 + width && y >= 182 && y <= 184;
  if (frame || frame_row || bar) return kTestLight;
  if (interior) return kTestDark;
  return PatternPixel(x, y);
}

TEST(ProgressBar, GrowsByTheTruncatedPercentageOfTheWorkDone) {
  const struct {
    std::vector<std::pair<uint16_t, uint16_t>> steps;  // count, total
    int width;
  } cases[] = {
      {{}, 0},
      {{{8000, 16000}}, 50},
      {{{8000, 16000}, {16000, 16000}}, 100},
      {{{1, 3}}, 33},
      {{{1, 3}, {2, 3}}, 66},
      {{{1, 3}, {2, 3}, {3, 3}}, 100},
      {{{40000, 50000}}, 80},
      {{{65534, 65535}}, 99},
      {{{1, 200}}, 0},
  };
  for (const auto& c : cases) {
    TestRig rig;
    ShowTestPicture(rig.editor());
    ProgressBar bar = StartProgress(rig.editor());
    EXPECT_EQ(bar.barColour, kTestLight);
    for (const auto& [count, total] : c.steps) StepProgress(rig.editor(), bar, count, total);
    EXPECT_EQ(bar.lastWidth, c.width);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        ASSERT_EQ(rig.editor().ScreenBuffer[FrameOffset(x, y)], Expected(x, y, c.width))
            << x << "," << y << " for a bar of " << c.width;
      }
    }
  }
}

}  // namespace
}  // namespace mode13
