/*
 * Checks block scrambling from the inside out: parsing a typed block size, counting blocks,
 * filling a rectangle, and finally the whole command driven by scripted input. The drawing tests
 * share one model of the result, in which each pixel takes the old colour of its block's top-left
 * pixel, so they need a copy of the screen made before the call. The command tests also mark the
 * undo image beforehand, which lets them tell whether the command replaced it.
 */
#include "ops/scramble.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ops/placement_fixture.h"
#include "ops/undo.h"
#include "platform/dac.h"
#include "platform/draw.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// Both corners belong to the rectangle, so its width is x2 - x1 + 1.
struct Rect {
  int x1, y1, x2, y2;
};

// Every pixel of the rectangle has the colour that the top-left pixel of its
// block (aligned to the rectangle's corner) had before; the rest is untouched.
void ExpectBlocks(const Frame& before, const Frame& after, Rect r, int bw, int bh) {
  // Counts mismatches so that a badly wrong screen reports its first five pixels rather than up to
  // 64000.
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
      // Integer division drops the offset within the block. With x1 = 7 and bw = 4, x = 13 gives 7
      // + 6 / 4 * 4 = 11. Pixels outside the rectangle map to themselves, which makes the
      // comparison below check that they are unchanged.
      const int ax = inside ? r.x1 + (x - r.x1) / bw * bw : x;
      const int ay = inside ? r.y1 + (y - r.y1) / bh * bh : y;
      if (GetPixel(x, y, after) != GetPixel(ax, ay, before) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") should come from (" << ax << ", " << ay
                      << ")";
      }
    }
  }
}

// The range 1..20 applies after rounding: 0.6 becomes 1 and 20.5 becomes 20, both accepted, while
// 0.5 becomes 0 and 21.5 becomes 22, both refused. Only a truly empty text gives the default 3;
// blanks alone are refused. D works as an exponent letter like E, and an exponent without digits
// is ignored.
TEST(ParseBlockSize, ReadsTheLeadingNumberRoundedHalfToEven) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"", 3},
      {"3", 3},
      {"  7", 7},
      {"20", 20},
      {"1", 1},
      {"2.5", 2},
      {"3.5", 4},
      {"0.6", 1},
      {"20.5", 20},
      {"1.5", 2},
      {"12abc", 12},
      {"4 5", 4},
      {"+4", 4},
      {"1e1", 10},
      {"1D1", 10},
      {"5E", 5},
      {".5e1", 5},
      {"5.", 5},
      {"0", std::nullopt},
      {"21", std::nullopt},
      {"abc", std::nullopt},
      {"0.5", std::nullopt},
      {"21.5", std::nullopt},
      {"-3", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"x5", std::nullopt},
      {"1e999", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"- 5", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ParseBlockSize(text), expected) << '"' << text << '"';
  }
}

// Text without a number yields 0 just as a typed 0 does, so the result alone cannot tell them
// apart. A value too small for a double, such as 1e-999, also ends as 0.
TEST(LeadingNumber, IsZeroWithoutANumberAndKeepsFractionsAndSigns) {
  EXPECT_EQ(LeadingNumber("abc"), 0);
  EXPECT_EQ(LeadingNumber(""), 0);
  EXPECT_EQ(LeadingNumber("  -2.25xyz"), -2.25);
  EXPECT_EQ(LeadingNumber("1e-1"), 0.1);
  EXPECT_EQ(LeadingNumber("1e-999"), 0);
}

TEST(ScrambleBlockCount, CountsBlocksCutAtTheEdges) {
  // A remainder counts as a block of its own: 320 / 3 gives 106 whole blocks and 2 columns, so 107
  // across, and 200 / 3 gives 67 down; 107 x 67 = 7169.
  EXPECT_EQ(ScrambleBlockCount(0, 0, 319, 199, 3, 3), 7169);
  EXPECT_EQ(ScrambleBlockCount(0, 0, 319, 199, 1, 1), 64000);
  EXPECT_EQ(ScrambleBlockCount(0, 0, 319, 199, 11, 20), 30 * 10);
  EXPECT_EQ(ScrambleBlockCount(5, 5, 6, 6, 3, 3), 1);
  EXPECT_EQ(ScrambleBlockCount(10, 20, 29, 39, 20, 20), 1);
}

