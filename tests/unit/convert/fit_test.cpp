#include "convert/fit.h"

#include <gtest/gtest.h>

#include "convert/colour_space.h"

namespace mode13::convert {
namespace {

TEST(PlanFit, PlacesReducesOrScalesToTheScreenAsItIsSeen) {
  const struct {
    int width, height;
    FitKind kind;
    int screen_width, screen_height;
  } cases[] = {
      {320, 200, FitKind::kAsIs, 320, 200},  // the screen itself
      {70, 46, FitKind::kAsIs, 70, 46},      // smaller: pixel for pixel
      {320, 1, FitKind::kAsIs, 320, 1},
      {640, 400, FitKind::kReduced, 320, 200},   // an enlarged screen, by 2
      {960, 600, FitKind::kReduced, 320, 200},   // by 3
      {4000, 3000, FitKind::kScaled, 320, 200},  // 4:3 fills the screen
      {1920, 1080, FitKind::kScaled, 320, 150},  // 16:9
      {640, 401, FitKind::kScaled, 320, 167},    // not a whole multiple
      {1000, 1000, FitKind::kScaled, 240, 200},  // square: 240 x 5 = 200 x 6
      {300, 220, FitKind::kScaled, 300, 183},    // never wider than it was
      {100000, 1, FitKind::kScaled, 320, 1},
      {1, 100000, FitKind::kScaled, 1, 200},
  };
  for (const auto& c : cases) {
    const FitPlan plan = PlanFit(c.width, c.height);
    EXPECT_EQ(plan.kind, c.kind) << c.width << " x " << c.height;
    EXPECT_EQ(plan.width, c.screen_width) << c.width << " x " << c.height;
    EXPECT_EQ(plan.height, c.screen_height) << c.width << " x " << c.height;
  }
}

TEST(FitToScreen, AveragesAreasInLinearLight) {
  // 640 x 400 of 2 x 2 checks, black and white: each screen pixel averages a
  // check pair, half the light, which is sRGB 188 (not 128, the average of the bytes).
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      for (int k = 0; k < 3; ++k) rgb.push_back((x + y) % 2 ? 255 : 0);
  const DecodedPicture picture = DecodedPicture::Direct(640, 400, 3, rgb);
  const FittedPicture fitted = FitToScreen(picture, PlanFit(640, 400));
  ASSERT_EQ(fitted.width, 320);
  ASSERT_EQ(fitted.height, 200);
  for (uint8_t v : fitted.rgb) ASSERT_EQ(v, LinearToSrgb(0.5f));
  EXPECT_EQ(LinearToSrgb(0.5f), 188);
}

TEST(FitToScreen, ScalingKeepsAFlatColourAndLinesUpEdges) {
  // 1000 x 750 (4:3): left half red, right half blue; every screen pixel is
  // wholly one or the other except none, as 1000 / 320 puts the edge at 160.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 750; ++y)
    for (int x = 0; x < 1000; ++x) {
      rgb.push_back(x < 500 ? 200 : 0), rgb.push_back(0), rgb.push_back(x < 500 ? 0 : 90);
    }
  const FittedPicture fitted =
      FitToScreen(DecodedPicture::Direct(1000, 750, 3, rgb), PlanFit(1000, 750));
  ASSERT_EQ(fitted.width, 320);
  ASSERT_EQ(fitted.height, 200);
  for (int y = 0; y < 200; ++y) {
    ASSERT_EQ(fitted.rgb[3 * (y * 320 + 159)], 200);
    ASSERT_EQ(fitted.rgb[3 * (y * 320 + 160) + 2], 90);
    ASSERT_EQ(fitted.rgb[3 * (y * 320 + 160)], 0);
  }
}

TEST(FitToScreen, TransparentPixelsAreBlackAndHalfTransparentOnesHalfAsLight) {
  const std::vector<uint8_t> rgba = {255, 255, 255, 0,   255, 255, 255, 128,
                                     10,  20,  30,  255, 255, 0,   0,   255};
  const FittedPicture fitted = FitToScreen(DecodedPicture::Direct(4, 1, 4, rgba), PlanFit(4, 1));
  const std::vector<uint8_t> want = {0,
                                     0,
                                     0,
                                     LinearToSrgb(128 / 255.0f),
                                     LinearToSrgb(128 / 255.0f),
                                     LinearToSrgb(128 / 255.0f),
                                     10,
                                     20,
                                     30,
                                     255,
                                     0,
                                     0};
  EXPECT_EQ(fitted.rgb, want);
}

}  // namespace
}  // namespace mode13::convert
