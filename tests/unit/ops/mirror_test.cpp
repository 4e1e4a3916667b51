/*
 * Checks both flips pixel by pixel and then the mirror commands, which turn the screen over in
 * place and sound a confirmation. Flipping over the x axis reverses the order of the rows, over
 * the y axis that of the columns.
 */
#include "ops/mirror.h"

#include <gtest/gtest.h>

#include "ops/placement_fixture.h"
#include "platform/draw.h"
#include "test_rig.h"

namespace mode13 {
namespace {

// The test picture has no mirror symmetry, so any wrong mapping shows.
TEST(Flip, MapsEachPixelToItsMirrorPosition) {
  TestRig rig;
  ShowTestPicture(rig.editor());
  const Frame& picture = rig.editor().ScreenBuffer;
  Frame over_x{}, over_y{};
  FlipOverXAxis(picture, over_x);
  FlipOverYAxis(picture, over_y);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(GetPixel(x, y, over_x), GetPixel(x, 199 - y, picture)) << x << ", " << y;
      ASSERT_EQ(GetPixel(x, y, over_y), GetPixel(319 - x, y, picture)) << x << ", " << y;
    }
  }
}

using Command = void (*)(Editor&);

TEST(Mirror, TheSameMirrorTwiceRestoresEveryPixel) {
  // A fresh rig for each command keeps the tone counts and undo markers apart.
  for (Command mirror : {MirrorX, MirrorY}) {
    TestRig rig;
    ShowTestPicture(rig.editor());
    rig.editor().UndoBuffer.fill(7);
    const auto before = CopyOf(rig.editor().ScreenBuffer);
    mirror(rig.editor());
    // Guards against a command that does nothing, which would also pass the comparison after the
    // second call.
    EXPECT_FALSE(rig.editor().ScreenBuffer == *before);
    EXPECT_TRUE(rig.editor().ScratchBuffer == rig.editor().ScreenBuffer);
    mirror(rig.editor());
    EXPECT_TRUE(rig.editor().ScreenBuffer == *before);
    // A mirror sounds the confirmation each time and keeps the undo image.
    EXPECT_EQ(rig.host().Tones().size(), 4u);
    EXPECT_EQ(rig.editor().UndoBuffer[123], 7);
  }
}

TEST(Mirror, XThenYTurnsThePictureHalfRound) {
  TestRig rig;
  ShowTestPicture(rig.editor());
  const auto before = CopyOf(rig.editor().ScreenBuffer);
  MirrorX(rig.editor());
  EXPECT_FALSE(rig.editor().ScreenBuffer == *before);
  MirrorY(rig.editor());
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Both axes are reversed, so (0, 0) shows the old (319, 199).
      ASSERT_EQ(GetPixel(x, y, rig.editor().ScreenBuffer), GetPixel(319 - x, 199 - y, *before));
    }
  }
}

}  // namespace
}  // namespace mode13
