/*
 * Lays the sorted rows end to end in one flat array and answers a search by walking the row of the
 * guess. The rows are built once, so a changed palette needs a new PaletteSearch.
 */
#include "convert/palette_search.h"

#include <algorithm>

namespace mode13::convert {

PaletteSearch::PaletteSearch(std::span<const Lab> palette)
    : palette_(palette.begin(), palette.end()) {
  const int n = Size();
  if (n < 2) return;
  neighbours_.reserve(static_cast<size_t>(n) * (n - 1));
  for (int i = 0; i < n; ++i) {
    const auto row = neighbours_.end() - neighbours_.begin();
    for (int j = 0; j < n; ++j) {
      if (j != i) neighbours_.push_back({Distance2(palette_[i], palette_[j]), j});
    }
    std::sort(neighbours_.begin() + row, neighbours_.end(),
              [](const Neighbour& x, const Neighbour& y) { return x.distance2 < y.distance2; });
  }
}

// The guess must be a valid index. It affects the cost and the choice between equally near
// entries, not the distance found.
int PaletteSearch::Nearest(const Lab& colour, int guess) const {
  const int n = Size();
  const float guess_distance = Distance2(colour, palette_[guess]);
  int best = guess;
  float best_distance = guess_distance;
  if (n < 2) return best;
  // For a guess at distance 3 the limit is 36: an entry 6 or more from the guess is at least 6 - 3
  // = 3 from the colour and cannot win.
  const float limit = 4.0f * guess_distance;  // (2d)^2
  const Neighbour* row = neighbours_.data() + static_cast<size_t>(guess) * (n - 1);
  for (int k = 0; k < n - 1 && row[k].distance2 < limit; ++k) {
    const float d = Distance2(colour, palette_[row[k].index]);
    if (d < best_distance) {
      best_distance = d;
      best = row[k].index;
    }
  }
  return best;
}

}  // namespace mode13::convert
