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

// How much a source column (or row) gives to the target ones: a target pixel
// covers `source / target` >= 1 source pixels, so a source pixel gives to
// one target pixel or to two neighbours, in shares of a target pixel.
struct Share {
  int target;
  float first, second;  // to `target` and to `target + 1`
};

std::vector<Share> Shares(int source, int target) {
  std::vector<Share> shares(source);
  const double ratio = static_cast<double>(target) / source;
  for (int s = 0; s < source; ++s) {
    const double begin = s * ratio, end = (s + 1) * ratio;
    const int t = std::min(static_cast<int>(begin), target - 1);
    const double split = std::min(end, t + 1.0);
    const bool two = t + 1 < target && end > t + 1.0;
    shares[s] = {t, static_cast<float>(split - begin),
                 two ? static_cast<float>(end - split) : 0.0f};
  }
  return shares;
}

// Row y in premultiplied linear light: its colour over black.
void RowLinear(const DecodedPicture& picture, int y, const std::vector<Linear>& palette,
               std::vector<uint8_t>& rgba, float* out) {
  const size_t first = static_cast<size_t>(y) * picture.width;
  if (picture.Indexed()) {
    for (int x = 0; x < picture.width; ++x) {
      const Linear& c = palette[picture.indices[first + x]];
      out[3 * x] = c.r, out[3 * x + 1] = c.g, out[3 * x + 2] = c.b;
    }
  } else if (picture.channels == 3) {
    const uint8_t* in = picture.pixels.get() + first * 3;
    for (int i = 0; i < picture.width * 3; ++i) out[i] = SrgbToLinear(in[i]);
  } else {
    picture.RowRgba(y, rgba.data());
    for (int x = 0; x < picture.width; ++x) {
      const float alpha = rgba[4 * x + 3] / 255.0f;
      for (int k = 0; k < 3; ++k) out[3 * x + k] = SrgbToLinear(rgba[4 * x + k]) * alpha;
    }
  }
}

std::vector<Linear> PaletteLinear(const DecodedPicture& picture) {
  std::vector<Linear> out;
  for (const auto& c : picture.palette) {
    const float alpha = c[3] / 255.0f;
    out.push_back(
        {SrgbToLinear(c[0]) * alpha, SrgbToLinear(c[1]) * alpha, SrgbToLinear(c[2]) * alpha});
  }
  return out;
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
  const std::vector<Share> columns = Shares(picture.width, width);
  const std::vector<Share> rows = Shares(picture.height, height);
  const std::vector<Linear> palette = PaletteLinear(picture);
  // One guard row and column take the second shares that fall off the edge.
  const size_t row_floats = (static_cast<size_t>(width) + 1) * 3;
  std::vector<float> sums(row_floats * (height + 1), 0.0f);
  std::vector<uint8_t> rgba(static_cast<size_t>(picture.width) * 4);
  std::vector<float> linear(static_cast<size_t>(picture.width) * 3);
  std::vector<float> reduced(row_floats);
  for (int y = 0; y < picture.height; ++y) {
    RowLinear(picture, y, palette, rgba, linear.data());
    std::fill(reduced.begin(), reduced.end(), 0.0f);
    for (int x = 0; x < picture.width; ++x) {
      const Share& share = columns[x];
      float* to = &reduced[3 * static_cast<size_t>(share.target)];
      const float* from = &linear[3 * static_cast<size_t>(x)];
      for (int k = 0; k < 3; ++k) {
        to[k] += from[k] * share.first;
        to[k + 3] += from[k] * share.second;
      }
    }
    const Share& share = rows[y];
    float* to = &sums[row_floats * share.target];
    for (size_t i = 0; i < row_floats; ++i) {
      to[i] += reduced[i] * share.first;
      to[i + row_floats] += reduced[i] * share.second;
    }
  }
  FittedPicture out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  // Each target pixel gathered shares summing to one whole pixel.
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < width * 3; ++i) {
      out.rgb[static_cast<size_t>(y) * width * 3 + i] = LinearToSrgb(sums[row_floats * y + i]);
    }
  }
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
