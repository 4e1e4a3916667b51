#include "ops/blur_nearest.h"

#include <gtest/gtest.h>

#include <random>

#include "palette/palette_builders.h"

namespace mode13 {
namespace {

// Palettes where the plain search's rules matter: many duplicates and equal
// distances, no entry close to the bright colours, bytes above 63.
enum class Kind { kFewLevels, kRandom, kDarkOnly, kHighBytes };

void Fill(PaletteBank& bank, int palette, Kind kind, unsigned seed) {
  std::mt19937 random(seed);
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      const unsigned r = random();
      const int value = kind == Kind::kFewLevels  ? r % 4 * 21
                        : kind == Kind::kRandom   ? r % 64
                        : kind == Kind::kDarkOnly ? r % 3
                                                  : r % 256;
      bank(palette, component, entry) = static_cast<uint8_t>(value);
    }
  }
}

TEST(NearestColorCache, AgreesWithThePlainSearchOnEveryColour) {
  for (Kind kind : {Kind::kFewLevels, Kind::kRandom, Kind::kDarkOnly, Kind::kHighBytes}) {
    PaletteBank bank;
    Fill(bank, kScratchPalette, kind, 11 + static_cast<unsigned>(kind));
    NearestColorCache cache(bank, kScratchPalette);
    int wrong = 0;
    for (int r = 0; r < 64; ++r) {
      for (int g = 0; g < 64; ++g) {
        for (int b = 0; b < 64; ++b) {
          const int expected = NearestColor(bank, kScratchPalette, r, g, b);
          // Searched the first time, remembered the second.
          const int first = cache(r, g, b), second = cache(r, g, b);
          if ((first != expected || second != expected) && ++wrong <= 5) {
            ADD_FAILURE() << "kind " << static_cast<int>(kind) << " colour " << r << ", " << g
                          << ", " << b << ": expected " << expected << ", got " << first << " then "
                          << second;
          }
        }
      }
    }
    // Means of bytes above 63 lie outside the remembered colours.
    for (int v : {64, 100, 200, 255}) {
      EXPECT_EQ(cache(v, 10, v / 2), NearestColor(bank, kScratchPalette, v, 10, v / 2)) << v;
    }
  }
}

TEST(NearestColorCache, FindsALowerEntryThatTiesOnlyAtTheFarCornerOfACell) {
  // Entry 1 at black is 21 from every colour of the cell 0..7 at worst; entry
  // 0 at (14, 14, 14) is 21 from it at best, at (7, 7, 7), where both tie and
  // the lower entry wins.
  PaletteBank bank;
  for (int entry = 2; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component)
      bank(kScratchPalette, component, entry) = 63;
  }
  for (int component = 1; component <= 3; ++component) bank(kScratchPalette, component, 0) = 14;
  NearestColorCache cache(bank, kScratchPalette);
  EXPECT_EQ(NearestColor(bank, kScratchPalette, 7, 7, 7), 0);
  EXPECT_EQ(cache(7, 7, 7), 0);
  EXPECT_EQ(cache(6, 7, 7), 1);
}

TEST(NearestColorCache, KeepsTheSnapshotTakenAtConstruction) {
  PaletteBank bank;
  bank(kScratchPalette, 1, 7) = 40;
  NearestColorCache cache(bank, kScratchPalette);
  bank(kScratchPalette, 1, 9) = 40;
  bank(kScratchPalette, 1, 7) = 0;
  EXPECT_EQ(cache(40, 0, 0), 7);
}

}  // namespace
}  // namespace mode13
