#include <gtest/gtest.h>

#include <string>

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
    }
  }
}

TEST(MoveRectangle, FollowsThePointerAndHoldsItBackAtTheEdges) {
  struct Case {
    int mouse_x, mouse_y, w, h;
    int expected_x, expected_y;
  };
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
    EXPECT_EQ(rig.machine().MouseX(), 2 * c.expected_x);
    EXPECT_EQ(rig.machine().MouseY(), c.expected_y);
  }
}

}  // namespace
}  // namespace mode13
