#pragma once
// The mouse driver's three buttons from a host's press and release events, as
// levels. A click shorter than the program's polls (a tap, or a press and its
// release in one batch of events) is kept for the program's next read, for a
// moment only: a program that does not watch the mouse then must not find it
// long after.
#include <cstdint>
#include <iterator>

#include "platform/machine.h"

namespace mode13 {

class MouseButtons {
 public:
  // Buttons by number: 0 left, 1 right, 2 middle.
  static constexpr int kLeft = 0, kRight = 1, kMiddle = 2;
  // Far longer than the polls of a loop that watches the buttons, shorter
  // than a user takes to press a key after a click that nothing took.
  static constexpr int64_t kClickMemoryMs = 250;

  // Button `number` went down or up at `now_ms` (any steady clock in ms).
  void Set(MouseState& mouse, int number, bool down, int64_t now_ms) {
    if (number < 0 || number >= static_cast<int>(std::size(kButtons))) return;
    mouse.*kButtons[number].held = down;
    if (!down) return;
    mouse.unread_presses |= kButtons[number].bit;
    press_ms_[number] = now_ms;
  }

  // Drops the clicks nobody read in time; called before each batch of events.
  void ForgetStale(MouseState& mouse, int64_t now_ms) const {
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      // A clock that went back has wrapped (SDL's ticks do after 49 days).
      const int64_t age = now_ms - press_ms_[i];
      if (age > kClickMemoryMs || age < 0) {
        mouse.unread_presses &= static_cast<uint8_t>(~kButtons[i].bit);
      }
    }
  }

 private:
  struct Button {
    bool MouseState::*held;
    uint8_t bit;
  };
  static constexpr Button kButtons[] = {
      {&MouseState::left, kLeftButtonBit},
      {&MouseState::right, kRightButtonBit},
      {&MouseState::middle, kMiddleButtonBit},
  };

  int64_t press_ms_[3] = {};
};

}  // namespace mode13
