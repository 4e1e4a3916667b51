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

}  // namespace mode13
