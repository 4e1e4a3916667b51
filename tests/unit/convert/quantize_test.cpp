#include "convert/quantize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "convert/colour_difference.h"
#include "convert/colour_space.h"
#include "convert/palette_build.h"
#include "convert_fixtures.h"

namespace mode13::convert {
namespace {

using fixture::Bytes;

Bytes Repeat(const std::vector<std::array<uint8_t, 3>>& colours, int pixels) {
  Bytes out;
  for (int i = 0; i < pixels; ++i) {
    const auto& c = colours[(i * 7 + i / 5) % colours.size()];
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

double MeanLabError(const Bytes& rgb, const Quantized& q) {
  double total = 0;
  const size_t n = rgb.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    total += std::sqrt(Distance2(LabOfSrgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]),
                                 LabOf(q.palette[q.indices[i]])));
  }
  return total / n;
}

// The error of the uniform palette of 6 x 7 x 6 levels, nearest entry each:
// what any quantizer that looks at the picture should beat by far.
double UniformPaletteError(const Bytes& rgb) {
  std::vector<Lab> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back(LabOf({static_cast<uint8_t>(r * 63 / 5), static_cast<uint8_t>(g * 63 / 6),
                                 static_cast<uint8_t>(b * 63 / 5)}));
  double total = 0;
  const size_t n = rgb.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    const Lab c = LabOfSrgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    float best = 1e30f;
    for (const Lab& p : palette) best = std::min(best, Distance2(c, p));
    total += std::sqrt(best);
  }
  return total / n;
}

