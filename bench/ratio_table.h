#pragma once
// One table for `make bench`. A benchmark times ours and its yardstick
// alternately on the same input, takes the median of each, checks that both
// gave the same output, and prints one ROW line; bench/table.sh gathers the
// ROW lines of every benchmark into the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace mode13 {

struct RatioRow {
  std::string name;       // what was measured, e.g. "GIF rings.gif"
  double ours_ms = 0;     // median time of ours
  std::string yardstick;  // e.g. "giflib", "plain loop", "256-entry search"
  double yardstick_ms = 0;
  bool equal = false;     // whether both gave the same output
};

inline double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds that `run` takes, the mean of `inner` calls.
template <class Run>
double TimeMs(Run&& run, int inner) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < inner; ++i) run();
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / inner;
}

// Times ours and the yardstick alternately, `repetitions` times each (each
// time the mean of `inner` calls), and returns the two medians in ms.
template <class Ours, class Yardstick>
std::pair<double, double> AlternatedMedians(Ours&& ours, Yardstick&& yardstick, int repetitions,
                                            int inner = 1) {
  std::vector<double> ours_ms, yardstick_ms;
  for (int i = 0; i < repetitions; ++i) {
    ours_ms.push_back(TimeMs(ours, inner));
    yardstick_ms.push_back(TimeMs(yardstick, inner));
  }
  return {MedianOf(ours_ms), MedianOf(yardstick_ms)};
}

// ROW <name> <ours ms> <yardstick> <yardstick ms> <ratio ours/yardstick> <equal yes|no>
inline void PrintRatioRow(const RatioRow& row) {
  const double ratio = row.yardstick_ms > 0 ? row.ours_ms / row.yardstick_ms : 0;
  std::printf("ROW\t%s\t%.4f\t%s\t%.4f\t%.3f\t%s\n", row.name.c_str(), row.ours_ms,
              row.yardstick.c_str(), row.yardstick_ms, ratio, row.equal ? "yes" : "no");
  std::fflush(stdout);
}

}  // namespace mode13
