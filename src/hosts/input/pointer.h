#pragma once
// The mouse driver's position from the pointer's place on the display.
#include "hosts/display/letterbox.h"
#include "platform/machine.h"

namespace mode13 {

// Within the same screen pixel the driver keeps the finer position the
// program set, so a pointer resting there does not undo a program's move.
inline void MovePointer(MouseState& mouse, const DriverPosition& p) {
  if (p.x / 2 == mouse.x / 2 && p.y == mouse.y) return;
  mouse.x = p.x;
  mouse.y = p.y;
}

// For a host that cannot move the real pointer (a web page): the driver's
// position follows the real pointer, and a move of the program's moves the
// driver alone until the next real move. A program's move made right after a
// real move came in may rest on a position read before it (the program
// places the pointer where it last saw it); the real position is then taken
// again at the next intake of events, so a pointer that stopped there is not
// left behind.
class PointerFollow {
 public:
  // A batch of the host's events begins.
  void BeginIntake(MouseState& mouse) {
    if (retake_) MovePointer(mouse, real_);
    retake_ = false;
    moved_in_intake_ = false;
  }
  void RealMove(MouseState& mouse, const DriverPosition& p) {
    real_ = p;
    moved_in_intake_ = true;
    MovePointer(mouse, p);
  }
  // The program moved the driver's pointer.
  void ProgramMove() {
    if (moved_in_intake_) retake_ = true;
  }

 private:
  DriverPosition real_{};
  bool moved_in_intake_ = false;  // a real move in the latest intake
  bool retake_ = false;
};

}  // namespace mode13
