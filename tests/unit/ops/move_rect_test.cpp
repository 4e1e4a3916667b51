/*
 * Tests MoveRectangle, the loop in which a rectangle of fixed size is placed by keys or mouse,
 * through scripted input. It takes the start position by reference, leaves the final one there and
 * returns whether the place was accepted. The outline and the preview of the clip are on the
 * screen only for a time, so the tests compare the screen with a copy from before, or watch one
 * pixel and list its changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/placement_fixture.h"
#include "ops/rect_select.h"
#include "test_rig.h"

namespace mode13 {
namespace {

struct Outcome {
  bool accepted;
  int x, y;
};

Outcome Move(TestRig& rig, int x, int y, int w, int h, bool preview) {
  ShowTestPicture(rig.editor());
  Outcome out{false, x, y};
  out.accepted = MoveRectangle(rig.editor(), out.x, out.y, w, h, preview);
  return out;
}

ScriptHostOptions WithMouse(bool mouse) {
  ScriptHostOptions options;
  options.mouse = mouse;
  return options;
}

TEST(MoveRectangle, AcceptsOrCancelsAndLeavesTheScreenAsOnEntry) {
  struct Case {
    const char* script;
    bool accepted;
  };
  const Case cases[] = {
      {"wait 700 Enter", true},
      {"wait 700 Esc", false},
      {"wait 700 press left", true},
      {"wait 700 press right", false},
  };
  for (const Case& c : cases) {
    TestRig rig(c.script);
    ShowTestPicture(rig.editor());
    // Move draws the test picture again, which gives the same pixels, so this copy is the screen
    // on entry.
    const auto before = CopyOf(rig.editor().ScreenBuffer);
    const Outcome out = Move(rig, 0, 0, 160, 100, false);
    EXPECT_EQ(out.accepted, c.accepted) << c.script;
    EXPECT_EQ(out.x, 0) << c.script;
    EXPECT_EQ(out.y, 0) << c.script;
    EXPECT_TRUE(rig.editor().ScreenBuffer == *before) << c.script;
    EXPECT_TRUE(rig.editor().ScratchBuffer == *before) << c.script;
  }
}

TEST(MoveRectangle, ArrowKeysStopAtTheScreenEdges) {
  struct Case {
    const char* key;
    int x, y, w, h;
    int expected_x, expected_y;
  };
  // The top left corner can go as far as 320 - w and 200 - h: that is 160 and 100 for a rectangle
  // of 160 x 100, and 0 for one that fills the screen, which can't move at all. Shift+Up and x are
  // keys that leave the rectangle where it is.
  const Case cases[] = {
      {"Up", 10, 10, 160, 100, 10, 9},        {"Down", 10, 10, 160, 100, 10, 11},
      {"Left", 10, 10, 160, 100, 9, 10},      {"Right", 10, 10, 160, 100, 11, 10},
      {"Up", 0, 0, 160, 100, 0, 0},           {"Left", 0, 0, 160, 100, 0, 0},
      {"Down", 160, 100, 160, 100, 160, 100}, {"Right", 160, 100, 160, 100, 160, 100},
      {"Left", 0, 0, 320, 200, 0, 0},         {"Right", 0, 0, 320, 200, 0, 0},
      {"Up", 0, 0, 320, 200, 0, 0},           {"Down", 0, 0, 320, 200, 0, 0},
      {"Shift+Up", 10, 10, 160, 100, 10, 10}, {"x", 10, 10, 160, 100, 10, 10},
  };
  for (bool mouse : {true, false}) {
    for (const Case& c : cases) {
      TestRig rig(std::string("wait 10 ") + c.key + " wait 20 Enter", WithMouse(mouse));
      const Outcome out = Move(rig, c.x, c.y, c.w, c.h, false);
      EXPECT_TRUE(out.accepted);
      EXPECT_EQ(out.x, c.expected_x) << c.key << " at " << c.x << "," << c.y << " mouse " << mouse;
      EXPECT_EQ(out.y, c.expected_y) << c.key << " at " << c.x << "," << c.y << " mouse " << mouse;
      if (mouse) {
        // Mouse x runs at two units per screen pixel, mouse y at one. The pointer goes along with
        // a key step, to 18 for x = 9, so that it and the rectangle agree.
        EXPECT_EQ(rig.machine().MouseX(), 2 * c.expected_x) << c.key;
        EXPECT_EQ(rig.machine().MouseY(), c.expected_y) << c.key;
      }
    }
  }
}

TEST(MoveRectangle, FollowsThePointerAndHoldsItBackAtTheEdges) {
  struct Case {
    int mouse_x, mouse_y, w, h;
    int expected_x, expected_y;
  };
  // With the pointer at (319, 10) and a 20 x 20 rectangle, x stops at 320 - 20 = 300 and y stays
  // 10.
  const Case cases[] = {
      {40, 30, 160, 100, 40, 30}, {319, 199, 160, 100, 160, 100}, {319, 10, 20, 20, 300, 10},
      {10, 199, 20, 20, 10, 180}, {200, 150, 320, 200, 0, 0},
  };
  for (const Case& c : cases) {
    TestRig rig("mouse " + std::to_string(c.mouse_x) + " " + std::to_string(c.mouse_y) +
                " wait 50 Enter");
    const Outcome out = Move(rig, 0, 0, c.w, c.h, false);
    EXPECT_EQ(out.x, c.expected_x) << c.mouse_x << "," << c.mouse_y;
    EXPECT_EQ(out.y, c.expected_y) << c.mouse_x << "," << c.mouse_y;
    // The pointer itself is held back too, at 2 * 300 = 600 in the third case, and not left beyond
    // the limit.
    EXPECT_EQ(rig.machine().MouseX(), 2 * c.expected_x);
    EXPECT_EQ(rig.machine().MouseY(), c.expected_y);
  }
}

TEST(MoveRectangle, TheOutlineBlinksWithOrWithoutAMouse) {
  for (bool mouse : {true, false}) {
    PlacementRig rig("wait 2000 Enter", mouse);
    // With the rectangle at (0, 0) and 100 rows high, (50, 99) is on its bottom edge, so the
    // outline passes through it.
    rig.Watch(50, 99);
    int x = 0, y = 0;
    EXPECT_TRUE(MoveRectangle(rig.editor(), x, y, 160, 100, false));
    std::vector<PixelChange> blinks;
    EXPECT_TRUE(BlinksLightDark(rig.host().changes, blinks)) << "mouse " << mouse;
    EXPECT_GE(blinks.size(), 6u) << "mouse " << mouse;
    EXPECT_EQ(rig.editor().ScreenBuffer[FrameOffset(50, 99)], PatternPixel(50, 99));
  }
}

// The clip (all 255 here) shows at the rectangle while the preview lasts; the
// key that ends a preview is used up, and without a preview the same keys
// reach the loop. A middle button still held after such a key starts the
// preview again.
TEST(MoveRectangle, PreviewShowsTheClipUntilAKeyOrTheMiddleButtonIsReleased) {
  const struct {
    const char* script;
    bool allowed;
    int showings;
    int expected_x;
  } cases[] = {
      {"wait 100 P wait 300 Right wait 100 Enter", true, 1, 30},
      {"wait 100 p wait 300 Right wait 100 Enter", true, 1, 30},
      {"wait 100 P wait 300 Right wait 100 Enter", false, 0, 31},
      {"wait 100 press middle wait 300 release middle wait 300 Enter", true, 1, 30},
      {"wait 100 press middle wait 300 release middle wait 300 Enter", false, 0, 30},
      {"wait 100 press middle wait 300 Right wait 300 release middle wait 100 Enter", true, 2, 30},
  };
  for (const auto& c : cases) {
    PlacementRig rig(c.script);
    rig.editor().ClipboardBuffer.fill(255);
    // (35, 35) lies inside the rectangle, which covers columns 30 to 49 and rows 30 to 39, and
    // away from its outline, so only the preview changes it.
    rig.Watch(35, 35);
    const auto before = CopyOf(rig.editor().ScreenBuffer);
    int x = 30, y = 30;
    EXPECT_TRUE(MoveRectangle(rig.editor(), x, y, 20, 10, c.allowed));
    // 30 means that the preview used up Right or that it was not pressed, 31 that it moved the
    // rectangle.
    EXPECT_EQ(x, c.expected_x) << c.script << " allowed " << c.allowed;
    EXPECT_EQ(y, 30) << c.script;
    std::vector<int> expected{PatternPixel(35, 35)};
    // Each showing adds the clip's 255 and then the picture again, so two showings give five
    // values in all.
    for (int i = 0; i < c.showings; ++i)
      expected.insert(expected.end(), {255, PatternPixel(35, 35)});
    EXPECT_EQ(rig.WatchedValues(), expected) << c.script << " allowed " << c.allowed;
    EXPECT_TRUE(rig.editor().ScreenBuffer == *before) << c.script;
    EXPECT_TRUE(rig.editor().ScratchBuffer == *before) << c.script;
  }
}

TEST(MoveRectangle, APreviewLastsAsLongAsTheButtonIsHeld) {
  PlacementRig rig("wait 100 press middle wait 500 release middle wait 100 Enter");
  rig.editor().ClipboardBuffer.fill(255);
  rig.Watch(35, 35);
  int x = 30, y = 30;
  MoveRectangle(rig.editor(), x, y, 20, 10, true);
  const std::vector<PixelChange>& changes = rig.host().changes;
  // These are the first value, the clip's appearance and the picture's return. The time between
  // the last two is how long the button was held, 500 ms in the script.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(static_cast<double>(changes[2].micros - changes[1].micros), 500000, 10000);
}

}  // namespace
}  // namespace mode13
