#pragma once
// What the monitor shows, remembered from the last frame presented, so that an
// unchanged screen is not drawn again: an idle editor then costs no drawing.
// The VGA text cursor blinks with a period of 16 frames at 70 Hz, on for 8.
#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace mode13 {

constexpr int64_t kCursorHalfPeriodMicros = 8 * 1000000 / 70;

// Whether the blinking cursor is lit at a moment.
constexpr bool CursorBlinkOn(int64_t micros) {
  return (micros / kCursorHalfPeriodMicros) % 2 == 0;
}

class DisplaySnapshot {
 public:
  // Compares the machine's display with the snapshot and takes it; true when
  // the monitor would show something else (always on the first call).
  bool Update(const Machine& machine, bool cursor_lit) {
    bool changed = !taken_ || machine.Mode() != mode_;
    taken_ = true;
    mode_ = machine.Mode();
    if (mode_ == kGraphicsMode) {
      changed = Take(vram_, machine.Screen()) || changed;
      return Take(dac_, machine.GetDac().Table()) || changed;
    }
    const TextConsole& console = machine.Console();
    for (int row = 0; row < kTextRows; ++row) {
      for (int column = 0; column < kTextColumns; ++column) {
        const TextCell& cell = console.Cell(row, column);
        TextCell& kept = cells_[row * kTextColumns + column];
        changed = changed || cell.character != kept.character || cell.attribute != kept.attribute;
        kept = cell;
      }
    }
    const bool lit = cursor_lit && console.CursorVisible();
    const Cursor cursor{lit, lit ? console.Row() : 0, lit ? console.Column() : 0};
    changed = changed || cursor.lit != cursor_.lit || cursor.row != cursor_.row ||
              cursor.column != cursor_.column;
    cursor_ = cursor;
    return changed;
  }

  // Forgets the snapshot: the next Update reports a change.
  void Invalidate() { taken_ = false; }

 private:
  struct Cursor {
    bool lit = false;
    int row = 0;
    int column = 0;
  };

  template <typename T>
  static bool Take(T& kept, const T& now) {
    if (kept == now) return false;
    kept = now;
    return true;
  }

  bool taken_ = false;
  int mode_ = 0;
  Frame vram_{};
  DacTable dac_{};
  std::array<TextCell, kTextRows * kTextColumns> cells_{};
  Cursor cursor_;
};

}  // namespace mode13
