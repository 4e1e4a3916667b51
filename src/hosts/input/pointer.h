#pragma once
// The mouse driver's position from the pointer's place on the display.
#include <array>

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

// The same place for the driver: the same screen pixel.
inline bool SamePlace(const DriverPosition& a, const DriverPosition& b) {
  return a.x / 2 == b.x / 2 && a.y == b.y;
}

// For a host that cannot move the real pointer (a web page): the driver's
// position follows the real pointer, and a move of the program's moves the
// driver alone until the next real move. A program's move may rest on a
// position it read before the latest real moves (the program places the
// pointer where it last saw it, however many intakes ago): a move onto a
// place the real pointer passed since the program's previous move, but has
// left, is such a stale one, and the next intake takes the real position
// again, so a pointer that stopped is never left behind. A move elsewhere is
// the program's own and stands.
class PointerFollow {
 public:
  // A batch of the host's events begins.
  void BeginIntake(MouseState& mouse) {
    if (retake_) MovePointer(mouse, real_);
    retake_ = false;
  }
  void RealMove(MouseState& mouse, const DriverPosition& p) {
    real_ = p;
    Remember(p);
    MovePointer(mouse, p);
  }
  // The program moved the driver's pointer to `p`.
  void ProgramMove(const DriverPosition& p) {
    retake_ = !SamePlace(p, real_) && Passed(p);
    passed_count_ = 0;
    Remember(real_);
  }

 private:
  static constexpr int kRemembered = 64;

  void Remember(const DriverPosition& p) {
    passed_[passed_next_] = p;
    passed_next_ = (passed_next_ + 1) % kRemembered;
    if (passed_count_ < kRemembered) ++passed_count_;
  }
  bool Passed(const DriverPosition& p) const {
    for (int i = 1; i <= passed_count_; ++i) {
      if (SamePlace(passed_[(passed_next_ - i + kRemembered) % kRemembered], p)) return true;
    }
    return false;
  }

  DriverPosition real_{};
  // The real places since the program's previous move, the latest kRemembered.
  std::array<DriverPosition, kRemembered> passed_{};
  int passed_next_ = 0;
  int passed_count_ = 0;
  bool retake_ = false;
};

}  // namespace mode13
