#include "hosts/display/scaling.h"

#include <algorithm>
#include <cmath>

namespace mode13 {
namespace {

// Nearest sampling: the image pixel under the window pixel's centre.
AxisTap NearestTap(int source, int target, int o) {
  const long first = ((2L * o + 1) * source) / (2L * target);
  return {static_cast<int>(std::min<long>(first, source - 1))};
}

AxisTap Pair(int first, long weight) {
  return {first, {static_cast<int>(256 - weight), static_cast<int>(weight), 0}};
}

// Linear filtering of the image enlarged `factor` times with nearest
// sampling: the two enlarged pixels around the window pixel's centre, which
// belong to the same image pixel except at its edges.
AxisTap PrescaledLinearTap(int source, int target, int factor, int o) {
  const long enlarged = static_cast<long>(factor) * source;
  const double u = (o + 0.5) * static_cast<double>(enlarged) / target - 0.5;
  if (u <= 0) return {0};
  if (u >= enlarged - 1) return {source - 1};
  const long p0 = static_cast<long>(std::floor(u));
  const int s0 = static_cast<int>(p0 / factor);
  const int s1 = static_cast<int>((p0 + 1) / factor);
  if (s0 == s1) return {s0};
  const long weight = std::lround((u - static_cast<double>(p0)) * 256);
  if (weight >= 256) return {s1};
  return Pair(s0, weight);
}

// Shrinking: the average of the image pixels under the window pixel, each by
// the share of it that it covers. Measured in units of 1 / target of an image
// pixel, the window pixel spans [o * source, (o + 1) * source).
AxisTap AreaTap(int source, int target, int o) {
  const long begin = static_cast<long>(o) * source;
  const long end = begin + source;
  AxisTap tap{static_cast<int>(begin / target), {0, 0, 0}};
  long covered = 0;
  long given = 0;
  for (int i = 0; i < AxisTap::kCount; ++i) {
    const long pixel = static_cast<long>(tap.first + i) * target;
    covered += std::max(0L, std::min(end, pixel + target) - std::max(begin, pixel));
    // Rounded from the running total, so that the weights add up to 256.
    const long total = (covered * 256 + source / 2) / source;
    tap.weight[i] = static_cast<int>(total - given);
    given = total;
  }
  tap.weight[0] += static_cast<int>(256 - given);  // beyond three pixels: a window below half size
  return tap;
}

// The window pixels [first, last] of an axis whose taps reach into [begin, end).
std::pair<int, int> AffectedSpan(const std::vector<AxisTap>& taps, int begin, int end) {
  int first = -1, last = -2;
  for (int o = 0; o < static_cast<int>(taps.size()); ++o) {
    if (taps[o].Last() < begin || taps[o].first >= end) continue;
    if (first < 0) first = o;
    last = o;
  }
  return {first, last};
}

uint32_t Pixel(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// The mix of up to three neighbouring 0x00RRGGBB values, by weight / 256.
template <typename Get>
uint32_t Mix(const AxisTap& tap, Get get) {
  uint32_t r = 128, g = 128, b = 128;
  for (int i = 0; i < AxisTap::kCount; ++i) {
    const uint32_t w = static_cast<uint32_t>(tap.weight[i]);
    if (w == 0) continue;
    const uint32_t v = get(i);
    r += (v >> 16 & 0xFF) * w;
    g += (v >> 8 & 0xFF) * w;
    b += (v & 0xFF) * w;
  }
  return (r >> 8) << 16 | (g >> 8) << 8 | (b >> 8);
}

}  // namespace

std::optional<Scaling> ParseScaling(std::string_view name) {
  if (name == "sharp") return Scaling::kSharp;
  if (name == "nearest") return Scaling::kNearest;
  return std::nullopt;
}

PixelRegion Union(const PixelRegion& a, const PixelRegion& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

std::vector<AxisTap> AxisTaps(int source, int target, Scaling scaling) {
  std::vector<AxisTap> taps(static_cast<size_t>(std::max(target, 0)));
  if (source <= 0) return taps;
  const int factor = PrescaleFactor(source, target);
  for (int o = 0; o < target; ++o) {
    if (target < source) {
      taps[o] = AreaTap(source, target, o);
    } else if (scaling == Scaling::kNearest) {
      taps[o] = NearestTap(source, target, o);
    } else {
      taps[o] = PrescaledLinearTap(source, target, factor, o);
    }
  }
  return taps;
}

ScaleTaps MakeScaleTaps(int source_w, int source_h, int target_w, int target_h, Scaling scaling) {
  return {source_w, source_h, AxisTaps(source_w, target_w, scaling),
          AxisTaps(source_h, target_h, scaling)};
}

PixelRegion AffectedOutput(const ScaleTaps& taps, const PixelRegion& changed) {
  if (changed.Empty()) return {};
  const auto [x_first, x_last] = AffectedSpan(taps.x, changed.x0, changed.x1);
  const auto [y_first, y_last] = AffectedSpan(taps.y, changed.y0, changed.y1);
  if (x_first < 0 || y_first < 0) return {};
  return {x_first, y_first, x_last + 1, y_last + 1};
}

// Each image row that the region needs is scaled across once; the window rows
// are then copies of those, or mixes where two image rows meet.
void ScaleRegion(const RgbImage& image, const ScaleTaps& taps, const PixelRegion& region,
                 std::vector<uint32_t>& out) {
  const int w = std::max(region.x1 - region.x0, 0);
  const int h = std::max(region.y1 - region.y0, 0);
  out.resize(static_cast<size_t>(w) * h);
  if (w == 0 || h == 0) return;
  const int first_row = taps.y[region.y0].first;
  const int last_row = taps.y[region.y1 - 1].Last();
  std::vector<uint32_t> across(static_cast<size_t>(last_row - first_row + 1) * w);
  for (int row = first_row; row <= last_row; ++row) {
    const uint8_t* source = &image.rgb[static_cast<size_t>(row) * image.width * 3];
    uint32_t* dest = &across[static_cast<size_t>(row - first_row) * w];
    for (int ox = region.x0; ox < region.x1; ++ox) {
      const AxisTap& tx = taps.x[ox];
      const uint8_t* at = source + tx.first * 3;
      *dest++ =
          tx.weight[0] == 256 ? Pixel(at) : Mix(tx, [at](int i) { return Pixel(at + i * 3); });
    }
  }
  uint32_t* dest = out.data();
  for (int oy = region.y0; oy < region.y1; ++oy, dest += w) {
    const AxisTap& ty = taps.y[oy];
    const uint32_t* top = &across[static_cast<size_t>(ty.first - first_row) * w];
    if (ty.weight[0] == 256) {
      std::copy(top, top + w, dest);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      dest[x] = Mix(ty, [top, x, w](int i) { return top[static_cast<size_t>(i) * w + x]; });
    }
  }
}

}  // namespace mode13