TEST(Quantize, TakesAFewColoursExactlyInTheOrderTheyAppear) {
  const std::vector<std::array<uint8_t, 3>> colours = {
      {255, 0, 0}, {0, 128, 255}, {17, 34, 51}, {0, 0, 0}, {250, 251, 252}};
  const Bytes rgb = Repeat(colours, 60 * 40);
  for (Dither dither : {Dither::kNone, Dither::kOrdered, Dither::kDiffusion}) {
    QuantizeOptions options;
    options.dither = dither;
    const Quantized q = Quantize(rgb, 60, 40, options);
    ASSERT_TRUE(q.exact);
    ASSERT_EQ(q.palette.size(), colours.size());
    // No dithering whatever was asked: each pixel has its own colour, rounded.
    for (size_t i = 0; i < q.indices.size(); ++i) {
      const Rgb6 want = RoundToDac(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
      ASSERT_EQ(q.palette[q.indices[i]], want) << "pixel " << i;
    }
    EXPECT_EQ(q.indices[0], 0);
  }
}

TEST(Quantize, RoundsToTheDacsSixBitsAsTheMonitorShowsThem) {
  // Shown(v) = (v << 2) | (v >> 4): 8-bit 255 is 63, 130 is 32, 2 rounds to 0 or 1 (shown 0 or 4).
  const struct {
    uint8_t value, six;
  } cases[] = {{0, 0},    {1, 0},    {2, 0},    {3, 1},    {128, 32},
               {130, 32}, {132, 32}, {133, 33}, {254, 63}, {255, 63}};
  for (const auto& c : cases) EXPECT_EQ(Nearest6(c.value), c.six) << int{c.value};
  for (int v = 0; v < 256; ++v) {
    const int shown = Shown(Nearest6(static_cast<uint8_t>(v)));
    for (int other = 0; other < 64; ++other)
      ASSERT_LE(std::abs(shown - v), std::abs(Shown(other) - v));
  }
  // Colours that differ only below the DAC's precision become one entry.
  const Bytes rgb = Repeat({{100, 100, 100}, {101, 101, 101}, {200, 10, 10}}, 300);
  const Quantized q = Quantize(rgb, 30, 10, {});
  EXPECT_TRUE(q.exact);
  EXPECT_EQ(q.palette.size(), 2u);
}

// A colour taken exactly goes, channel by channel, to one of the two levels
// beside it, the combination that differs least by CIEDE2000: never worse
// than rounding each channel alone, often better; a 6-bit colour is kept.
TEST(Quantize, RoundsAColourToTheLeastDifferentOfTheLevelsBesideIt) {
  auto beside = [](uint8_t six, uint8_t v) {
    const int shown = Shown(six);
    for (int other = 0; other < 64; ++other) {
      const int between = Shown(other);
      if ((shown < between && between < v) || (v < between && between < shown)) return false;
    }
    return std::abs(shown - v) < 8;
  };
  int better = 0;
  for (int r = 0; r < 256; r += 15)
    for (int g = 1; g < 256; g += 13)
      for (int b = 2; b < 256; b += 11) {
        const auto r8 = static_cast<uint8_t>(r), g8 = static_cast<uint8_t>(g),
                   b8 = static_cast<uint8_t>(b);
        const Rgb6 c = RoundToDac(r8, g8, b8);
        ASSERT_TRUE(beside(c.r, r8) && beside(c.g, g8) && beside(c.b, b8))
            << r << " " << g << " " << b;
        const Lab target = LabOfSrgb(r8, g8, b8);
        const double chosen = Ciede2000(LabOf(c), target);
        const double alone = Ciede2000(LabOf({Nearest6(r8), Nearest6(g8), Nearest6(b8)}), target);
        ASSERT_LE(chosen, alone + 1e-9) << r << " " << g << " " << b;
        better += chosen < alone - 0.01;
      }
  EXPECT_GT(better, 0);
  for (int v = 0; v < 64; v += 3) {
    const Rgb6 six{static_cast<uint8_t>(v), static_cast<uint8_t>(63 - v),
                   static_cast<uint8_t>(v / 2)};
    EXPECT_EQ(RoundToDac(Shown(six.r), Shown(six.g), Shown(six.b)), six) << v;
  }
}

TEST(Quantize, ManyColoursGiveAtMost256EntriesOfSixBitsThatFollowThePicture) {
  const Bytes rgb = fixture::ManyColours(320, 200);
  QuantizeOptions options;
  options.dither = Dither::kNone;
  const Quantized q = Quantize(rgb, 320, 200, options);
  EXPECT_FALSE(q.exact);
  EXPECT_LE(q.palette.size(), 256u);
  EXPECT_GT(q.palette.size(), 250u);
  for (const Rgb6& c : q.palette) ASSERT_TRUE(c.r < 64 && c.g < 64 && c.b < 64);
  std::set<int> distinct;
  for (const Rgb6& c : q.palette) distinct.insert((c.r << 12) | (c.g << 6) | c.b);
  EXPECT_GT(distinct.size(), 240u);
  // Undithered, the entries follow the picture far better than a fixed palette.
  EXPECT_LT(MeanLabError(rgb, q), 0.6 * UniformPaletteError(rgb));
}

TEST(Quantize, BlackAtZeroWhenTheScreenAroundThePictureMustBeBlack) {
  const Bytes many = fixture::ManyColours(64, 64, 3);
  const Bytes few = Repeat({{255, 255, 255}, {10, 200, 30}}, 64);
  QuantizeOptions options;
  options.black_at_zero = true;
  for (const Bytes* rgb : {&many, &few}) {
    const Quantized q = Quantize(*rgb, 8, static_cast<int>(rgb->size() / 24), options);
    ASSERT_FALSE(q.palette.empty());
    EXPECT_EQ(q.palette[0], Rgb6{});
    EXPECT_LE(q.palette.size(), 256u);
  }
}

// A smooth ramp with 8 colours allowed: dithering keeps the light of each
// area, the ordered pattern repeats every 8 pixels, no dither shows bands.
TEST(Quantize, TheDitheringModes) {
  const int w = 256, h = 32;
  Bytes rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) rgb.push_back(static_cast<uint8_t>(x));
  std::vector<Linear> source;
  for (size_t i = 0; i < rgb.size(); i += 3)
    source.push_back({SrgbToLinear(rgb[i]), SrgbToLinear(rgb[i + 1]), SrgbToLinear(rgb[i + 2])});
  auto run = [&](Dither dither) {
    QuantizeOptions options;
    options.dither = dither;
    options.colours = 8;
    return Quantize(rgb, w, h, options);
  };
  const Quantized none = run(Dither::kNone), ordered = run(Dither::kOrdered),
                  diffusion = run(Dither::kDiffusion);
  ASSERT_EQ(none.palette, diffusion.palette);
  // The light of 32-column bands inside the palette's range (the darkest and
  // lightest entries are not black and white): diffusion keeps it.
  auto band_light = [&](const Quantized& q, int band) {
    double shown = 0, wanted = 0;
    for (int y = 0; y < h; ++y)
      for (int x = band * 32; x < band * 32 + 32; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        shown += LinearOf(q.palette[q.indices[i]]).g;
        wanted += source[i].g;
      }
    return std::abs(shown - wanted) / (32.0 * h);
  };
  double none_worst = 0, diffusion_worst = 0;
  for (int band = 1; band < 7; ++band) {
    none_worst = std::max(none_worst, band_light(none, band));
    diffusion_worst = std::max(diffusion_worst, band_light(diffusion, band));
  }
  EXPECT_LT(diffusion_worst, 0.002);
  EXPECT_GT(none_worst, 3 * diffusion_worst);
  // Without dithering a row is one run per entry; ordered and diffusion mix them.
  auto changes = [&](const Quantized& q) {
    int n = 0;
    for (int x = 1; x < w; ++x) n += q.indices[x] != q.indices[x - 1];
    return n;
  };
  EXPECT_LE(changes(none), 7);
  EXPECT_GT(changes(ordered), 20);
  EXPECT_GT(changes(diffusion), 20);
  // The ramp is the same in every row, so the ordered pattern repeats 8 rows down.
  for (int y = 0; y + 8 < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(ordered.indices[y * w + x], ordered.indices[(y + 8) * w + x]);
}

}  // namespace
}  // namespace mode13::convert
