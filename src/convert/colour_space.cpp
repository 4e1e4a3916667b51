// CIELAB with the D65 white of sRGB.
#include "convert/colour_space.h"

#include <algorithm>
#include <cmath>

namespace mode13::convert {
namespace {

// Undoes the sRGB curve, which is a straight line near black and a power above it; 0 maps to 0 and
// 255 to 1.
std::array<float, 256> MakeLinearTable() {
  std::array<float, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const double v = i / 255.0;
    table[i] = static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return table;
}

std::array<uint8_t, 256> MakeNearest6Table() {
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    int best = 0;
    for (int c = 1; c < 64; ++c) {
      // The strict comparison keeps the lower intensity on a tie: 6 lies midway between the shown
      // values 4 and 8, of intensities 1 and 2, and becomes 1.
      if (std::abs(Shown(c) - v) < std::abs(Shown(best) - v)) best = c;
    }
    table[v] = static_cast<uint8_t>(best);
  }
  return table;
}

const std::array<uint8_t, 256> kNearest6 = MakeNearest6Table();

constexpr float kWhiteX = 0.95047f, kWhiteZ = 1.08883f;
// With these two constants the cube root and the straight line in LabF meet: at kEpsilon both give
// 6/29.
constexpr float kEpsilon = 216.0f / 24389.0f, kKappa = 24389.0f / 27.0f;

float LabF(float t) {
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

// Tests the cube against the same limit as LabF, so each value returns through the branch it came
// by.
float LabFInverse(float f) {
  const float cube = f * f * f;
  return cube > kEpsilon ? cube : (116.0f * f - 16.0f) / kKappa;
}

}  // namespace

const std::array<float, 256> kLinearOfSrgb = MakeLinearTable();

uint8_t LinearToSrgb(float value) {
  // LabToLinear can produce light outside 0 to 1 for colours sRGB cannot show; clamping keeps the
  // cast to a byte in range.
  const float v = std::clamp(value, 0.0f, 1.0f);
  const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  return static_cast<uint8_t>(std::lround(s * 255.0f));
}

Lab LinearToLab(Linear c) {
  // Dividing by the white point makes x, y and z all 1 for white, which gives l = 100 and a = b =
  // 0 up to rounding.
  const float x = (0.4124564f * c.r + 0.3575761f * c.g + 0.1804375f * c.b) / kWhiteX;
  const float y = 0.2126729f * c.r + 0.7151522f * c.g + 0.0721750f * c.b;
  const float z = (0.0193339f * c.r + 0.1191920f * c.g + 0.9503041f * c.b) / kWhiteZ;
  const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

Linear LabToLinear(Lab c) {
  const float fy = (c.l + 16.0f) / 116.0f;
  const float x = LabFInverse(fy + c.a / 500.0f) * kWhiteX;
  const float y = LabFInverse(fy);
  const float z = LabFInverse(fy - c.b / 200.0f) * kWhiteZ;
  return {3.2404542f * x - 1.5371385f * y - 0.4985314f * z,
          -0.9692660f * x + 1.8760108f * y + 0.0415560f * z,
          0.0556434f * x - 0.2040259f * y + 1.0572252f * z};
}

uint8_t Nearest6(uint8_t v8) {
  return kNearest6[v8];
}

Linear LinearOf(Rgb6 c) {
  // Goes through the shown byte, so full intensity 63 becomes 255 and then exactly 1. Intensities
  // must lie in 0 to 63.
  return {kLinearOfSrgb[Shown(c.r)], kLinearOfSrgb[Shown(c.g)], kLinearOfSrgb[Shown(c.b)]};
}

Lab LabOf(Rgb6 c) {
  return LinearToLab(LinearOf(c));
}

Lab LabOfSrgb(uint8_t r, uint8_t g, uint8_t b) {
  return LinearToLab({kLinearOfSrgb[r], kLinearOfSrgb[g], kLinearOfSrgb[b]});
}

}  // namespace mode13::convert
