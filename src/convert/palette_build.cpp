/*
 * Turns weighted CIELAB colours into a palette of 6-bit entries and an entry number for each
 * colour. BuildPalette cuts one index array, order, into contiguous boxes, makes an entry from the
 * mean of each, then alternates between matching colours and moving entries until nothing moves or
 * the rounds run out. The boxes are ranges of order, so a split rearranges its own range and
 * leaves the others valid. Both stages accumulate in Stats and pass their means through SnapToDac.
 * RoundToDac stands apart: it rounds a single 8-bit colour without regard to a palette.
 */
#include "convert/palette_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "convert/colour_difference.h"
#include "convert/palette_search.h"

namespace mode13::convert {
namespace {

// An upper bound: the rounds stop earlier once no entry changes.
constexpr int kRounds = 12;

float Channel(const Lab& c, int axis) {
  return axis == 0 ? c.l : axis == 1 ? c.a : c.b;
}

// Running sums from which the mean and the squared error follow without a second pass over the
// colours. Because they add and subtract, Split can derive its right half from the total.
struct Stats {
  double weight = 0;
  std::array<double, 3> sum{};
  double squares = 0;
  void Add(const WeightedColour& c) {
    weight += c.weight;
    for (int axis = 0; axis < 3; ++axis) {
      const double v = Channel(c.lab, axis);
      sum[axis] += c.weight * v;
      squares += c.weight * v * v;
    }
  }
  // The weighted squared distance to the mean, summed over the colours as sum(w v^2) - (sum w v)^2
  // / W. Two colours of weight 1 that differ only in l, at 0 and 10, give 100 - 100 / 2 = 50,
  // which is 25 each.
  double Error() const {
    if (weight <= 0) return 0;
    return squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / weight;
  }
  // Divides by the weight, which must be above zero; the rounds in BuildPalette test it first.
  Lab Mean() const {
    return {static_cast<float>(sum[0] / weight), static_cast<float>(sum[1] / weight),
            static_cast<float>(sum[2] / weight)};
  }
};

// A half-open range [begin, end) of order, with the error of its colours around their common mean.
struct Box {
  int begin = 0, end = 0;
  double error = 0;
};

Stats StatsOf(std::span<const WeightedColour> colours, const std::vector<int>& order, int begin,
              int end) {
  Stats stats;
  for (int i = begin; i < end; ++i) stats.Add(colours[order[i]]);
  return stats;
}

// Compares the axes by variance times total weight, a common factor that does not change the
// winner. Ties keep the earlier axis. The box must not be empty.
int WidestAxis(std::span<const WeightedColour> colours, const std::vector<int>& order,
               const Box& box) {
  std::array<double, 3> sum{}, squares{};
  double weight = 0;
  for (int i = box.begin; i < box.end; ++i) {
    const WeightedColour& c = colours[order[i]];
    weight += c.weight;
    for (int axis = 0; axis < 3; ++axis) {
      sum[axis] += c.weight * Channel(c.lab, axis);
      squares[axis] += c.weight * Channel(c.lab, axis) * Channel(c.lab, axis);
    }
  }
  int widest = 0;
  double widest_variance = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const double variance = squares[axis] - sum[axis] * sum[axis] / weight;
    if (variance > widest_variance) widest_variance = variance, widest = axis;
  }
  return widest;
}

// Splits a box along its widest axis where the two halves' error is least,
// choosing among the boundaries of 256 equal slices of the axis (sorting each
// box instead would cost more than all the k-means rounds).
std::pair<Box, Box> Split(std::span<const WeightedColour> colours, std::vector<int>& order,
                          const Box& box) {
  constexpr int kSlices = 256;
  const int axis = WidestAxis(colours, order, box);
  float low = Channel(colours[order[box.begin]].lab, axis), high = low;
  for (int i = box.begin; i < box.end; ++i) {
    const float v = Channel(colours[order[i]].lab, axis);
    low = std::min(low, v), high = std::max(high, v);
  }
  // Spreads low to high over slices 0 to 255. With low = 20 and high = 71 the scale is 255 / 51 =
  // 5, so the value 30.5 gives 52.5 and falls in slice 52. Equal ends get scale 0 instead of a
  // division by zero.
  const float scale = high > low ? (kSlices - 1) / (high - low) : 0.0f;
  auto slice = [&](int colour) {
    return static_cast<int>((Channel(colours[colour].lab, axis) - low) * scale);
  };
  // Summing each slice once makes the sweep below cost the same however many colours the box has.
  std::array<Stats, kSlices> slices{};
  Stats all;
  for (int i = box.begin; i < box.end; ++i) {
    slices[slice(order[i])].Add(colours[order[i]]);
    all.Add(colours[order[i]]);
  }
  Stats left;
  int cut = 1;
  double best_error = -1, best_left = 0, best_right = 0;
  for (int s = 0; s + 1 < kSlices; ++s) {
    left.weight += slices[s].weight;
    for (int k = 0; k < 3; ++k) left.sum[k] += slices[s].sum[k];
    left.squares += slices[s].squares;
    // A boundary with no weight on one side separates nothing, and Error and the comparison below
    // are meant for two real halves.
    if (left.weight <= 0 || left.weight >= all.weight) continue;
    Stats right;
    right.weight = all.weight - left.weight;
    for (int k = 0; k < 3; ++k) right.sum[k] = all.sum[k] - left.sum[k];
    right.squares = all.squares - left.squares;
    // Subtracting sums can leave an error slightly below zero, which would also be confused with
    // the -1 that means no boundary was accepted yet.
    const double e_left = std::max(0.0, left.Error()), e_right = std::max(0.0, right.Error());
    if (best_error < 0 || e_left + e_right < best_error) {
      best_error = e_left + e_right, cut = s + 1, best_left = e_left, best_right = e_right;
    }
  }
  // Slices 0 to cut - 1 go left. The partition must use the same slice function as the sums, or
  // the stored errors would not belong to the two ranges.
  const int middle =
      static_cast<int>(std::partition(order.begin() + box.begin, order.begin() + box.end,
                                      [&](int colour) { return slice(colour) < cut; }) -
                       order.begin());
  return {{box.begin, middle, best_left}, {middle, box.end, best_right}};
}

// Keeps splitting the box with the greatest error until there are count boxes or each holds fewer
// than two colours, so the result can be shorter than count. On entry order must hold each
// colour's index once.
std::vector<Box> MedianCut(std::span<const WeightedColour> colours, std::vector<int>& order,
                           int count) {
  std::vector<Box> boxes{{0, static_cast<int>(colours.size()),
                          StatsOf(colours, order, 0, static_cast<int>(colours.size())).Error()}};
  while (static_cast<int>(boxes.size()) < count) {
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& x, const Box& y) {
      // A box that cannot be split ranks below those that can, whatever its error, so meeting one
      // as the maximum means that no split is left.
      const bool x_splits = x.end - x.begin > 1, y_splits = y.end - y.begin > 1;
      return x_splits != y_splits ? y_splits : x.error < y.error;
    });
    if (widest->end - widest->begin < 2) break;
    const auto [first, second] = Split(colours, order, *widest);
    *widest = first;
    // This may reallocate the vector and invalidate widest, so the first half has to be stored
    // before it.
    boxes.push_back(second);
  }
  return boxes;
}

