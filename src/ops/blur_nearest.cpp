#include "ops/blur_nearest.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace mode13 {
namespace {

using Cache = NearestColorCache;
constexpr int kNoCloserThan = 189;
constexpr int kBlockSide = 1 << Cache::kBlockShift;
constexpr int kBlockColours = kBlockSide * kBlockSide * kBlockSide;

constexpr int RegionCount(int shift) {
  return 1 << (3 * (Cache::kBits - shift));
}

void Add(NearestCandidates& list, int entry, int red, int green, int blue) {
  const int i = list.count++;
  list.entry[i] = static_cast<uint8_t>(entry);
  list.colour[0][i] = static_cast<uint8_t>(red);
  list.colour[1][i] = static_cast<uint8_t>(green);
  list.colour[2][i] = static_cast<uint8_t>(blue);
}

// Distances to regions in 16 bits, so that the loop over the entries runs 8
// wide.
int16_t AbsoluteDifference(int16_t a, int16_t b) {
  return static_cast<int16_t>(a > b ? a - b : b - a);
}

// Distances to colours in bytes, 16 wide, as sums that stop at 255: the
// search compares them only with smaller values, and a distance of 189 or
// more never wins.
uint8_t ByteDifference(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>(a > b ? a - b : b - a);
}
uint8_t SaturatedSum(uint8_t a, uint8_t b) {
  const auto sum = static_cast<uint8_t>(a + b);
  return sum < a ? uint8_t{255} : sum;
}

// Keeps of `from` the entries that can be nearest for a colour of the region
// of side 2^shift around `colour`. An entry whose nearest point of the region
// is farther than some other entry's farthest point never is; every entry at
// the smallest distance, the lowest of them included, stays on the list.
void Prune(const NearestCandidates& from, const std::array<int, 3>& colour, int shift,
           NearestCandidates& to) {
  std::array<int16_t, 3> low{}, high{};
  for (int c = 0; c < 3; ++c) {
    low[c] = static_cast<int16_t>(colour[c] >> shift << shift);
    high[c] = static_cast<int16_t>(low[c] + (1 << shift) - 1);
  }
  std::array<int16_t, 256> nearest;  // the first from.count are set
  int16_t bound = std::numeric_limits<int16_t>::max();
  for (int i = 0; i < from.count; ++i) {
    int16_t near = 0, far = 0;
    for (int c = 0; c < 3; ++c) {
      const int16_t v = from.colour[c][i];
      near = static_cast<int16_t>(near + std::max<int16_t>(0, static_cast<int16_t>(low[c] - v)) +
                                  std::max<int16_t>(0, static_cast<int16_t>(v - high[c])));
      far = static_cast<int16_t>(
          far + std::max(AbsoluteDifference(v, low[c]), AbsoluteDifference(v, high[c])));
    }
    nearest[i] = near;
    bound = std::min(bound, far);
  }
  to.count = 0;
  for (int i = 0; i < from.count; ++i) {
    if (nearest[i] <= bound) {
      Add(to, from.entry[i], from.colour[0][i], from.colour[1][i], from.colour[2][i]);
    }
  }
}

}  // namespace

NearestColorCache::NearestColorCache(const PaletteBank& bank, int palette)
    : cells_(RegionCount(kCellShift)),
      block_filled_(RegionCount(kBlockShift)),
      answers_(RegionCount(0)) {
  // A later entry of the same colour never wins: the lower one ties with it.
  std::array<uint32_t, 256> seen{};
  int seen_count = 0;
  for (int entry = 0; entry < 256; ++entry) {
    const int red = bank(palette, 1, entry), green = bank(palette, 2, entry),
              blue = bank(palette, 3, entry);
    const auto key = static_cast<uint32_t>(red << 16 | green << 8 | blue);
    if (std::find(seen.begin(), seen.begin() + seen_count, key) != seen.begin() + seen_count) {
      continue;
    }
    seen[seen_count++] = key;
    Add(distinct_, entry, red, green, blue);
  }
}

const NearestCandidates& NearestColorCache::CellOf(const std::array<int, 3>& colour) {
  std::unique_ptr<NearestCandidates>& cell =
      cells_[RegionIndex(kCellShift, colour[0], colour[1], colour[2])];
  if (!cell) {
    cell = std::make_unique<NearestCandidates>();
    Prune(distinct_, colour, kCellShift, *cell);
  }
  return *cell;
}

// The block's colours against each candidate in turn, in ascending order of
// entries, so that a later entry takes over only when strictly closer.
void NearestColorCache::FillBlock(const std::array<int, 3>& colour) {
  NearestCandidates list;
  Prune(CellOf(colour), colour, kBlockShift, list);
  std::array<uint8_t, kBlockColours> red{}, green{}, blue{}, best{}, result{};
  for (int i = 0; i < kBlockColours; ++i) {
    red[i] = static_cast<uint8_t>((colour[0] & ~(kBlockSide - 1)) + i / kBlockSide / kBlockSide);
    green[i] = static_cast<uint8_t>((colour[1] & ~(kBlockSide - 1)) + i / kBlockSide % kBlockSide);
    blue[i] = static_cast<uint8_t>((colour[2] & ~(kBlockSide - 1)) + i % kBlockSide);
    best[i] = kNoCloserThan;
  }
  for (int k = 0; k < list.count; ++k) {
    const uint8_t r = list.colour[0][k], g = list.colour[1][k], b = list.colour[2][k];
    const uint8_t entry = list.entry[k];
    for (int i = 0; i < kBlockColours; ++i) {
      const uint8_t distance =
          SaturatedSum(SaturatedSum(ByteDifference(red[i], r), ByteDifference(green[i], g)),
                       ByteDifference(blue[i], b));
      const uint8_t closest = std::min(distance, best[i]);
      result[i] = closest != best[i] ? entry : result[i];
      best[i] = closest;
    }
  }
  for (int i = 0; i < kBlockColours; ++i)
    answers_[RegionIndex(0, red[i], green[i], blue[i])] = result[i];
  block_filled_[RegionIndex(kBlockShift, colour[0], colour[1], colour[2])] = 1;
}

int NearestColorCache::FillBlockAndAnswer(int red, int green, int blue) {
  FillBlock({red, green, blue});
  return answers_[RegionIndex(0, red, green, blue)];
}

}  // namespace mode13
