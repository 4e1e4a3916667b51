#include "hosts/input/mouse_buttons.h"

#include <gtest/gtest.h>

#include "hosts/script/script_host.h"
#include "platform/machine.h"

namespace mode13 {
namespace {

// A press and its release in one batch of events: the program's next read
// sees the click once; a click nobody read is gone after a moment, also when
// the clock wrapped in between.
TEST(MouseButtons, KeepAShortClickForOneReadForAMomentOnly) {
  ScriptHost host({});
  Machine machine(host, DosFiles("/nonexistent"));
  MouseButtons buttons;
  MouseState& mouse = machine.Mouse();

  buttons.Set(mouse, MouseButtons::kRight, true, 1000);
  buttons.Set(mouse, MouseButtons::kRight, false, 1000);
  buttons.ForgetStale(mouse, 1000 + MouseButtons::kClickMemoryMs);
  EXPECT_FALSE(machine.LeftButton());
  EXPECT_TRUE(machine.RightButton());
  EXPECT_FALSE(machine.RightButton());

  struct Case {
    const char* what;
    int64_t pressed_ms, looked_ms;
    bool kept;
  };
  for (const Case& c : {Case{"within the moment", 5000, 5000 + 250, true},
                        Case{"after it", 5000, 5000 + 251, false},
                        Case{"clock wrapped", 4'294'967'000, 200, false}}) {
    buttons.Set(mouse, MouseButtons::kMiddle, true, c.pressed_ms);
    buttons.Set(mouse, MouseButtons::kMiddle, false, c.pressed_ms);
    buttons.ForgetStale(mouse, c.looked_ms);
    EXPECT_EQ(machine.MiddleButton(), c.kept) << c.what;
  }
  // A button held stays down however long.
  buttons.Set(mouse, MouseButtons::kLeft, true, 0);
  buttons.ForgetStale(mouse, 60'000);
  EXPECT_TRUE(machine.LeftButton());
}

// The headless host's press and release in one step of the script reach a
// loop that watches the button, as a window's click does.
TEST(MouseButtons, AScriptedClickWithoutAWaitIsSeen) {
  const ParsedScript script = ParseScript("press left release left");
  ASSERT_FALSE(script.error);
  ScriptHost host(script.steps, {});
  Machine machine(host, DosFiles("/nonexistent"));
  machine.KeyAvailable();  // the poll that takes the steps
  EXPECT_FALSE(machine.Mouse().left);
  EXPECT_TRUE(machine.LeftButton());
  EXPECT_FALSE(machine.LeftButton());
}

}  // namespace
}  // namespace mode13
