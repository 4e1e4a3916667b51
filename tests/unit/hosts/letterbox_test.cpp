#include "hosts/display/letterbox.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

TEST(Letterbox, PictureKeepsItsShapeCentred) {
  const struct {
    int w, h;
    bool square;
    PictureRect r;
  } cases[] = {
      {960, 720, false, {0, 0, 960, 720}},  // the default window: 5:6 pixels
      {960, 600, true, {0, 0, 960, 600}},   // square pixels
      {1920, 1080, false, {240, 0, 1440, 1080}},
      {1920, 1080, true, {96, 0, 1728, 1080}},
      {1000, 1000, false, {0, 125, 1000, 750}},
      {321, 241, false, {0, 0, 321, 241}},  // rounds to the nearest whole pixel
      {0, 0, false, {0, 0, 1, 1}},          // a window shrunk to nothing
  };
  for (const auto& c : cases) {
    const PictureRect r = FitPicture(c.w, c.h, c.square);
    EXPECT_EQ(r.x, c.r.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.r.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.r.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.r.h) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, WindowPointsMapToDriverUnits) {
  const PictureRect r = FitPicture(1920, 1080, false);  // 1440 x 1080 at x 240
  const struct {
    int px, py, x, y;
  } cases[] = {
      {240, 0, 0, 0},       {1679, 1079, 638, 199},  // the corners
      {0, 500, 0, 92},      {1919, 500, 638, 92},    // on the bars: clamped to the edge
      {960, 540, 320, 100}, {244, 5, 0, 0},         {245, 6, 2, 1},
  };
  for (const auto& c : cases) {
    const DriverPosition p = DriverFromWindow(r, c.px, c.py);
    EXPECT_EQ(p.x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(p.y, c.y) << c.px << "," << c.py;
  }
}

// A warp to the program's position must read back as the same screen pixel
// (in any picture area of at least 320 x 200 window pixels),
// or every MouseMoveTo would drift.
TEST(Letterbox, WarpedPointerReadsBackAsTheSamePixel) {
  const struct {
    int w, h;
    bool square;
  } windows[] = {{320, 240, false}, {427, 301, false}, {960, 720, false}, {1920, 1080, false},
                 {1366, 768, true}, {641, 401, true},  {320, 200, true}};
  for (const auto& window : windows) {
    const PictureRect r = FitPicture(window.w, window.h, window.square);
    for (int x = 0; x < 640; x += 1) {
      const int y = x % 200;
      const WindowPoint point = WindowFromDriver(r, x, y);
      const DriverPosition back = DriverFromWindow(r, point.x, point.y);
      ASSERT_EQ(back.x, x / 2 * 2) << window.w << "x" << window.h << " at " << x;
      ASSERT_EQ(back.y, y) << window.w << "x" << window.h << " at " << x;
    }
  }
}

}  // namespace
}  // namespace mode13
