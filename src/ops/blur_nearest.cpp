#include "ops/blur_nearest.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace mode13 {
namespace {

constexpr int kLevels = 64;  // 6-bit intensities
constexpr int kCellSide = 8;
constexpr int kCellsPerSide = kLevels / kCellSide;
constexpr int kNoCloserThan = 189;

// Distances in one component from an intensity to the nearest and the
// farthest intensity of the cell's range [low, low + 7].
int NearestInRange(int value, int low) {
  return value < low ? low - value : std::max(0, value - (low + kCellSide - 1));
}
int FarthestInRange(int value, int low) {
  return std::max(std::abs(value - low), std::abs(value - (low + kCellSide - 1)));
}

}  // namespace

NearestColorCache::NearestColorCache(const PaletteBank& bank, int palette)
    : answers_(kLevels * kLevels * kLevels, -1),
      candidates_(kCellsPerSide * kCellsPerSide * kCellsPerSide),
      all_entries_(256) {
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      palette_[component - 1][entry] = bank(palette, component, entry);
    }
    all_entries_[entry] = static_cast<uint8_t>(entry);
  }
}

// NearestColor's rule over a list of entries in ascending order.
int NearestColorCache::SearchAmong(const std::vector<uint8_t>& entries, int red, int green,
                                   int blue) const {
  int best = kNoCloserThan;
  int result = 0;
  for (uint8_t entry : entries) {
    const int distance = std::abs(red - palette_[0][entry]) + std::abs(green - palette_[1][entry]) +
                         std::abs(blue - palette_[2][entry]);
    if (distance < best) {
      best = distance;
      result = entry;
    }
  }
  return result;
}

// An entry whose nearest point of the cell is farther than some other entry's
// farthest point is never the nearest for a colour in the cell; every entry
// at the smallest distance, the lowest of them included, stays on the list.
const std::vector<uint8_t>& NearestColorCache::CandidatesOfCell(int red, int green, int blue) {
  const int low[3] = {red / kCellSide * kCellSide, green / kCellSide * kCellSide,
                      blue / kCellSide * kCellSide};
  std::vector<uint8_t>& list =
      candidates_[((red / kCellSide) * kCellsPerSide + green / kCellSide) * kCellsPerSide +
                  blue / kCellSide];
  if (!list.empty()) return list;
  const auto distance = [&](int entry, int (*measure)(int, int)) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += measure(palette_[c][entry], low[c]);
    return sum;
  };
  int bound = std::numeric_limits<int>::max();
  for (int entry = 0; entry < 256; ++entry)
    bound = std::min(bound, distance(entry, FarthestInRange));
  for (int entry = 0; entry < 256; ++entry) {
    if (distance(entry, NearestInRange) <= bound) list.push_back(static_cast<uint8_t>(entry));
  }
  return list;
}

int NearestColorCache::operator()(int red, int green, int blue) {
  // Means of palette bytes above 63 (a palette file may hold them) lie outside
  // the cells and are searched among all entries.
  if (red >= kLevels || green >= kLevels || blue >= kLevels) {
    return SearchAmong(all_entries_, red, green, blue);
  }
  int16_t& answer = answers_[(red * kLevels + green) * kLevels + blue];
  if (answer < 0) {
    answer =
        static_cast<int16_t>(SearchAmong(CandidatesOfCell(red, green, blue), red, green, blue));
  }
  return answer;
}

}  // namespace mode13
