/*
 * Checks NearestColorCache against NearestColor, the plain search, which serves as the reference
 * for all 262144 colours with components 0 to 63. Each palette case fills ScratchPalette in a new
 * bank before the cache is built, since the cache keeps the colours it finds at construction.
 * Every colour is then looked up twice, first in scattered order and then in rising order. Two
 * smaller tests pin down a tie at the edge of a cell and the independence from later palette
 * changes.
 */
#include "ops/blur_nearest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "palette/palette_builders.h"
#include "platform/dac.h"

namespace mode13 {
namespace {

constexpr int kColours = 64 * 64 * 64;

// Components are numbered from 1 in the bank. Values up to 255 survive the cast, which the cases
// with colours beyond 63 rely on.
void SetEntry(PaletteBank& bank, int entry, int red, int green, int blue) {
  bank(kScratchPalette, 1, entry) = static_cast<uint8_t>(red);
  bank(kScratchPalette, 2, entry) = static_cast<uint8_t>(green);
  bank(kScratchPalette, 3, entry) = static_cast<uint8_t>(blue);
}

// Every entry's colour from `colour(entry, random)`.
void FillEach(PaletteBank& bank,
              const std::function<std::array<int, 3>(int, std::mt19937&)>& colour) {
  // The fixed seed gives each random case the same palette on every run, so a failure can be
  // repeated.
  std::mt19937 random(7);
  for (int entry = 0; entry < 256; ++entry) {
    const std::array<int, 3> c = colour(entry, random);
    SetEntry(bank, entry, c[0], c[1], c[2]);
  }
}

// The default colours of mode 13h in palette 0, and, when `derive` is given,
// a palette derived from them in ScratchPalette.
void FromDefaultColours(
    PaletteBank& bank,
    const std::function<void(PaletteBank&, int source, int destination)>& derive) {
  const Dac dac;
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component)
      bank(0, component, entry) = dac.Table()[entry][component - 1];
  }
  derive(bank, 0, kScratchPalette);
}

struct PaletteCase {
  const char* name;
  std::function<void(PaletteBank&)> fill;
};

// Palettes where the plain search's rules matter: equal distances, duplicates
// of every kind, no entry close to the bright colours (white is 189 from black,
// which does not win), bytes above 63, and the palettes the editor itself makes.
std::vector<PaletteCase> PaletteCases() {
  return {
      {"random",
       [](PaletteBank& b) {
         FillEach(b, [](int, std::mt19937& r) {
           // Braces evaluate their elements from left to right, so red, green and blue take the
           // random numbers in a fixed order.
           return std::array<int, 3>{int(r() % 64), int(r() % 64), int(r() % 64)};
         });
       }},
      {"grey ramp",
       [](PaletteBank& b) {
         FillEach(b, [](int e, std::mt19937&) { return std::array<int, 3>{e / 4, e / 4, e / 4}; });
       }},
      {"few levels, many ties",
       [](PaletteBank& b) {
         FillEach(b, [](int, std::mt19937& r) {
           // Only the levels 0, 21, 42 and 63 occur, so 256 entries share at most 64 colours and
           // many distances are equal.
           return std::array<int, 3>{int(r() % 4 * 21), int(r() % 4 * 21), int(r() % 4 * 21)};
         });
       }},
      {"16 colours repeated",
       [](PaletteBank& b) {
         FillEach(b, [](int e, std::mt19937&) {
           // All three components depend on e % 16 alone, so entries 16 apart are duplicates: 1,
           // 17 and 33 are all (4, 60, 20).
           return std::array<int, 3>{e % 16 * 4, 63 - e % 16 * 3, e % 4 * 20};
         });
       }},
      {"16 colours, the rest black",
       [](PaletteBank& b) {
         FillEach(b, [](int e, std::mt19937& r) {
           const std::array<int, 3> c{int(r() % 64), int(r() % 64), int(r() % 64)};
           return e < 16 ? c : std::array<int, 3>{0, 0, 0};
         });
       }},
      {"all equal",
       [](PaletteBank& b) {
         FillEach(b, [](int, std::mt19937&) { return std::array<int, 3>{30, 10, 50}; });
       }},
      {"all black",
       [](PaletteBank& b) {
         FillEach(b, [](int, std::mt19937&) { return std::array<int, 3>{0, 0, 0}; });
       }},
      {"black, entry 0 beyond reach",
       [](PaletteBank& b) {
         FillEach(b, [](int e, std::mt19937&) {
           // Distance here is the sum of the component differences. Entry 0 is at least 3 * 137 =
           // 411 from any colour asked for, so the black entries must win without it.
           return e == 0 ? std::array<int, 3>{200, 200, 200} : std::array<int, 3>{0, 0, 0};
         });
       }},
      {"every entry beyond reach",
       [](PaletteBank& b) {
         FillEach(b, [](int e, std::mt19937&) {
           // Red and green alone put entries from 1 on at least 2 * 137 = 274 away, over the limit
           // of 189, so no entry qualifies for any colour.
           return e == 0 ? std::array<int, 3>{255, 255, 255} : std::array<int, 3>{200, 200, e % 50};
         });
       }},
      {"dark only",
       [](PaletteBank& b) {
         FillEach(b, [](int, std::mt19937& r) {
           // White is at least 3 * 61 = 183 from these entries, just inside the limit of 189.
           return std::array<int, 3>{int(r() % 3), int(r() % 3), int(r() % 3)};
         });
       }},
      {"bytes above 63",
       [](PaletteBank& b) {
         FillEach(b, [](int, std::mt19937& r) {
           return std::array<int, 3>{int(r() % 256), int(r() % 256), int(r() % 256)};
         });
       }},
      {"default colours", [](PaletteBank& b) { FromDefaultColours(b, CopyPalette); }},
      {"black and white", [](PaletteBank& b) { FromDefaultColours(b, MakeBlackWhitePalette); }},
      {"inverted", [](PaletteBank& b) { FromDefaultColours(b, MakeInvertedPalette); }},
      {"scaled to 50 %",
       [](PaletteBank& b) {
         FromDefaultColours(b, [](PaletteBank& bank, int source, int destination) {
           MakeScaledPalette(bank, source, destination, 50);
         });
       }},
      {"firey", [](PaletteBank& b) { FromDefaultColours(b, MakeFireyPalette); }},
      {"sequential",
       [](PaletteBank& b) {
         FromDefaultColours(b, [](PaletteBank& bank, int, int destination) {
           MakeSequentialPalette(bank, destination);
         });
       }},
  };
}

