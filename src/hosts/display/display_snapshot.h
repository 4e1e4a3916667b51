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

// What changed on the display since the last look.
enum class DisplayChange {
  kNone,
  kCursor,   // only the blinking cursor
  kPicture,  // what the editor put on the screen
};

class DisplaySnapshot {
 public:
  // Compares the machine's display with the snapshot and takes it. The first
  // look sees a change of picture.
  DisplayChange Update(const Machine& machine, bool cursor_lit) {
    bool changed = !taken_ || machine.Mode() != mode_;
    taken_ = true;
    mode_ = machine.Mode();
    if (mode_ == kGraphicsMode) {
      changed = Take(vram_, machine.Screen()) || changed;
      changed = Take(dac_, machine.GetDac().Table()) || changed;
      return changed ? DisplayChange::kPicture : DisplayChange::kNone;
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
    // The cursor's place is the editor's doing; its blinking is not.
    const bool shown = console.CursorVisible();
    const Cursor cursor{shown, shown ? console.Row() : 0, shown ? console.Column() : 0,
                        shown && cursor_lit};
    changed = changed || cursor.shown != cursor_.shown || cursor.row != cursor_.row ||
              cursor.column != cursor_.column;
    const bool blinked = cursor.lit != cursor_.lit;
    cursor_ = cursor;
    if (changed) return DisplayChange::kPicture;
    return blinked ? DisplayChange::kCursor : DisplayChange::kNone;
  }

 private:
  struct Cursor {
    bool shown = false;
    int row = 0;
    int column = 0;
    bool lit = false;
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
