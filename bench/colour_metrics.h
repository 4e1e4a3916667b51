#pragma once
// Picture quality for the import's benchmark: the mean CIEDE2000 colour
// difference (Sharma, Wu and Dalal's formulation) and the PSNR in linear RGB
// between two sRGB pictures of the same size, and a 3 x 3 binomial blur in
// linear light that shows a dithered picture as an eye at a distance sees it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "convert/colour_space.h"

namespace mode13::bench {

inline double Ciede2000(const convert::Lab& x, const convert::Lab& y) {
  constexpr double kPi = 3.14159265358979323846;
  auto deg = [&](double r) { return r * 180.0 / kPi; };
  auto rad = [&](double d) { return d * kPi / 180.0; };
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double c_mean = (c1 + c2) / 2, c7 = std::pow(c_mean, 7);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  auto hue = [&](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
  const double dl = y.l - x.l, dc = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dhh = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
  const double l_mean = (x.l + y.l) / 2, cp_mean = (cp1 + cp2) / 2;
  double h_mean = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::abs(h1 - h2) <= 180) {
      h_mean = (h1 + h2) / 2;
    } else {
      h_mean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
  }
  const double t = 1 - 0.17 * std::cos(rad(h_mean - 30)) + 0.24 * std::cos(rad(2 * h_mean)) +
                   0.32 * std::cos(rad(3 * h_mean + 6)) - 0.20 * std::cos(rad(4 * h_mean - 63));
  const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
  const double cp7 = std::pow(cp_mean, 7);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double l50 = (l_mean - 50) * (l_mean - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * cp_mean, sh = 1 + 0.015 * cp_mean * t;
  const double rt = -std::sin(rad(2 * d_theta)) * rc;
  return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dhh / sh, 2) +
                   rt * (dc / sc) * (dhh / sh));
}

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
    q.delta_e += Ciede2000(convert::LinearToLab(a), convert::LinearToLab(b));
    for (int k = 0; k < 3; ++k) squares += std::pow(want[3 * i + k] - got[3 * i + k], 2);
  }
  q.delta_e /= pixels;
  const double mse = squares / (3.0 * pixels);
  q.psnr = mse > 0 ? 10 * std::log10(1.0 / mse) : 99;
  return q;
}

}  // namespace mode13::bench