// Splits an index into three 6-bit components, red highest: 4161 is 4096 + 64 + 1 and gives (1, 1,
// 1). Red needs no mask while the index stays below kColours.
std::array<int, 3> ColourOf(int index) {
  return {index >> 12, index >> 6 & 63, index & 63};
}

TEST(NearestColorCache, AgreesWithThePlainSearchOnEveryColourOfEveryPalette) {
  for (const PaletteCase& palette : PaletteCases()) {
    PaletteBank bank;
    palette.fill(bank);
    NearestColorCache cache(bank, kScratchPalette);
    // Blocks are filled from whichever of their colours comes first: a
    // scattered order, then every colour again from what is remembered.
    std::vector<int> order(kColours);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    // No entry has the number -1, so a colour that the shuffled pass missed would count as wrong.
    std::vector<int> found(kColours, -1);
    for (int index : order) {
      const auto [r, g, b] = ColourOf(index);
      found[index] = cache(r, g, b);
    }
    int wrong = 0;
    for (int index = 0; index < kColours; ++index) {
      const auto [r, g, b] = ColourOf(index);
      const int expected = NearestColor(bank, kScratchPalette, r, g, b);
      // By now every colour has been asked for once, so this lookup tests what the cache
      // remembered.
      const int again = cache(r, g, b);
      // Only mismatches raise the count, and the first five of each palette are reported, which
      // keeps a broken cache from printing thousands of lines.
      if ((found[index] != expected || again != expected) && ++wrong <= 5) {
        ADD_FAILURE() << palette.name << ", colour " << r << " " << g << " " << b << ": expected "
                      << expected << ", got " << found[index] << " then " << again;
      }
    }
  }
}

TEST(NearestColorCache, FindsALowerEntryThatTiesOnlyAtTheFarCornerOfACell) {
  // Entry 1 at black is 21 from every colour of the cell 0..7 at worst; entry
  // 0 at (14, 14, 14) is 21 from it at best, at (7, 7, 7), where both tie and
  // the lower entry wins.
  PaletteBank bank;
  // White is 3 * 56 = 168 from (7, 7, 7), so these entries stay out of the contest. Entry 1 is not
  // set and has to be black in a new bank.
  for (int entry = 2; entry < 256; ++entry) SetEntry(bank, entry, 63, 63, 63);
  SetEntry(bank, 0, 14, 14, 14);
  NearestColorCache cache(bank, kScratchPalette);
  EXPECT_EQ(NearestColor(bank, kScratchPalette, 7, 7, 7), 0);
  EXPECT_EQ(cache(7, 7, 7), 0);
  // One step off the corner the tie is gone: black is 6 + 7 + 7 = 20 away and entry 0 is 8 + 7 + 7
  // = 22. An answer kept for the cell as a whole would fail one of these two checks.
  EXPECT_EQ(cache(6, 7, 7), 1);
}

TEST(NearestColorCache, KeepsTheSnapshotTakenAtConstruction) {
  PaletteBank bank;
  bank(kScratchPalette, 1, 7) = 40;
  NearestColorCache cache(bank, kScratchPalette);
  // Entry 9 takes over the colour that entry 7 had, and entry 7 turns black. The first lookup
  // comes only afterwards, so a cache that read the bank when asked would answer 9.
  bank(kScratchPalette, 1, 9) = 40;
  bank(kScratchPalette, 1, 7) = 0;
  EXPECT_EQ(cache(40, 0, 0), 7);
}

}  // namespace
}  // namespace mode13
