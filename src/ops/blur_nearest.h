#pragma once
// The nearest-colour search of smart blur: the same answer as NearestColor
// (the lowest entry at the smallest sum of absolute differences, 0 when no
// entry comes closer than 189), found fast enough to ask once per pixel.
#include <array>
#include <cstdint>
#include <vector>

#include "editor/palette_bank.h"

namespace mode13 {

// Works on a snapshot of one palette taken at construction. Each answer is
// remembered by its colour. A colour not seen before is searched only among
// the entries that can be nearest anywhere in its cell of 8 x 8 x 8 colours,
// a list made when the cell is first used.
class NearestColorCache {
 public:
  NearestColorCache(const PaletteBank& bank, int palette);
  int operator()(int red, int green, int blue);

 private:
  int SearchAmong(const std::vector<uint8_t>& entries, int red, int green, int blue) const;
  const std::vector<uint8_t>& CandidatesOfCell(int red, int green, int blue);

  std::array<std::array<int16_t, 256>, 3> palette_{};  // red, green, blue by entry
  std::vector<int16_t> answers_;                       // by colour; -1 until searched
  std::vector<std::vector<uint8_t>> candidates_;       // by cell; empty until made
  std::vector<uint8_t> all_entries_;
};

}  // namespace mode13