TEST(ScrambleRect, FillsEachBlockWithItsTopLeftColour) {
  struct Case {
    Rect rect;
    int bw, bh;
  };
  // The sizes mix exact fits with cut blocks. From 7 to 250 there are 244 columns, exactly 61
  // blocks of 4, but the 89 rows from 13 to 101 leave 4 over after 17 blocks of 5. The 2 x 2
  // rectangle is smaller than its single block.
  const Case cases[] = {
      {{0, 0, 319, 199}, 3, 3},  {{0, 0, 319, 199}, 11, 7}, {{0, 0, 319, 199}, 20, 20},
      {{7, 13, 250, 101}, 4, 5}, {{5, 5, 6, 6}, 3, 3},      {{100, 50, 101, 199}, 1, 20},
      {{0, 0, 319, 199}, 1, 1},
  };
  for (const Case& c : cases) {
    TestRig rig;
    ShowTestPicture(rig.editor());
    const auto before = CopyOf(rig.editor().ScreenBuffer);
    ScrambleRect(rig.editor(), c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2, c.bw, c.bh);
    SCOPED_TRACE(testing::Message()
                 << "block " << c.bw << " x " << c.bh << " at " << c.rect.x1 << ", " << c.rect.y1);
    ExpectBlocks(*before, rig.editor().ScreenBuffer, c.rect, c.bw, c.bh);
    // The scratch buffer must end up equal to the screen over the full frame, not just within the
    // rectangle.
    EXPECT_TRUE(rig.editor().ScratchBuffer == rig.editor().ScreenBuffer);
  }
}

TEST(ScrambleRect, EdgeBlocksOfTheWholeScreen) {
  TestRig rig;
  ShowTestPicture(rig.editor());
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  // This reference follows the live screen through both calls, while the copy above keeps the
  // original colours.
  const Frame& screen = rig.editor().ScreenBuffer;
  ScrambleRect(rig.editor(), 0, 0, 319, 199, 3, 3);
  // The last block of a row spans columns 318-319, the last row of blocks rows 198-199.
  for (int x : {318, 319}) {
    for (int y : {198, 199}) EXPECT_EQ(GetPixel(x, y, screen), GetPixel(318, 198, *before));
  }
  // These neighbours lie on either side of a block border. The pattern gives their blocks
  // different colours, so equal values would mean that the edge block had been merged with the one
  // before it.
  EXPECT_NE(GetPixel(317, 199, screen), GetPixel(318, 199, screen));
  EXPECT_NE(GetPixel(319, 197, screen), GetPixel(319, 198, screen));

  // Drawing the picture again undoes the first scramble, so the same copy serves as the reference
  // for the second.
  ShowTestPicture(rig.editor());
  ScrambleRect(rig.editor(), 0, 0, 319, 199, 11, 3);
  // 320 = 29 x 11 + 1: column 319 is a block of its own.
  for (int y = 0; y < kScreenHeight; ++y) {
    EXPECT_EQ(GetPixel(319, y, screen), GetPixel(319, y / 3 * 3, *before)) << y;
  }
  EXPECT_NE(GetPixel(318, 0, screen), GetPixel(319, 0, screen));
}

// With blocks of one pixel each pixel is its own top-left corner, so the fill must reproduce the
// picture exactly.
TEST(ScrambleRect, OneByOneChangesNothing) {
  TestRig rig;
  ShowTestPicture(rig.editor());
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  ScrambleRect(rig.editor(), 0, 0, 319, 199, 1, 1);
  EXPECT_TRUE(rig.editor().ScreenBuffer == *before);
}

// A picture on show with its own colours in the DAC and a marked undo image.
void LoadTestPicture(TestRig& rig) {
  Editor& editor = rig.editor();
  ShowTestPicture(editor);
  editor.ImageLoaded = true;
  for (int entry = 0; entry < 256; ++entry) {
    SetDacEntry(rig.machine().GetDac(), entry, entry % 64, (entry * 3) % 64, 63 - entry % 64);
  }
  // No picture pixel pattern is a constant 7, so a 7 left in the undo image shows that the command
  // did not store the screen there.
  editor.UndoBuffer.fill(7);
}

