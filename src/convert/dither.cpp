/*
 * Turns RGB pixels into palette indices, starting from the nearest entry already found for each.
 * MapPixels returns those entries as they are when there is nothing to dither; otherwise it builds
 * one Mapping, the palette in Lab for searching and in linear light for arithmetic, which Ordered
 * or Diffusion reads. Both alter a pixel in linear light, clamp it and search again in Lab.
 * Ordered treats each pixel on its own, while Diffusion depends on the order of its walk.
 */
#include "convert/dither.h"

#include <algorithm>
#include <cmath>

#include "convert/palette_search.h"

namespace mode13::convert {
namespace {

constexpr uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

struct Mapping {
  std::vector<Lab> labs;
  std::vector<Linear> linears;
  // Built from labs, so it must stay declared after it: members are initialised in declaration
  // order.
  PaletteSearch search;
  explicit Mapping(std::span<const Rgb6> palette)
      : labs(Labs(palette)), linears(Linears(palette)), search(labs) {}
  static std::vector<Lab> Labs(std::span<const Rgb6> palette) {
    std::vector<Lab> out(palette.size());
    std::transform(palette.begin(), palette.end(), out.begin(), LabOf);
    return out;
  }
  static std::vector<Linear> Linears(std::span<const Rgb6> palette) {
    std::vector<Linear> out(palette.size());
    std::transform(palette.begin(), palette.end(), out.begin(), LinearOf);
    return out;
  }
};

// The typical step between neighbouring palette colours, in linear light: the
// amplitude of the ordered pattern, so that it spans one step and no more.
float TypicalStep(const Mapping& mapping) {
  const size_t n = mapping.linears.size();
  if (n < 2) return 0;
  double total = 0;
  for (size_t i = 0; i < n; ++i) {
    // Squared distance to the closest other entry, -1 while none is seen; n >= 2 ensures that one
    // is found. A duplicate entry gives 0 and pulls the mean down. With black and white alone each
    // best is 3, so the step is sqrt(3), about 1.73.
    float best = -1;
    for (size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const Linear& p = mapping.linears[i];
      const Linear& q = mapping.linears[j];
      const float d =
          (p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b);
      if (best < 0 || d < best) best = d;
    }
    total += std::sqrt(best);
  }
  return static_cast<float>(total / n);
}

Linear PixelLinear(std::span<const uint8_t> rgb, size_t pixel) {
  return {SrgbToLinear(rgb[3 * pixel]), SrgbToLinear(rgb[3 * pixel + 1]),
          SrgbToLinear(rgb[3 * pixel + 2])};
}

std::vector<uint8_t> Ordered(std::span<const uint8_t> rgb, int width, int height,
                             const Mapping& mapping, std::span<const uint8_t> nearest) {
  std::vector<uint8_t> out(nearest.begin(), nearest.end());
  const float step = TypicalStep(mapping);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      // The halves centre the pattern on zero: matrix entry 0 gives -0.492 of a step and entry 63
      // gives +0.492, so before clamping a full 8 x 8 tile adds no brightness.
      const float offset = step * ((kBayer8[y & 7][x & 7] + 0.5f) / 64.0f - 0.5f);
      Linear c = PixelLinear(rgb, i);
      c = {std::clamp(c.r + offset, 0.0f, 1.0f), std::clamp(c.g + offset, 0.0f, 1.0f),
           std::clamp(c.b + offset, 0.0f, 1.0f)};
      out[i] = static_cast<uint8_t>(mapping.search.Nearest(LinearToLab(c), nearest[i]));
    }
  }
  return out;
}

std::vector<uint8_t> Diffusion(std::span<const uint8_t> rgb, int width, int height,
                               const Mapping& mapping, std::span<const uint8_t> nearest) {
  std::vector<uint8_t> out(nearest.size());
  // Errors of this row and the next, with a guard pixel at each end.
  std::vector<Linear> here(width + 2), below(width + 2);
  auto spread = [](Linear& at, const Linear& error, float share) {
    at.r += error.r * share, at.g += error.g * share, at.b += error.b * share;
  };
  for (int y = 0; y < height; ++y) {
    const bool forward = (y & 1) == 0;
    const int step = forward ? 1 : -1;
    for (int k = 0; k < width; ++k) {
      const int x = forward ? k : width - 1 - k;
      const size_t i = static_cast<size_t>(y) * width + x;
      const Linear source = PixelLinear(rgb, i);
      const Linear& error = here[x + 1];
      // Clamping drops the error that would push past black or white, so it cannot grow without
      // bound over an area whose colour the palette cannot reach.
      const Linear wanted{std::clamp(source.r + error.r, 0.0f, 1.0f),
                          std::clamp(source.g + error.g, 0.0f, 1.0f),
                          std::clamp(source.b + error.b, 0.0f, 1.0f)};
      const int index = mapping.search.Nearest(LinearToLab(wanted), nearest[i]);
      out[i] = static_cast<uint8_t>(index);
      const Linear& got = mapping.linears[index];
      const Linear left{wanted.r - got.r, wanted.g - got.g, wanted.b - got.b};
      // The shares sum to 16/16. Going right, 7/16 goes to x + 1 and 3/16 below x - 1; going left
      // the two sides swap, so error reaches only pixels still to be visited. A share past the
      // edge lands in a guard and is lost.
      spread(here[x + 1 + step], left, 7.0f / 16);
      spread(below[x + 1 - step], left, 3.0f / 16);
      spread(below[x + 1], left, 5.0f / 16);
      spread(below[x + 1 + step], left, 1.0f / 16);
    }
    std::swap(here, below);
    // After the swap this buffer still holds the finished row's errors, which would leak into a
    // later row if not zeroed.
    std::fill(below.begin(), below.end(), Linear{});
  }
  return out;
}

}  // namespace

std::vector<uint8_t> MapPixels(std::span<const uint8_t> rgb, int width, int height,
                               std::span<const Rgb6> palette, std::span<const uint8_t> nearest,
                               Dither dither) {
  if (dither == Dither::kNone || palette.size() < 2) {
    return std::vector<uint8_t>(nearest.begin(), nearest.end());
  }
  const Mapping mapping(palette);
  return dither == Dither::kOrdered ? Ordered(rgb, width, height, mapping, nearest)
                                    : Diffusion(rgb, width, height, mapping, nearest);
}

}  // namespace mode13::convert
