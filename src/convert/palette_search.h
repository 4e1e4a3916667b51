#pragma once
// Nearest palette colour in CIELAB. Each entry keeps the others sorted by
// distance; a search that starts at a good guess g stops as soon as an entry
// lies twice as far from g as the colour does (by the triangle inequality no
// later entry can be nearer), so a search from the colour's previous or
// undithered match looks at a handful of entries instead of 256.
#include <cstdint>
#include <span>
#include <vector>

#include "convert/colour_space.h"

namespace mode13::convert {

class PaletteSearch {
 public:
  explicit PaletteSearch(std::span<const Lab> palette);
  // The index of the entry nearest to `colour`, searching from entry `guess`.
  int Nearest(const Lab& colour, int guess) const;
  int Size() const { return static_cast<int>(palette_.size()); }

 private:
  struct Neighbour {
    float distance2;
    int index;
  };
  std::vector<Lab> palette_;
  std::vector<Neighbour> neighbours_;  // Size() rows of Size() - 1
};

}  // namespace mode13::convert
