#pragma once
// The nearest-colour search of smart blur: the same answer as NearestColor
// (the lowest entry at the smallest sum of absolute differences, 0 when no
// entry comes closer than 189), found fast enough to ask once per pixel.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/palette_bank.h"

namespace mode13 {

// Palette entries and their colours, in ascending order of entries.
struct NearestCandidates {
  int count = 0;
  std::array<uint8_t, 256> entry;
  std::array<std::array<uint8_t, 256>, 3> colour;  // red, green, blue
};

// Works on a snapshot of one palette taken at construction. The answers are
// found a block of 4 x 4 x 4 colours at a time, when a colour of the block is
// first asked for, and remembered. A block's colours are searched only among
// the entries that can be nearest anywhere in the block, taken from the list
// of its cell of 8 x 8 x 8 colours, which is made the same way from the
// entries whose colour no lower entry has.
class NearestColorCache {
 public:
  NearestColorCache(const PaletteBank& bank, int palette);

  // Intensities 0..63 each: the smart blur averages a palette read from
  // the DAC, which holds no more.
  int operator()(int red, int green, int blue) {
    if (block_filled_[RegionIndex(kBlockShift, red, green, blue)]) {
      return answers_[RegionIndex(0, red, green, blue)];
    }
    return FillBlockAndAnswer(red, green, blue);
  }

  // Regions of side 2^shift, numbered red-major; shift 0 numbers the colours.
  static constexpr int kBits = 6;  // 6-bit intensities
  static constexpr int kLevels = 1 << kBits;
  static constexpr int kCellShift = 3;
  static constexpr int kBlockShift = 2;
  static constexpr int RegionIndex(int shift, int red, int green, int blue) {
    const int bits = kBits - shift;
    return (red >> shift) << (2 * bits) | (green >> shift) << bits | blue >> shift;
  }

 private:
  int FillBlockAndAnswer(int red, int green, int blue);
  const NearestCandidates& CellOf(const std::array<int, 3>& colour);
  void FillBlock(const std::array<int, 3>& colour);

  NearestCandidates distinct_;
  std::vector<std::unique_ptr<NearestCandidates>> cells_;  // null until made
  std::vector<uint8_t> block_filled_;                      // 1 once the block's answers are in
  std::vector<uint8_t> answers_;                           // by colour
};

}  // namespace mode13
