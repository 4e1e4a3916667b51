#pragma once
// Colour arithmetic of the import: sRGB bytes, linear light (where averaging
// and error diffusion are physically right), CIELAB (where distances follow
// what the eye sees, so the quantizer measures there) and the DAC's 6-bit
// intensities, which a VGA monitor shows as (v << 2) | (v >> 4).
#include <array>
#include <cstdint>

namespace mode13::convert {

struct Lab {
  float l = 0, a = 0, b = 0;
};

struct Linear {
  float r = 0, g = 0, b = 0;
};

// A colour of the colour table: three 6-bit intensities.
struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb6&) const = default;
};

// Linear light of each 8-bit sRGB value.
extern const std::array<float, 256> kLinearOfSrgb;
inline float SrgbToLinear(uint8_t value) {
  return kLinearOfSrgb[value];
}
uint8_t LinearToSrgb(float value);
Lab LinearToLab(Linear colour);
Linear LabToLinear(Lab colour);

inline float Distance2(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// The 8-bit value a monitor shows for a 6-bit intensity.
constexpr uint8_t Shown(uint8_t v6) {
  return static_cast<uint8_t>((v6 << 2) | (v6 >> 4));
}
// The 6-bit intensity whose shown value is nearest to an 8-bit one.
uint8_t Nearest6(uint8_t v8);

Linear LinearOf(Rgb6 colour);
Lab LabOf(Rgb6 colour);
Lab LabOfSrgb(uint8_t r, uint8_t g, uint8_t b);

}  // namespace mode13::convert
