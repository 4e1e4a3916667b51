#include "hosts/display/start_size.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

TEST(StartingWindowSize, ScalesThePictureAndFitsItIntoTheDesktop) {
  const struct {
    int scale;
    bool square;
    Size usable;
    int w, h;
  } cases[] = {
      {3, false, {1600, 1000}, 960, 720},
      {3, true, {1600, 1000}, 960, 600},
      {10, false, {1600, 1000}, 1333, 999},  // the 4:3 shape in the height that is free
      {10, true, {1600, 1000}, 1600, 1000},
      {10, false, {1000, 1600}, 1000, 750},  // a portrait desktop: its width
      {1, false, {1600, 1000}, 320, 240},
      {3, false, {0, 0}, 960, 720},                   // unknown desktop: as asked
      {2000000000, false, {1920, 1080}, 1440, 1080},  // no overflow
      {3, false, {200, 100}, 320, 240},               // never below the smallest picture
  };
  for (const auto& c : cases) {
    const Size size = StartingWindowSize(c.scale, c.square, c.usable);
    EXPECT_EQ(size.w, c.w) << c.scale << " " << c.usable.w << "x" << c.usable.h;
    EXPECT_EQ(size.h, c.h) << c.scale << " " << c.usable.w << "x" << c.usable.h;
  }
}

}  // namespace
}  // namespace mode13
