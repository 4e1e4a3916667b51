#include "ops/rect_select.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "ops/placement_fixture.h"
#include "test_rig.h"

namespace mode13 {
namespace {

using Corners = std::array<int, 4>;

struct Outcome {
  bool accepted;
  Corners corners;
};

// Scripts wait a little before each key that follows a handled event: the loop
// discards every key waiting after an event, and the script host hands over a
// key at any empty poll, the discarding one included.
Outcome Select(TestRig& rig, Corners start) {
  ShowTestPicture(rig.editor());
  Outcome out{false, start};
  out.accepted =
      SelectRectangle(rig.editor(), out.corners[0], out.corners[1], out.corners[2], out.corners[3]);
  return out;
}

ScriptHostOptions WithMouse(bool mouse) {
  ScriptHostOptions options;
  options.mouse = mouse;
  return options;
}

TEST(SelectRectangle, EnterOrEscapeAtOnceLeavesScreenAndScratchAsOnEntry) {
  for (bool mouse : {true, false}) {
    for (const char* key : {"Enter", "Esc"}) {
      TestRig rig(std::string("wait 700 ") + key, WithMouse(mouse));
      ShowTestPicture(rig.editor());
      const auto before = CopyOf(rig.editor().ScreenBuffer);
      const Outcome out = Select(rig, {0, 0, 319, 199});
      EXPECT_EQ(out.accepted, std::string(key) == "Enter") << key << " mouse " << mouse;
      EXPECT_EQ(out.corners, (Corners{0, 0, 319, 199})) << key;
      EXPECT_TRUE(rig.editor().ScreenBuffer == *before) << key << " mouse " << mouse;
      EXPECT_TRUE(rig.editor().ScratchBuffer == *before) << key << " mouse " << mouse;
    }
  }
}

TEST(SelectRectangle, EveryKeyMovesOneCornerByOnePixelWithinItsLimits) {
  struct Case {
    const char* keys;
    Corners start;
    Corners expected;
  };
  const Case cases[] = {
      {"Up", {10, 10, 20, 20}, {10, 9, 20, 20}},
      {"Down", {10, 10, 20, 20}, {10, 11, 20, 20}},
      {"Left", {10, 10, 20, 20}, {9, 10, 20, 20}},
      {"Right", {10, 10, 20, 20}, {11, 10, 20, 20}},
      {"8", {10, 10, 20, 20}, {10, 10, 20, 19}},
      {"2", {10, 10, 20, 20}, {10, 10, 20, 21}},
      {"4", {10, 10, 20, 20}, {10, 10, 19, 20}},
      {"6", {10, 10, 20, 20}, {10, 10, 21, 20}},
      {"Shift+Up", {10, 10, 20, 20}, {10, 10, 20, 19}},
      // At the screen edges and where the corners meet nothing moves.
      {"Up", {0, 0, 319, 199}, {0, 0, 319, 199}},
      {"Left", {0, 0, 319, 199}, {0, 0, 319, 199}},
      {"2", {0, 0, 319, 199}, {0, 0, 319, 199}},
      {"6", {0, 0, 319, 199}, {0, 0, 319, 199}},
      {"Down", {5, 5, 6, 6}, {5, 5, 6, 6}},
      {"Right", {5, 5, 6, 6}, {5, 5, 6, 6}},
      {"8", {5, 5, 6, 6}, {5, 5, 6, 6}},
      {"4", {5, 5, 6, 6}, {5, 5, 6, 6}},
      // Other keys, upper case digits' neighbours and the letters do nothing.
      {"x", {10, 10, 20, 20}, {10, 10, 20, 20}},
      {"5", {10, 10, 20, 20}, {10, 10, 20, 20}},
      {"PgUp", {10, 10, 20, 20}, {10, 10, 20, 20}},
      // Steps add up, one pixel per key.
      {"Down wait 20 Down wait 20 6", {10, 10, 20, 20}, {10, 12, 21, 20}},
  };
  for (bool mouse : {true, false}) {
    for (const Case& c : cases) {
      TestRig rig(std::string("wait 10 ") + c.keys + " wait 20 Enter", WithMouse(mouse));
      const Outcome out = Select(rig, c.start);
      EXPECT_TRUE(out.accepted) << c.keys;
      EXPECT_EQ(out.corners, c.expected) << c.keys << " mouse " << mouse;
    }
  }
}

TEST(SelectRectangle, ClicksPlaceACornerAndPushTheOtherAway) {
  struct Case {
    const char* script;
    Corners start;
    Corners expected;
  };
  const Case cases[] = {
      {"mouse 319 199 press left", {0, 0, 319, 199}, {318, 198, 319, 199}},
      {"mouse 0 0 press right", {0, 0, 319, 199}, {0, 0, 1, 1}},
      {"mouse 30 40 press left", {10, 10, 100, 100}, {30, 40, 100, 100}},
      {"mouse 30 40 press right", {10, 10, 100, 100}, {10, 10, 30, 40}},
      // A left click right of x2 moves x2 one column past the click.
      {"mouse 150 50 press left", {10, 10, 100, 100}, {150, 50, 151, 100}},
      {"mouse 50 150 press left", {10, 10, 100, 100}, {50, 150, 100, 151}},
      {"mouse 5 5 press right", {10, 10, 100, 100}, {4, 4, 5, 5}},
      // A held button drags its corner along with the pointer.
      {"mouse 50 50 press left wait 100 mouse 60 70", {10, 10, 100, 100}, {60, 70, 100, 100}},
      {"mouse 50 50 press right wait 100 mouse 5 120", {10, 10, 100, 100}, {4, 10, 5, 120}},
  };
  for (const Case& c : cases) {
    TestRig rig(std::string(c.script) + " wait 100 release left release right wait 20 Enter");
    ShowTestPicture(rig.editor());
    const auto before = CopyOf(rig.editor().ScreenBuffer);
    const Outcome out = Select(rig, c.start);
    EXPECT_TRUE(out.accepted) << c.script;
    EXPECT_EQ(out.corners, c.expected) << c.script;
    EXPECT_TRUE(rig.editor().ScreenBuffer == *before) << c.script;
  }
}

TEST(SelectRectangle, MiddleButtonAccepts) {
  TestRig rig("mouse 30 40 wait 50 press middle");
  EXPECT_TRUE(Select(rig, {10, 10, 100, 100}).accepted);
}

TEST(SelectRectangle, ButtonIsAppliedBeforeAKeyReadWithIt) {
  // The key arrives at the poll after the one that pressed the button, once the
  // loop has seen the button down.
  TestRig rig("mouse 100 50 press left wait 1 Up release left wait 20 Enter");
  const Outcome out = Select(rig, {0, 0, 319, 199});
  EXPECT_EQ(out.corners, (Corners{100, 49, 319, 199}));
}

// The watched pixel blinks between light and dark every 0.3 s (a cycle that
// midnight cuts short aside) and shows the picture again when the loop has
// returned.
void ExpectBlinking(PlacementRig& rig, int x, int y, bool across_midnight = false) {
  std::vector<PixelChange> blinks;
  EXPECT_TRUE(BlinksLightDark(rig.host().changes, blinks));
  ASSERT_GE(blinks.size(), 6u);
  for (size_t i = 1; i < blinks.size(); ++i) {
    const int64_t period = blinks[i].micros - blinks[i - 1].micros;
    if (!across_midnight) {
      EXPECT_GT(period, 250000) << "change " << i;
    }
    EXPECT_LT(period, 400000) << "change " << i;
  }
  EXPECT_EQ(rig.editor().ScreenBuffer[FrameOffset(x, y)], PatternPixel(x, y));
}

TEST(SelectRectangle, WithoutAMouseTheOutlineBlinks) {
  PlacementRig rig("wait 2000 Enter", false);
  rig.Watch(50, 10);
  int x1 = 10, y1 = 10, x2 = 100, y2 = 100;
  EXPECT_TRUE(SelectRectangle(rig.editor(), x1, y1, x2, y2));
  ExpectBlinking(rig, 50, 10);
}

TEST(SelectRectangle, WithAMouseTheOutlineStaysLightAndTheCursorBlinks) {
  PlacementRig outline("wait 2000 Enter");
  outline.Watch(50, 10);
  int x1 = 10, y1 = 10, x2 = 100, y2 = 100;
  SelectRectangle(outline.editor(), x1, y1, x2, y2);
  EXPECT_EQ(outline.WatchedValues(), (std::vector<int>{kTestLight, PatternPixel(50, 10)}));

  PlacementRig cursor("wait 2000 Enter");
  cursor.Watch(160, 101);  // the pointer starts at the centre, pixel (160, 100)
  SelectRectangle(cursor.editor(), x1, y1, x2, y2);
  ExpectBlinking(cursor, 160, 101);
}

TEST(SelectRectangle, KeepsBlinkingAcrossMidnight) {
  constexpr int64_t kHalfSecondBeforeMidnight = kMicrosPerDay - 500000;
  PlacementRig rig("wait 2500 Enter", false, kHalfSecondBeforeMidnight);
  rig.Watch(50, 10);
  int x1 = 10, y1 = 10, x2 = 100, y2 = 100;
  EXPECT_TRUE(SelectRectangle(rig.editor(), x1, y1, x2, y2));
  ExpectBlinking(rig, 50, 10, true);
  EXPECT_GT(rig.host().changes.back().micros, kMicrosPerDay + 2000000);
}

// The screen while the loop waits: the outline light, the cursor where the
// pointer is, the picture everywhere else. A cursor that leaves the outline
// must not leave a gap in it.
TEST(SelectRectangle, TheOutlineStaysWholeWhenTheCursorMovesOffIt) {
  const Corners r{10, 10, 100, 100};
  const struct {
    int x, y;
  } starts[] = {{50, 10}, {50, 12}, {12, 50}, {101, 101}, {100, 50}, {9, 9}};
  for (const auto& from : starts) {
    PlacementRig rig("mouse " + std::to_string(from.x) + " " + std::to_string(from.y) +
                     " wait 200 mouse 200 150 wait 200 Enter");
    int x1 = r[0], y1 = r[1], x2 = r[2], y2 = r[3];
    EXPECT_TRUE(SelectRectangle(rig.editor(), x1, y1, x2, y2));
    ASSERT_EQ(rig.host().at_keys.size(), 1u);
    const Frame& shown = *rig.host().at_keys[0];
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool on_outline = ((x == r[0] || x == r[2]) && y >= r[1] && y <= r[3]) ||
                                ((y == r[1] || y == r[3]) && x >= r[0] && x <= r[2]);
        const bool on_cursor =
            (y == 150 && std::abs(x - 200) <= 2) || (x == 200 && std::abs(y - 150) <= 2);
        const int value = shown[FrameOffset(x, y)];
        if (on_outline) {
          ASSERT_EQ(value, kTestLight)
              << "outline at " << x << "," << y << " from " << from.x << "," << from.y;
        } else if (on_cursor) {
          ASSERT_TRUE(value == kTestLight || value == kTestDark) << "cursor at " << x << "," << y;
        } else {
          ASSERT_EQ(value, PatternPixel(x, y))
              << "picture at " << x << "," << y << " from " << from.x << "," << from.y;
        }
      }
    }
  }
}

TEST(DrawCrossCursor, ArmsOfTwoPixelsAreCutAtTheScreenEdges) {
  const struct {
    int x, y;
    int left, right, top, bottom;
  } cases[] = {{100, 50, 98, 102, 48, 52},
               {0, 0, 0, 2, 0, 2},
               {319, 199, 317, 319, 197, 199},
               {1, 198, 0, 3, 196, 199}};
  for (const auto& c : cases) {
    TestRig rig;
    DrawCrossCursor(rig.editor(), c.x, c.y, ColourPen(9));
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool arm =
            (y == c.y && x >= c.left && x <= c.right) || (x == c.x && y >= c.top && y <= c.bottom);
        ASSERT_EQ(rig.editor().ScreenBuffer[FrameOffset(x, y)], arm ? 9 : 0) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace mode13
