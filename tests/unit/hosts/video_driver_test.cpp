/*
 * Checks VideoDriverShows row by row: x11, wayland and KMSDRM show without being requested, while
 * offscreen and dummy need their own name in SDL_VIDEODRIVER. That value may differ in case or be
 * a comma-separated list, but names match whole, so offscreen2 does not ask for offscreen.
 */
#include "hosts/sdl/video_driver.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

TEST(VideoDriver, DriversThatShowNothingCountOnlyWhenAskedForByName) {
  struct Case {
    const char* driver;
    const char* requested;  // SDL_VIDEODRIVER
    bool shows;
  };
  const Case cases[] = {
      {"x11", "", true},
      {"wayland", "", true},
      {"KMSDRM", "", true},
      {"offscreen", "", false},
      {"dummy", "", false},
      {"offscreen", "x11", false},
      {"offscreen", "offscreen", true},
      {"dummy", "DUMMY", true},
      {"dummy", "x11,dummy", true},
      {"offscreen", "x11,dummy", false},
      {"offscreen", "offscreen2", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VideoDriverShows(c.driver, c.requested), c.shows)
        << c.driver << " with SDL_VIDEODRIVER=" << c.requested;
  }
}

}  // namespace
}  // namespace mode13
