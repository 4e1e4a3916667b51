/*
 * Checks the functions that build one palette of a bank, the search for the nearest colour, and
 * the step that fills palettes 0 to 6 from the colour table. Set and Get turn an entry's three
 * component bytes into one Rgb value and back, so that cases can be written as tables.
 * ExpectBuilds runs a builder both into another palette and in place, which holds it to reading an
 * entry's components before overwriting them. Component values in the cases run from 0 to 63.
 */
#include "palette/palette_builders.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/palette_ports.h"
#include "palette_rig.h"

namespace mode13 {
namespace {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

void Set(PaletteBank& bank, int palette, int entry, Rgb c) {
  // The bank counts components from 1, in the order red, green, blue, and stores each as a byte.
  bank(palette, 1, entry) = static_cast<uint8_t>(c.red);
  bank(palette, 2, entry) = static_cast<uint8_t>(c.green);
  bank(palette, 3, entry) = static_cast<uint8_t>(c.blue);
}

Rgb Get(const PaletteBank& bank, int palette, int entry) {
  return {bank(palette, 1, entry), bank(palette, 2, entry), bank(palette, 3, entry)};
}

using Builder = void (*)(PaletteBank&, int, int);

// Each case builds from palette 1 into palette 2 and, in place, in palette 3.
void ExpectBuilds(Builder build, Rgb source, Rgb expected) {
  auto bank = std::make_unique<PaletteBank>();
  Set(*bank, 1, 77, source);
  Set(*bank, 3, 77, source);
  build(*bank, 1, 2);
  // In place, the sum must be taken before red is stored. For black and white, {10, 20, 32} gives
  // 62 / 3 = 20; with red already replaced it would be 72 / 3 = 24.
  build(*bank, 3, 3);
  EXPECT_EQ(Get(*bank, 2, 77), expected) << "from " << source;
  EXPECT_EQ(Get(*bank, 3, 77), expected) << "in place from " << source;
  EXPECT_EQ(Get(*bank, 1, 77), source);
}

TEST(PaletteBuilders, BlackWhiteTakesAThirdOfTheSum) {
  const struct {
    Rgb source, expected;
  } cases[] = {
      {{63, 63, 63}, {63, 63, 63}}, {{1, 1, 0}, {0, 0, 0}},       {{2, 2, 2}, {2, 2, 2}},
      {{63, 0, 0}, {21, 21, 21}},   {{10, 20, 32}, {20, 20, 20}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) ExpectBuilds(MakeBlackWhitePalette, c.source, c.expected);
}

// The sum fills red up to 63, then green, then blue: 100 becomes 63, 37 and 0.
TEST(PaletteBuilders, FireyDependsOnlyOnTheSum) {
  const struct {
    int sum;
    Rgb expected;
  } cases[] = {
      {0, {0, 0, 0}},     {62, {62, 0, 0}},   {63, {63, 0, 0}},    {100, {63, 37, 0}},
      {126, {63, 63, 0}}, {127, {63, 63, 1}}, {189, {63, 63, 63}},
  };
  for (const auto& c : cases) {
    // The same sum spread over the components in two ways.
    const int third = c.sum / 3;
    ExpectBuilds(MakeFireyPalette, {third, third, c.sum - 2 * third}, c.expected);
    // The second spread fills from blue downwards: 100 becomes {0, 37, 63}, against {33, 33, 34}
    // in the first.
    const int blue = std::min(63, c.sum);
    const int green = std::min(63, c.sum - blue);
    ExpectBuilds(MakeFireyPalette, {c.sum - blue - green, green, blue}, c.expected);
  }
}

TEST(PaletteBuilders, ScaledTruncatesAndInvertedTwiceGivesTheSourceBack) {
  const struct {
    int percent, value, expected;
  } cases[] = {
      {50, 63, 31}, {50, 1, 0}, {50, 2, 1}, {50, 0, 0}, {100, 63, 63}, {25, 63, 15}, {0, 40, 0},
  };
  for (const auto& c : cases) {
    auto bank = std::make_unique<PaletteBank>();
    Set(*bank, 0, 9, {c.value, c.value, c.value});
    MakeScaledPalette(*bank, 0, 4, c.percent);
    EXPECT_EQ(Get(*bank, 4, 9), (Rgb{c.expected, c.expected, c.expected}))
        << c.value << " at " << c.percent << "%";
  }
  ExpectBuilds(MakeInvertedPalette, {0, 21, 63}, {63, 42, 0});
  auto bank = std::make_unique<PaletteBank>();
  for (int entry = 0; entry < 256; ++entry)
    Set(*bank, 0, entry, {entry % 64, (entry / 4) % 64, 63 - entry % 64});
  MakeInvertedPalette(*bank, 0, 1);
  // Inverting gives 63 minus the value, so a second pass, here in place, restores the source: 21
  // becomes 42, then 21.
  MakeInvertedPalette(*bank, 1, 1);
  EXPECT_EQ(BankPalette(*bank, 1), BankPalette(*bank, 0));
}

// The rows fit a rise of red over entries 0 to 63, of green over 64 to 127, and of blue at half
// that pace from 128: entry 130 has blue 1, entry 254 has 63.
TEST(PaletteBuilders, SequentialIsTheFixedRamp) {
  const struct {
    int entry;
    Rgb expected;
  } rows[] = {
      {0, {0, 0, 0}},      {63, {63, 0, 0}},   {64, {63, 0, 0}},   {127, {63, 63, 0}},
      {128, {63, 63, 0}},  {129, {63, 63, 0}}, {130, {63, 63, 1}}, {254, {63, 63, 63}},
      {255, {63, 63, 63}}, {32, {32, 0, 0}},   {100, {63, 36, 0}},
  };
  auto bank = std::make_unique<PaletteBank>();
  MakeSequentialPalette(*bank, 5);
  for (const auto& row : rows) EXPECT_EQ(Get(*bank, 5, row.entry), row.expected) << row.entry;
}

TEST(PaletteBuilders, CopyGoesFromTheFirstArgumentToTheSecond) {
  auto bank = std::make_unique<PaletteBank>();
  Set(*bank, 3, 10, {1, 2, 3});
  Set(*bank, 7, 10, {4, 5, 6});
  CopyPalette(*bank, 3, 7);
  EXPECT_EQ(Get(*bank, 7, 10), (Rgb{1, 2, 3}));
  EXPECT_EQ(Get(*bank, 3, 10), (Rgb{1, 2, 3}));
}

// Distance is the sum of the component differences: from white, {60, 60, 60} is 9 away and {63,
// 50, 63} is 13. A black entry is 189 away and is not taken, so the result stays 0.
TEST(NearestColor, PrefersStrictlyCloserEntriesAndTheLowestOnTies) {
  const struct {
    const char* what;
    std::vector<std::pair<int, Rgb>> entries;  // all others black
    Rgb target;
    int expected;
  } cases[] = {
      {"black palette, white target: 189 never wins", {}, {63, 63, 63}, 0},
      {"two exact matches", {{5, {10, 20, 30}}, {9, {10, 20, 30}}}, {10, 20, 30}, 5},
      {"only black entry", {}, {0, 0, 0}, 200},
      {"closest by the sum of differences",
       {{3, {60, 60, 60}}, {4, {63, 50, 63}}},
       {63, 63, 63},
       3},
      {"a distance of 188 wins", {{250, {1, 0, 0}}}, {63, 63, 63}, 250},
  };
  for (const auto& c : cases) {
    auto bank = std::make_unique<PaletteBank>();
    // This case is known by its expected entry: the other entries become {0, 0, 1}, one step from
    // black. A further case expecting 200 would get the same palette.
    const bool only_black_at_200 = c.expected == 200;
    for (int entry = 0; entry < 256; ++entry) {
      Set(*bank, 2, entry, only_black_at_200 && entry != 200 ? Rgb{0, 0, 1} : Rgb{0, 0, 0});
    }
    for (const auto& [entry, colour] : c.entries) Set(*bank, 2, entry, colour);
    EXPECT_EQ(NearestColor(*bank, 2, c.target.red, c.target.green, c.target.blue), c.expected)
        << c.what;
  }
}

TEST(DerivePredefinedPalettes, FillsPalettesZeroToSixFromTheColourTableAlone) {
  PaletteRig rig;
  Editor& editor = rig.editor();
  SetDacEntry(rig.machine().GetDac(), 40, 10, 20, 40);
  editor.CurrentPalette = 8;
  // Marks entry 1 in palettes 0 to 9, so that the last loop can tell that 7 to 9 were left alone.
  for (int p = 0; p <= 9; ++p) Set(editor.Bank, p, 1, {9, 9, 9});
  const DacTable dac = rig.machine().GetDac().Table();
  DerivePredefinedPalettes(editor);
  EXPECT_EQ(editor.CurrentPalette, 0);
  EXPECT_EQ(rig.machine().GetDac().Table(), dac);
  EXPECT_EQ(BankPalette(editor.Bank, 0), dac);
  EXPECT_EQ(BankPalette(editor.Bank, 6), dac);
  // Entry 40 is (10, 20, 40) with the sum 70: palette 1 gets 70 / 3 = 23 in each component, and
  // palette 4 splits 70 into 63 and 7.
  EXPECT_EQ(Get(editor.Bank, 1, 40), (Rgb{23, 23, 23}));
  EXPECT_EQ(Get(editor.Bank, 2, 40), (Rgb{53, 43, 23}));
  EXPECT_EQ(Get(editor.Bank, 3, 40), (Rgb{5, 10, 20}));
  EXPECT_EQ(Get(editor.Bank, 4, 40), (Rgb{63, 7, 0}));
  EXPECT_EQ(Get(editor.Bank, 5, 40), (Rgb{40, 0, 0}));
  for (int p = 7; p <= 9; ++p) EXPECT_EQ(Get(editor.Bank, p, 1), (Rgb{9, 9, 9})) << p;
}

}  // namespace
}  // namespace mode13
