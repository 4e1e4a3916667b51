#include "hosts/sdl/display_snapshot.h"

#include <gtest/gtest.h>

#include "test_rig.h"

namespace mode13 {
namespace {

TEST(DisplaySnapshot, ReportsEveryChangeTheMonitorWouldShow) {
  TestRig rig;
  Machine& m = rig.machine();
  DisplaySnapshot shown;
  m.SetMode(kGraphicsMode);
  EXPECT_TRUE(shown.Update(m, true)) << "the first frame";
  EXPECT_FALSE(shown.Update(m, true)) << "nothing changed";

  m.Screen()[FrameOffset(319, 199)] = 5;
  EXPECT_TRUE(shown.Update(m, true)) << "a pixel";
  EXPECT_FALSE(shown.Update(m, true));
  SetDacEntry(m.GetDac(), 200, 1, 2, 3);
  EXPECT_TRUE(shown.Update(m, true)) << "a colour";
  EXPECT_FALSE(shown.Update(m, false)) << "the cursor does not blink in graphics mode";

  m.SetMode(kTextMode);
  EXPECT_TRUE(shown.Update(m, true)) << "the mode";
  m.Print("x");
  EXPECT_TRUE(shown.Update(m, true)) << "a character";
  EXPECT_FALSE(shown.Update(m, false)) << "a hidden cursor does not blink";
  m.Console().SetCursorVisible(true);
  EXPECT_TRUE(shown.Update(m, true)) << "the cursor shown";
  EXPECT_TRUE(shown.Update(m, false)) << "the cursor blinks off";
  EXPECT_FALSE(shown.Update(m, false));
  EXPECT_TRUE(shown.Update(m, true)) << "and on again";
  m.Print(" ");  // a blank over a blank: only the cursor moves
  EXPECT_TRUE(shown.Update(m, true)) << "the cursor moved";

  shown.Invalidate();
  EXPECT_TRUE(shown.Update(m, true)) << "after the window was uncovered";
}

TEST(DisplaySnapshot, CursorBlinksWithTheVgaPeriod) {
  // On for 8 frames at 70 Hz, off for 8.
  EXPECT_TRUE(CursorBlinkOn(0));
  EXPECT_TRUE(CursorBlinkOn(114'000));
  EXPECT_FALSE(CursorBlinkOn(115'000));
  EXPECT_FALSE(CursorBlinkOn(228'000));
  EXPECT_TRUE(CursorBlinkOn(229'000));
}

}  // namespace
}  // namespace mode13
