#pragma once
// Pieces shared by the two rectangle placement loops: the outline colours, the
// 0.3 s blink cycle and one reading of the mouse buttons.
#include "editor/editor.h"
#include "palette/palette_builders.h"
#include "platform/clock_deadline.h"

namespace mode13 {

// The entries of the palette on show closest to white and to black.
struct OutlineColours {
  int light = 0;
  int dark = 0;
  int Toggled(int colour) const { return colour == light ? dark : light; }
};

inline OutlineColours ComputeOutlineColours(const Editor& editor) {
  return {NearestColor(editor.Bank, editor.CurrentPalette, 63, 63, 63),
          NearestColor(editor.Bank, editor.CurrentPalette, 0, 0, 0)};
}

// One blink cycle of the outline: 0.3 s from now.
class BlinkCycle {
 public:
  explicit BlinkCycle(Machine& machine) : machine_(machine), deadline_(machine.Clock(), 0.3f) {}

  bool Running() { return !machine_.ClockReached(deadline_); }

 private:
  Machine& machine_;
  ClockDeadline deadline_;
};

// The three button flags, read together once per polling pass.
struct ButtonFlags {
  bool left = false;
  bool right = false;
  bool middle = false;
  bool Any() const { return left || right || middle; }
};

inline ButtonFlags ReadButtons(Machine& machine) {
  return {machine.LeftButton(), machine.RightButton(), machine.MiddleButton()};
}

}  // namespace mode13
