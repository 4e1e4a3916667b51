/*
 * Runs ShowPaletteMap on scripted keys and checks the entry it leaves in its argument and the
 * pixels it draws. The entries form a grid of 16 rows of 16, so Up and Down move by 16, Left and
 * Right by 1. The scratch palette is filled from the colour table before each call. Drawing is
 * checked on the snapshots the host takes as keys arrive.
 */
#include "palette/palette_map.h"

#include <gtest/gtest.h>

#include "editor/palette_ports.h"
#include "palette_rig.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

// A move that would leave 0 to 255 is ignored: Down takes 239 to 255 but leaves 240 alone. Left
// and Right do cross row ends, 15 to 16. Enter and Esc both keep the choice.
TEST(ShowPaletteMap, KeysMoveTheChoiceAndStopAtTheEdges) {
  const struct {
    int start;
    const char* keys;
    int chosen;
  } cases[] = {
      {5, "Up Enter", 5},
      {15, "Up Enter", 15},
      {16, "Up Enter", 0},
      {240, "Down Enter", 240},
      {255, "Down Esc", 255},
      {239, "Down Enter", 255},
      {0, "Left Enter", 0},
      {255, "Right Enter", 255},
      {15, "Right Enter", 16},
      {16, "Left Esc", 15},
      {100, "Home Enter", 0},
      {100, "End Esc", 255},
      {3, "Right Right Down Esc", 21},
      {7, "x PgUp F1 Enter", 7},
  };
  for (const auto& c : cases) {
    PaletteRig rig(c.keys);
    rig.LoadPicture();
    ReadDacToPalette(rig.editor(), kScratchPalette);
    int entry = c.start;
    ShowPaletteMap(rig.editor(), entry);
    EXPECT_EQ(entry, c.chosen) << c.start << ": " << c.keys;
    EXPECT_TRUE(rig.host().ScriptDone()) << c.start << ": " << c.keys;
  }
}

// The map of the default colours, whose lightest entry is 15, with entry 18
// (row 1, column 2) chosen, then entry 19.
TEST(ShowPaletteMap, DrawsCellsStripAndSelection) {
  PaletteRig rig("Right Esc");
  rig.LoadPicture();
  ReadDacToPalette(rig.editor(), kScratchPalette);
  int entry = 18;
  ShowPaletteMap(rig.editor(), entry);
  ASSERT_EQ(rig.host().at_keys.size(), 2u);
  const Frame& first = *rig.host().at_keys[0].screen;
  const Frame& second = *rig.host().at_keys[1].screen;
  const struct {
    int x, y;
    int first, second;
  } pixels[] = {
      {70, 31, 18, 18}, {82, 39, 18, 18}, {83, 39, 15, 0},      {85, 31, 19, 19},
      {69, 30, 15, 0},  {83, 40, 15, 0},  {84, 30, 0, 15},      {98, 40, 0, 15},
      {97, 35, 19, 19}, {98, 35, 0, 15},  {265, 185, 255, 255}, {277, 193, 255, 255},
      {278, 193, 0, 0}, {264, 185, 0, 0}, {40, 20, 0, 0},       {55, 24, 1, 1},
      {33, 2, 0, 0},    {34, 2, 1, 1},    {288, 15, 255, 255},  {288, 16, 0, 0},
      {160, 1, 0, 0},   {51, 17, 15, 0},  {52, 17, 0, 15},      {51, 16, 0, 0},
      {0, 0, 0, 0},     {319, 199, 0, 0}, {40, 31, 16, 16},     {52, 39, 16, 16},
  };
  // Entry e has a 13 by 9 cell at x = 40 + 15 * (e % 16), y = 20 + 11 * (e / 16), so 18 starts at
  // (70, 31). In the strip it is column 33 + e, marked in row 17: x = 51, then 52.
  for (const auto& p : pixels) {
    EXPECT_EQ(GetPixel(p.x, p.y, first), p.first) << p.x << "," << p.y;
    EXPECT_EQ(GetPixel(p.x, p.y, second), p.second) << p.x << "," << p.y;
  }
  // Leaving erases the selection: only cells and strip remain.
  for (int x = 0; x < kScreenWidth; ++x) EXPECT_EQ(GetPixel(x, 17, rig.editor().ScreenBuffer), 0);
}

}  // namespace
}  // namespace mode13
