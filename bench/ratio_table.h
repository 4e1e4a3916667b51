#pragma once
// One table for `make bench`. A benchmark times ours and its yardstick
// alternately on the same input, takes the median of each, checks that both
// gave the same output, and prints one ROW line; bench/table.sh gathers the
// ROW lines of every benchmark into the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace mode13 {

struct RatioRow {
  std::string name;       // what was measured, e.g. "GIF rings.gif"
  double ours_ms = 0;     // median time of ours
  std::string yardstick;  // e.g. "giflib", "plain loop", "256-entry search"
  double yardstick_ms = 0;
  bool equal = false;  // whether both gave the same output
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
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  return elapsed.count() / inner;
}

// Times ours and the yardstick alternately, `repetitions` times each (each
// time the mean of `inner` calls), and returns the two medians in ms. Both
// run untimed for a fifth of a second first: a core that has just woken up
// runs slow for longer than a short benchmark lasts, and would tilt the
// first rows of a run.
template <class Ours, class Yardstick>
std::pair<double, double> AlternatedMedians(Ours&& ours, Yardstick&& yardstick, int repetitions,
                                            int inner = 1) {
  const auto warm_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < warm_until) {
    ours();
    yardstick();
  }
  std::vector<double> ours_ms, yardstick_ms;
  for (int i = 0; i < repetitions; ++i) {
    ours_ms.push_back(TimeMs(ours, inner));
    yardstick_ms.push_back(TimeMs(yardstick, inner));
  }
  return {MedianOf(ours_ms), MedianOf(yardstick_ms)};
}

// The arguments of a benchmark that times its own rows:
// [repetitions [part of the names to measure]]. Options (--...) are the
// Google Benchmark flags that bench/table.sh gives every benchmark; they are
// not positions.
struct RowArgs {
  int repetitions = 31;
  std::string only;
};

inline RowArgs ReadRowArgs(int argc, char** argv) {
  RowArgs args;
  int position = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) == 0) continue;
    if (position++ == 0) {
      args.repetitions = std::max(1, std::atoi(arg.c_str()));
    } else {
      args.only = arg;
    }
  }
  return args;
}

// ROW <name> <ours ms> <yardstick> <yardstick ms> <ratio ours/yardstick> <equal yes|no|n/a>
// `equal` is "n/a" for rows whose outputs differ by design (a quantizer
// against another); their quality is measured apart.
inline void PrintRatioRow(const RatioRow& row, const char* equal = nullptr) {
  const double ratio = row.yardstick_ms > 0 ? row.ours_ms / row.yardstick_ms : 0;
  std::printf("ROW\t%s\t%.6f\t%s\t%.6f\t%.3f\t%s\n", row.name.c_str(), row.ours_ms,
              row.yardstick.c_str(), row.yardstick_ms, ratio,
              equal       ? equal
              : row.equal ? "yes"
                          : "no");
  std::fflush(stdout);
}

}  // namespace mode13
