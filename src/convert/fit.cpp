#include "convert/fit.h"

#include <algorithm>
#include <cmath>

#include "convert/colour_space.h"
#include "platform/frame.h"

namespace mode13::convert {
namespace {

// The screen as seen, in units of a fifth of a pixel's width and a sixth of
// its height: 1600 x 1200, 4:3.
constexpr double kSeenWidth = kScreenWidth * 5.0, kSeenHeight = kScreenHeight * 6.0;

// How much each source column (or row) covers of each target one: a target
// pixel covers `source / target` source pixels, so a source pixel touches at
// most two target pixels.
struct Share {
  int target;
  float weight;
};

std::vector<std::vector<Share>> Shares(int source, int target) {
  std::vector<std::vector<Share>> shares(source);
  const double ratio = static_cast<double>(target) / source;  // target pixels per source pixel
  for (int s = 0; s < source; ++s) {
    const double begin = s * ratio, end = (s + 1) * ratio;
    for (int t = static_cast<int>(begin); t < target && t < end; ++t) {
      const double covered = std::min(end, t + 1.0) - std::max(begin, static_cast<double>(t));
      if (covered > 0) shares[s].push_back({t, static_cast<float>(covered)});
    }
  }
  return shares;
}

// Straight sRGB with alpha to premultiplied linear light: colour over black.
void ToLinear(const uint8_t* rgba, int width, float* out) {
  for (int x = 0; x < width; ++x) {
    const float alpha = rgba[4 * x + 3] / 255.0f;
    for (int k = 0; k < 3; ++k) out[3 * x + k] = SrgbToLinear(rgba[4 * x + k]) * alpha;
  }
}

FittedPicture AsIs(const DecodedPicture& picture) {
  FittedPicture out{picture.width, picture.height, {}};
  out.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 4);
  for (int y = 0; y < picture.height; ++y) {
    picture.RowRgba(y, row.data());
    uint8_t* to = &out.rgb[static_cast<size_t>(y) * picture.width * 3];
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t alpha = row[4 * x + 3];
      for (int k = 0; k < 3; ++k) {
        const uint8_t v = row[4 * x + k];
        to[3 * x + k] = alpha == 255 ? v : LinearToSrgb(SrgbToLinear(v) * alpha / 255.0f);
      }
    }
  }
  return out;
}

FittedPicture AreaAverage(const DecodedPicture& picture, int width, int height) {
  const auto columns = Shares(picture.width, width);
  const auto rows = Shares(picture.height, height);
  std::vector<float> sums(static_cast<size_t>(width) * height * 3, 0.0f);
  std::vector<uint8_t> rgba(static_cast<size_t>(picture.width) * 4);
  std::vector<float> linear(static_cast<size_t>(picture.width) * 3);
  std::vector<float> reduced(static_cast<size_t>(width) * 3);
  for (int y = 0; y < picture.height; ++y) {
    picture.RowRgba(y, rgba.data());
    ToLinear(rgba.data(), picture.width, linear.data());
    std::fill(reduced.begin(), reduced.end(), 0.0f);
    for (int x = 0; x < picture.width; ++x) {
      for (const Share& share : columns[x]) {
        for (int k = 0; k < 3; ++k)
          reduced[3 * share.target + k] += linear[3 * x + k] * share.weight;
      }
    }
    for (const Share& share : rows[y]) {
      float* to = &sums[static_cast<size_t>(share.target) * width * 3];
      for (int i = 0; i < width * 3; ++i) to[i] += reduced[i] * share.weight;
    }
  }
  FittedPicture out{width, height, std::vector<uint8_t>(sums.size())};
  // Each target pixel gathered weights summing to 1 x 1 target pixel.
  for (size_t i = 0; i < sums.size(); ++i) out.rgb[i] = LinearToSrgb(sums[i]);
  return out;
}

}  // namespace

FitPlan PlanFit(int width, int height) {
  if (width <= kScreenWidth && height <= kScreenHeight) return {FitKind::kAsIs, width, height};
  const int factor = width / kScreenWidth;
  if (width == factor * kScreenWidth && height == factor * kScreenHeight) {
    return {FitKind::kReduced, kScreenWidth, kScreenHeight};
  }
  // Seen units per source pixel; at most 5, so that no side grows.
  const double scale = std::min({kSeenWidth / width, kSeenHeight / height, 5.0});
  const int w = std::clamp(static_cast<int>(std::lround(width * scale / 5.0)), 1, kScreenWidth);
  const int h = std::clamp(static_cast<int>(std::lround(height * scale / 6.0)), 1, kScreenHeight);
  return {FitKind::kScaled, w, h};
}

FittedPicture FitToScreen(const DecodedPicture& picture, const FitPlan& plan) {
  if (plan.kind == FitKind::kAsIs) return AsIs(picture);
  return AreaAverage(picture, plan.width, plan.height);
}

}  // namespace mode13::convert
