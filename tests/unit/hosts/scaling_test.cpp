#include "hosts/display/scaling.h"

#include <gtest/gtest.h>

#include <random>

namespace mode13 {
namespace {

// How many window pixels' worth each image pixel is shown as along an axis.
std::vector<double> Coverage(int source, const std::vector<AxisTap>& taps) {
  std::vector<double> coverage(source);
  for (const AxisTap& tap : taps) {
    for (int i = 0; i < AxisTap::kCount; ++i) {
      if (tap.weight[i] > 0) coverage.at(tap.first + i) += tap.weight[i] / 256.0;
    }
  }
  return coverage;
}

RgbImage NoiseImage(int w, int h, unsigned seed) {
  RgbImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  std::mt19937 random(seed);
  for (uint8_t& byte : image.rgb) byte = static_cast<uint8_t>(random());
  return image;
}

std::vector<uint32_t> ScaleAll(const RgbImage& image, const ScaleTaps& taps) {
  std::vector<uint32_t> out;
  ScaleRegion(image, taps, {0, 0, static_cast<int>(taps.x.size()), static_cast<int>(taps.y.size())},
              out);
  return out;
}

TEST(Scaling, PrescaleFactorIsTheSmallestThatReachesTheWindow) {
  const struct {
    int source, target, factor;
  } cases[] = {{200, 720, 4}, {320, 960, 3}, {320, 961, 4}, {200, 200, 1},
               {400, 720, 2}, {720, 640, 1}, {200, 1, 1},   {0, 100, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(PrescaleFactor(c.source, c.target), c.factor) << c.source << " -> " << c.target;
  }
}

// Sharp scaling shows every image row and column the same size, give or take
// a fraction of a window pixel; nearest sampling makes some a whole pixel larger.
TEST(Scaling, SharpRowsAndColumnsAreEven) {
  const struct {
    int source, target;
  } cases[] = {{200, 720},  {320, 960},  {200, 600}, {320, 1000}, {400, 720},
               {200, 1080}, {320, 1440}, {640, 700}, {400, 480},  {200, 250}};
  for (const auto& c : cases) {
    const double even = static_cast<double>(c.target) / c.source;
    double sharp = 0;
    for (double v : Coverage(c.source, AxisTaps(c.source, c.target, Scaling::kSharp))) {
      sharp = std::max(sharp, std::abs(v - even));
    }
    EXPECT_LT(sharp, 0.2) << c.source << " -> " << c.target;
  }
  double nearest = 0;
  for (double v : Coverage(200, AxisTaps(200, 720, Scaling::kNearest))) {
    nearest = std::max(nearest, std::abs(v - 3.6));
  }
  EXPECT_GT(nearest, 0.35);  // rows of 3 and 4 pixels
}

// Edges stay sharp: where the window is at least the image's size, the step
// from one image pixel to the next is blended in at most one window pixel,
// and a whole multiple of the image's size is plain replication.
TEST(Scaling, SharpEdgesBlendAtMostOneWindowPixel) {
  for (int target = 200; target <= 1200; target += 7) {
    const std::vector<AxisTap> taps = AxisTaps(200, target, Scaling::kSharp);
    for (size_t o = 1; o < taps.size(); ++o) {
      EXPECT_FALSE(taps[o].weight[1] > 0 && taps[o - 1].weight[1] > 0 &&
                   taps[o].first == taps[o - 1].first)
          << "200 -> " << target << " at " << o;
    }
  }
  for (Scaling scaling : {Scaling::kSharp, Scaling::kNearest}) {
    const std::vector<AxisTap> taps = AxisTaps(320, 960, scaling);
    for (int o = 0; o < 960; ++o) ASSERT_EQ(taps[o], (AxisTap{o / 3})) << o;
  }
}

// Text stays legible: no row or column of the text screen is dropped at any
// size down to half of it, whichever scaling is asked for; shrinking shows
// each one at its share of the size.
TEST(Scaling, NoImagePixelIsDroppedDownToHalfSize) {
  const struct {
    int source, target_min, target_max;
  } cases[] = {{720, 720, 1500}, {640, 320, 719}, {400, 200, 1200}, {320, 320, 700}};
  for (const auto& c : cases) {
    for (int target = c.target_min; target <= c.target_max; ++target) {
      for (Scaling scaling : {Scaling::kSharp, Scaling::kNearest}) {
        const std::vector<double> coverage =
            Coverage(c.source, AxisTaps(c.source, target, scaling));
        const double least = *std::min_element(coverage.begin(), coverage.end());
        const double share = std::min(1.0, static_cast<double>(target) / c.source);
        ASSERT_GE(least, share - 0.02) << c.source << " -> " << target;
      }
    }
  }
}

// Redrawing only the affected window pixels gives the same picture as
// redrawing all of them, and the affected area is no larger than needed.
TEST(Scaling, AffectedOutputHoldsExactlyTheChangedWindowPixels) {
  const struct {
    int source_w, source_h, target_w, target_h;
    PixelRegion changed;
  } cases[] = {
      {320, 200, 960, 720, {10, 20, 17, 27}},      {320, 200, 960, 720, {0, 0, 1, 1}},
      {320, 200, 1000, 750, {319, 199, 320, 200}}, {720, 400, 640, 480, {9, 16, 18, 32}},
      {640, 400, 500, 375, {100, 50, 101, 51}},    {320, 200, 333, 250, {0, 0, 320, 200}},
  };
  for (Scaling scaling : {Scaling::kSharp, Scaling::kNearest}) {
    for (const auto& c : cases) {
      const ScaleTaps taps = MakeScaleTaps(c.source_w, c.source_h, c.target_w, c.target_h, scaling);
      const RgbImage before = NoiseImage(c.source_w, c.source_h, 1);
      RgbImage after = before;
      for (int y = c.changed.y0; y < c.changed.y1; ++y) {
        for (int x = c.changed.x0; x < c.changed.x1; ++x) {
          for (int ch = 0; ch < 3; ++ch) {
            uint8_t& v = after.rgb[(static_cast<size_t>(y) * c.source_w + x) * 3 + ch];
            v = static_cast<uint8_t>(v ^ 0x80);
          }
        }
      }
      const std::vector<uint32_t> old_out = ScaleAll(before, taps);
      const std::vector<uint32_t> new_out = ScaleAll(after, taps);
      PixelRegion differs;
      for (int y = 0; y < c.target_h; ++y) {
        for (int x = 0; x < c.target_w; ++x) {
          const size_t i = static_cast<size_t>(y) * c.target_w + x;
          if (old_out[i] != new_out[i]) differs = Union(differs, {x, y, x + 1, y + 1});
        }
      }
      EXPECT_EQ(AffectedOutput(taps, c.changed), differs)
          << c.source_w << "x" << c.source_h << " -> " << c.target_w << "x" << c.target_h;
      // A part computed alone matches the same part of the whole.
      const PixelRegion part = AffectedOutput(taps, c.changed);
      std::vector<uint32_t> piece;
      ScaleRegion(after, taps, part, piece);
      const int w = part.x1 - part.x0;
      for (int y = part.y0; y < part.y1; ++y) {
        for (int x = part.x0; x < part.x1; ++x) {
          ASSERT_EQ(piece[(y - part.y0) * w + (x - part.x0)], new_out[y * c.target_w + x]);
        }
      }
    }
  }
}

TEST(Scaling, BlendsMixTheNeighboursByWeight) {
  RgbImage image{2, 1, {0, 0, 0, 255, 128, 64}};
  ScaleTaps taps{2, 1, {{0}, {0, {192, 64, 0}}, {0, {128, 128, 0}}, {1}}, {{0}}};
  std::vector<uint32_t> out;
  ScaleRegion(image, taps, {0, 0, 4, 1}, out);
  EXPECT_EQ(out, (std::vector<uint32_t>{0x000000, 0x402010, 0x804020, 0xFF8040}));
}

TEST(Scaling, ScalingNames) {
  EXPECT_EQ(ParseScaling("sharp"), Scaling::kSharp);
  EXPECT_EQ(ParseScaling("nearest"), Scaling::kNearest);
  EXPECT_EQ(ParseScaling("linear"), std::nullopt);
  EXPECT_EQ(ParseScaling(""), std::nullopt);
}

}  // namespace
}  // namespace mode13