// Width and height differ, 4 and 2, so swapping them would fail the block check. The command must
// store the old screen for undo before it scrambles, and the colours must survive the change to
// the text screen and back.
TEST(ScrambleCommand, EntireScreenWithTypedSizesThenUndo) {
  TestRig rig("e \"4\" Enter \"2\" Enter");
  LoadTestPicture(rig);
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  const auto dac_before = rig.machine().GetDac().Table();
  ScrambleCommand(rig.editor());
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  ExpectBlocks(*before, rig.editor().ScreenBuffer, {0, 0, 319, 199}, 4, 2);
  EXPECT_TRUE(rig.editor().UndoBuffer == *before);
  EXPECT_EQ(rig.machine().GetDac().Table(), dac_before);
  ASSERT_EQ(rig.host().Tones().size(), 2u);
  EXPECT_EQ(rig.host().Tones()[0].frequency, 1000);
  const std::string& text = rig.machine().Transcript();
  EXPECT_NE(text.find("*** SCRAMBLE IMAGE ***\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Scramble entire screen or rectangle (e/R)? E\n"), std::string::npos);
  EXPECT_NE(text.find("X block width (1-20, default 3): 4\n"), std::string::npos);
  EXPECT_NE(text.find("Y block height (1-20, default 3): 2\n"), std::string::npos);

  // Swapping brings the stored picture back to the screen, which shows that the undo image is
  // usable and not merely filled.
  UndoSwap(rig.editor());
  EXPECT_TRUE(rig.editor().ScreenBuffer == *before);
}

TEST(ScrambleCommand, ReturnChoosesTheRectangleAndEscapeIsIgnored) {
  // Esc and other keys at the mode question are read and ignored; Return
  // answers "R"; empty sizes give 3; the rectangle is accepted as it starts.
  TestRig rig("Esc q Enter Enter Enter wait 700 Enter");
  LoadTestPicture(rig);
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  ScrambleCommand(rig.editor());
  EXPECT_NE(
      rig.machine().Transcript().find(
          "(e/R)? R\nX block width (1-20, default 3): \nY block height (1-20, default 3): \n"),
      std::string::npos)
      << rig.machine().Transcript();
  ExpectBlocks(*before, rig.editor().ScreenBuffer, {0, 0, 319, 199}, 3, 3);
  EXPECT_TRUE(rig.editor().UndoBuffer == *before);
}

// The width is asked for four times: 0, 21 and abc are refused, then 2.5 rounds to 2. The height
// accepts 3.5 at once as 4, so both halves round to the even number.
TEST(ScrambleCommand, RejectedSizesAskAgain) {
  TestRig rig("E \"0\" Enter \"21\" Enter \"abc\" Enter \"2.5\" Enter \"3.5\" Enter");
  LoadTestPicture(rig);
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  ScrambleCommand(rig.editor());
  ExpectBlocks(*before, rig.editor().ScreenBuffer, {0, 0, 319, 199}, 2, 4);
  const std::string& text = rig.machine().Transcript();
  size_t width_prompts = 0;
  // Resuming one character past each match keeps the search from finding the same prompt again.
  for (size_t at = text.find("X block width"); at != std::string::npos;
       at = text.find("X block width", at + 1)) {
    ++width_prompts;
  }
  EXPECT_EQ(width_prompts, 4u) << text;
}

// The sizes are already answered when Esc cancels the rectangle. The undo mark must still be
// there, so the previous undo image is not lost to a scramble that never happened.
TEST(ScrambleCommand, CancelledRectangleChangesNothing) {
  TestRig rig("r Enter Enter wait 700 Esc");
  LoadTestPicture(rig);
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  ScrambleCommand(rig.editor());
  EXPECT_TRUE(rig.editor().ScreenBuffer == *before);
  EXPECT_EQ(rig.editor().UndoBuffer[0], 7);
  ASSERT_EQ(rig.host().Tones().size(), 1u);
  EXPECT_EQ(rig.host().Tones()[0].frequency, 40);
}

// The undo image is marked by hand because the usual loader would also set ImageLoaded. The
// command must stop before the mode question, make no sound and leave the mark alone.
TEST(ScrambleCommand, WithoutAPictureSaysSoAndReturnsToABlackScreen) {
  TestRig rig("Enter");
  rig.editor().UndoBuffer.fill(7);
  ScrambleCommand(rig.editor());
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  EXPECT_NE(rig.machine().Transcript().find("*** SCRAMBLE IMAGE ***\nNo image on screen\n"),
            std::string::npos)
      << rig.machine().Transcript();
  EXPECT_EQ(rig.machine().Transcript().find("(e/R)"), std::string::npos);
  EXPECT_TRUE(rig.host().Tones().empty());
  EXPECT_EQ(rig.editor().UndoBuffer[0], 7);
  for (uint8_t pixel : rig.editor().ScreenBuffer) ASSERT_EQ(pixel, 0);
}

}  // namespace
}  // namespace mode13