// The sRGB transfer curve, from linear light to the encoded fraction: 0.5 gives about 0.735.
// Values outside the gamut are first brought to its edge.
float SrgbFraction(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

// Tries the eight corners of the grid cell around the target, since rounding each channel alone
// need not give the nearest colour in CIELAB.
Rgb6 SnapToDac(const Lab& target) {
  const Linear linear = LabToLinear(target);
  const std::array<float, 3> s = {SrgbFraction(linear.r) * 63.0f, SrgbFraction(linear.g) * 63.0f,
                                  SrgbFraction(linear.b) * 63.0f};
  std::array<int, 3> low{};
  // The base stops at 62 so that adding 1 stays within 63. A channel at 40.7 offers 40 and 41, and
  // one at full intensity offers 62 and 63.
  for (int k = 0; k < 3; ++k) low[k] = std::clamp(static_cast<int>(s[k]), 0, 62);
  Rgb6 best;
  float best_distance = -1;
  for (int corner = 0; corner < 8; ++corner) {
    const Rgb6 c{static_cast<uint8_t>(low[0] + (corner & 1)),
                 static_cast<uint8_t>(low[1] + ((corner >> 1) & 1)),
                 static_cast<uint8_t>(low[2] + ((corner >> 2) & 1))};
    const float d = Distance2(LabOf(c), target);
    if (best_distance < 0 || d < best_distance) best_distance = d, best = c;
  }
  return best;
}

Rgb6 RoundToDac(uint8_t r, uint8_t g, uint8_t b) {
  const Lab target = LabOfSrgb(r, g, b);
  const std::array<uint8_t, 3> value = {r, g, b};
  std::array<std::array<uint8_t, 2>, 3> levels{};
  for (int k = 0; k < 3; ++k) {
    const int near = Nearest6(value[k]);
    // The second candidate lies on the other side of the value. When the nearest level shows the
    // value exactly, both candidates are that level and the channel cannot drift.
    const int other = Shown(near) < value[k] ? near + 1 : Shown(near) > value[k] ? near - 1 : near;
    levels[k] = {static_cast<uint8_t>(near), static_cast<uint8_t>(std::clamp(other, 0, 63))};
  }
  Rgb6 best;
  double best_difference = -1;
  for (int corner = 0; corner < 8; ++corner) {
    const Rgb6 c{levels[0][corner & 1], levels[1][(corner >> 1) & 1], levels[2][(corner >> 2) & 1]};
    const double d = Ciede2000(LabOf(c), target);
    if (best_difference < 0 || d < best_difference) best_difference = d, best = c;
  }
  return best;
}

// The fixed entries keep their places at the front and are not moved, though colours may still be
// matched to them.
BuiltPalette BuildPalette(std::span<const WeightedColour> colours, int count,
                          std::span<const Rgb6> fixed) {
  std::vector<Rgb6> palette(fixed.begin(), fixed.end());
  const int fixed_count = static_cast<int>(fixed.size());
  std::vector<int> assigned(colours.size());
  // Here nothing is left to choose, so the fixed entries come back unchanged, even if count is
  // smaller than their number, and the colours are only matched.
  if (colours.empty() || count <= fixed_count || palette.size() > 255) {
    // The search starts from entry 0, so there has to be one.
    if (palette.empty()) palette.push_back({});
    std::vector<Lab> labs(palette.size());
    std::transform(palette.begin(), palette.end(), labs.begin(), LabOf);
    const PaletteSearch search(labs);
    for (size_t i = 0; i < colours.size(); ++i) assigned[i] = search.Nearest(colours[i].lab, 0);
    return {palette, assigned};
  }
  std::vector<int> order(colours.size());
  std::iota(order.begin(), order.end(), 0);
  const std::vector<Box> boxes = MedianCut(colours, order, count - fixed_count);
  // The numbers given here are only the first guesses for the search; the first round may move a
  // colour to another box's entry.
  for (const Box& box : boxes) {
    for (int i = box.begin; i < box.end; ++i) assigned[order[i]] = static_cast<int>(palette.size());
    palette.push_back(SnapToDac(StatsOf(colours, order, box.begin, box.end).Mean()));
  }
  std::vector<Lab> labs(palette.size());
  std::vector<Stats> clusters(palette.size());
  std::vector<float> errors(colours.size());
  for (int round = 0; round < kRounds; ++round) {
    std::transform(palette.begin(), palette.end(), labs.begin(), LabOf);
    const PaletteSearch search(labs);
    std::fill(clusters.begin(), clusters.end(), Stats{});
    for (size_t i = 0; i < colours.size(); ++i) {
      assigned[i] = search.Nearest(colours[i].lab, assigned[i]);
      clusters[assigned[i]].Add(colours[i]);
      // Weighted by pixels, so a common colour slightly off can outrank a rare one far off: weight
      // 100 at squared distance 4 counts 400, weight 1 at 225 counts 225.
      errors[i] = colours[i].weight * Distance2(colours[i].lab, labs[assigned[i]]);
    }
    bool moved = false;
    for (size_t k = fixed_count; k < palette.size(); ++k) {
      Rgb6 next;
      if (clusters[k].weight > 0) {
        next = SnapToDac(clusters[k].Mean());
      } else {
        // An entry nobody uses moves to the worst-served colour.
        const auto worst = std::max_element(errors.begin(), errors.end()) - errors.begin();
        // Sends the next unused entry of this round to a different colour, as long as some error
        // is left.
        errors[worst] = 0;
        next = SnapToDac(colours[worst].lab);
      }
      moved = moved || !(next == palette[k]);
      palette[k] = next;
    }
    if (!moved) break;
  }
  // The last round may have moved entries after the colours were matched, so they are matched once
  // more against the final palette.
  std::transform(palette.begin(), palette.end(), labs.begin(), LabOf);
  const PaletteSearch search(labs);
  for (size_t i = 0; i < colours.size(); ++i) {
    assigned[i] = search.Nearest(colours[i].lab, assigned[i]);
  }
  return {palette, assigned};
}

}  // namespace mode13::convert
