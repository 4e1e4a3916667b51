#pragma once
// The bank of eleven palettes: 0..9 can be put on show, 10 is ScratchPalette.
// Intensities are 6-bit values in bytes; components are 1 = red, 2 = green,
// 3 = blue, addressed as bank(palette, component, entry).
#include <array>
#include <cstdint>

namespace mode13 {

constexpr int kPaletteCount = 11;
constexpr int kScratchPalette = 10;
// 6..9 are the user's palettes, the only ones the palette editor changes.
constexpr int kFirstUserPalette = 6;

class PaletteBank {
 public:
  uint8_t& operator()(int palette, int component, int entry) {
    return data_[palette][component - 1][entry];
  }
  uint8_t operator()(int palette, int component, int entry) const {
    return data_[palette][component - 1][entry];
  }
  // The 768 intensities of one palette, component by component.
  using Colours = std::array<std::array<uint8_t, 256>, 3>;
  const Colours& Palette(int palette) const { return data_[palette]; }

 private:
  std::array<Colours, kPaletteCount> data_{};
};

}  // namespace mode13
