/*
 * Checks the colour table through its ports, through the entry helpers and through whole-palette
 * transfers with the bank. Components are six bits wide, so values come back modulo 64.
 */
#include "platform/dac.h"

#include <gtest/gtest.h>

#include "editor/palette_ports.h"
#include "test_rig.h"

namespace mode13 {
namespace {

TEST(Dac, DataPortAdvancesTheIndexAfterEveryThirdByteAndMasksToSixBits) {
  Dac dac;
  dac.PortOut(kDacWriteIndexPort, 254);
  // Nine bytes fill entries 254, 255 and 0. Masking keeps the low six bits: 0x41 becomes 0x01 and
  // 0xFF becomes 0x3F.
  for (uint8_t v : {0x41, 0x42, 0xFF, 7, 8, 9, 1, 2, 3}) dac.PortOut(kDacDataPort, v);
  EXPECT_EQ(dac.Table()[254], (std::array<uint8_t, 3>{0x01, 0x02, 0x3F}));
  EXPECT_EQ(dac.Table()[255], (std::array<uint8_t, 3>{7, 8, 9}));
  EXPECT_EQ(dac.Table()[0], (std::array<uint8_t, 3>{1, 2, 3}));  // the index wraps
  dac.PortOut(kDacReadIndexPort, 255);
  EXPECT_EQ(dac.PortIn(kDacDataPort), 7);
  EXPECT_EQ(dac.PortIn(kDacDataPort), 8);
  EXPECT_EQ(dac.PortIn(kDacDataPort), 9);
  // The fourth read has moved on from entry 255 to red of entry 0, so reading wraps as writing
  // does.
  EXPECT_EQ(dac.PortIn(kDacDataPort), 1);
}

TEST(Dac, EntryAccessAndTheDefaultColours) {
  Dac dac;
  EXPECT_EQ(dac.Table()[15], (std::array<uint8_t, 3>{63, 63, 63}));
  EXPECT_EQ(dac.Table()[32], (std::array<uint8_t, 3>{0, 0, 63}));
  EXPECT_EQ(dac.Table()[40], (std::array<uint8_t, 3>{63, 0, 0}));
  SetDacEntry(dac, 9, 10, 20, 30);
  int r, g, b;
  GetDacEntry(dac, 9, r, g, b);
  EXPECT_EQ(std::tie(r, g, b), std::make_tuple(10, 20, 30));
}

TEST(PaletteTransfers, ApplyThenReadBackGivesTheSixBitValues) {
  TestRig rig;
  Editor& editor = rig.editor();
  for (int e = 0; e < 256; ++e)
    for (int c = 1; c <= 3; ++c) editor.Bank(7, c, e) = static_cast<uint8_t>(e + c * 50);
  ApplyPalette(editor, 7);
  ReadDacToPalette(editor, kScratchPalette);
  // The cast to a byte does not disturb the expected value, as 256 is a multiple of 64: 255 + 150
  // = 405 is stored as 149, and both give 21.
  for (int e = 0; e < 256; ++e)
    for (int c = 1; c <= 3; ++c) ASSERT_EQ(editor.Bank(kScratchPalette, c, e), (e + c * 50) & 63);
  uint8_t r, g, b;
  SetDacColor(rig.machine(), 3, 1, 2, 3);
  GetDacColor(rig.machine(), 3, r, g, b);
  EXPECT_EQ(std::tie(r, g, b), std::make_tuple(1, 2, 3));
}

}  // namespace
}  // namespace mode13
