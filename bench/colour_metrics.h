#pragma once
// Picture quality for the import's benchmark: the mean CIEDE2000 colour
// difference and the PSNR in linear RGB
// between two sRGB pictures of the same size, and a 3 x 3 binomial blur in
// linear light that shows a dithered picture as an eye at a distance sees it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "convert/colour_difference.h"
#include "convert/colour_space.h"

namespace mode13::bench {

// Pictures as linear-light floats, 3 a pixel.
inline std::vector<float> LinearPicture(const std::vector<uint8_t>& rgb) {
  std::vector<float> out(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) out[i] = convert::SrgbToLinear(rgb[i]);
  return out;
}

inline std::vector<float> Blurred(const std::vector<float>& linear, int width, int height) {
  std::vector<float> out(linear.size());
  constexpr float kWeights[3] = {0.25f, 0.5f, 0.25f};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k) {
        float sum = 0, weight = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const float w = kWeights[dx + 1] * kWeights[dy + 1];
            sum += w * linear[3 * (static_cast<size_t>(sy) * width + sx) + k];
            weight += w;
          }
        out[3 * (static_cast<size_t>(y) * width + x) + k] = sum / weight;
      }
  return out;
}

struct Quality {
  double delta_e = 0;  // mean CIEDE2000
  double psnr = 0;     // dB, linear RGB
};

inline Quality Compare(const std::vector<float>& want, const std::vector<float>& got) {
  Quality q;
  double squares = 0;
  const size_t pixels = want.size() / 3;
  for (size_t i = 0; i < pixels; ++i) {
    const convert::Linear a{want[3 * i], want[3 * i + 1], want[3 * i + 2]};
    const convert::Linear b{got[3 * i], got[3 * i + 1], got[3 * i + 2]};
    q.delta_e += convert::Ciede2000(convert::LinearToLab(a), convert::LinearToLab(b));
    for (int k = 0; k < 3; ++k) squares += std::pow(want[3 * i + k] - got[3 * i + k], 2);
  }
  q.delta_e /= pixels;
  const double mse = squares / (3.0 * pixels);
  q.psnr = mse > 0 ? 10 * std::log10(1.0 / mse) : 99;
  return q;
}

}  // namespace mode13::bench
