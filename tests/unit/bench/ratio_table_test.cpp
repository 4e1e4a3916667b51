// The benchmarks' own arguments beside the Google Benchmark flags that
// bench/table.sh gives every benchmark binary.
#include "ratio_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mode13 {
namespace {

// Builds an argv from a program name and the given words and passes it to ReadRowArgs, whose
// repetitions and row name the table below checks. The words are taken by value because argv needs
// writable characters, and they stay alive until the call is over.
RowArgs Read(std::vector<std::string> words) {
  std::vector<char*> argv;
  std::string program = "bench";
  argv.push_back(program.data());
  for (std::string& word : words) argv.push_back(word.data());
  return ReadRowArgs(static_cast<int>(argv.size()), argv.data());
}

TEST(ReadRowArgs, FlagsAreNoPositions) {
  // Words that start with "--" are skipped wherever they stand, so "5", a flag and "tiny" give 5
  // and "tiny". Without a number the count is 31, and 0 is raised to 1.
  const struct {
    std::vector<std::string> words;
    int repetitions;
    std::string only;
  } cases[] = {
      {{}, 31, ""},
      {{"--benchmark_min_time=0.01"}, 31, ""},
      {{"7"}, 7, ""},
      {{"--benchmark_min_time=0.01", "9", "rings"}, 9, "rings"},
      {{"5", "--benchmark_filter=x", "tiny"}, 5, "tiny"},
      {{"0"}, 1, ""},
  };
  for (const auto& c : cases) {
    const RowArgs args = Read(c.words);
    EXPECT_EQ(args.repetitions, c.repetitions) << testing::PrintToString(c.words);
    EXPECT_EQ(args.only, c.only) << testing::PrintToString(c.words);
  }
}

}  // namespace
}  // namespace mode13
