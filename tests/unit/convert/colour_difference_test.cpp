#include "convert/colour_difference.h"

#include <gtest/gtest.h>

namespace mode13::convert {
namespace {

// Pairs of Sharma, Wu and Dalal's test data for CIEDE2000: the hue's mean
// and difference across 0 and 180 degrees, grey against colour, lightness
// alone, and dark colours.
TEST(Ciede2000, MatchesThePublishedTestData) {
  const struct {
    Lab x, y;
    double difference;
  } cases[] = {
      {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425},
      {{50, 3.1571f, -77.2803f}, {50, 0, -82.7485f}, 2.8615},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}, 7.1792},
      {{50, 2.5f, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5f, 0}, {50, 3.1736f, 0.5854f}, 1.0000},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
      {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Ciede2000(c.x, c.y), c.difference, 1e-4) << c.difference;
    EXPECT_NEAR(Ciede2000(c.y, c.x), c.difference, 1e-4) << c.difference;
  }
  EXPECT_EQ(Ciede2000({40, 10, -20}, {40, 10, -20}), 0);
}

}  // namespace
}  // namespace mode13::convert
