#include <gtest/gtest.h>

#include "hosts/script/script_host.h"
#include "platform/machine.h"

namespace mode13 {
namespace {

// What the program reads on successive polls of the left button after the
// host reported a press (and perhaps its release) in one batch of events.
TEST(MouseButtons, AClickReadsAsPressedOnceAHeldButtonWhileHeld) {
  ScriptHost host({});
  Machine machine(host, DosFiles("/nonexistent"));
  MouseState& mouse = machine.Mouse();

  mouse.left = true;  // pressed and still held
  mouse.unread_presses = kLeftButtonBit;
  EXPECT_TRUE(machine.LeftButton());
  EXPECT_TRUE(machine.LeftButton());
  mouse.left = false;  // released after the program saw it
  EXPECT_FALSE(machine.LeftButton());

  mouse.unread_presses = kLeftButtonBit | kMiddleButtonBit;  // clicked, already up
  EXPECT_FALSE(machine.RightButton());
  EXPECT_TRUE(machine.LeftButton());
  EXPECT_FALSE(machine.LeftButton());
  EXPECT_TRUE(machine.MiddleButton());
  EXPECT_FALSE(machine.MiddleButton());
}

}  // namespace
}  // namespace mode13
