#include "ops/rect_select.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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
  };
  for (const Case& c : cases) {
    TestRig rig(std::string(c.script) + " wait 20 release left release right wait 20 Enter");
    const Outcome out = Select(rig, c.start);
    EXPECT_TRUE(out.accepted) << c.script;
    EXPECT_EQ(out.corners, c.expected) << c.script;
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

}  // namespace
}  // namespace mode13
