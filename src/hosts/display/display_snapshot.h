#pragma once
// What the monitor shows, remembered from the last frame presented, so that
// only what changed is drawn again: an idle editor then costs no drawing, and
// a blinking marker costs a few pixels. The snapshot before the last change
// is kept too: a display that goes back to it is a marker blinking (the
// colour of one entry, a cursor redrawn in its other colour), not the
// editor's progress.
// The VGA text cursor blinks with a period of 16 frames at 70 Hz, on for 8.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "hosts/display/scaling.h"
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

struct DisplayUpdate {
  DisplayChange change = DisplayChange::kNone;
  // Where: pixels of the graphics screen, or cells of the text screen.
  PixelRegion region;
  // The display went back to what it showed before its last change.
  bool repeat = false;
};

class DisplaySnapshot {
 public:
  // Compares the machine's display with the snapshot and takes it. The first
  // look sees a change of everything.
  DisplayUpdate Update(const Machine& machine, bool cursor_lit) {
    Capture(machine, next_);
    Shown& last = shown_[current_];
    const bool lit = next_.cursor.shown && cursor_lit;
    DisplayUpdate update;
    if (!taken_ || next_.mode != last.mode) {
      update = {DisplayChange::kPicture, Whole(next_.mode), false};
    } else {
      update.region =
          next_.mode == kGraphicsMode ? GraphicsChange(last, next_) : TextChange(last, next_);
      const bool blinked = lit != lit_;
      if (!update.region.Empty()) {
        update.change = DisplayChange::kPicture;
        update.repeat = next_ == shown_[1 - current_];
        if (blinked) update.region = Union(update.region, CursorCell(next_.cursor));
      } else if (blinked) {
        update.change = DisplayChange::kCursor;
        update.region = CursorCell(next_.cursor);
      }
      // Colours that no pixel shows: nothing to draw, but the snapshot follows.
      if (update.region.Empty() && !(next_ == last)) std::swap(last, next_);
    }
    taken_ = true;
    lit_ = lit;
    if (update.change == DisplayChange::kPicture) {
      current_ = 1 - current_;
      std::swap(shown_[current_], next_);
    }
    return update;
  }

 private:
  struct Cursor {
    bool shown = false;
    int row = 0;
    int column = 0;
    bool operator==(const Cursor&) const = default;
  };
  // One state of the display; in text mode only the console counts, in
  // graphics mode only the video memory and the colour table.
  struct Shown {
    int mode = 0;
    Frame vram{};
    DacTable dac{};
    std::array<TextCell, kTextRows * kTextColumns> cells{};
    Cursor cursor;
    bool operator==(const Shown& other) const {
      if (mode != other.mode) return false;
      if (mode == kGraphicsMode) return vram == other.vram && dac == other.dac;
      return cursor == other.cursor && std::equal(cells.begin(), cells.end(), other.cells.begin(),
                                                  [](const TextCell& a, const TextCell& b) {
                                                    return a.character == b.character &&
                                                           a.attribute == b.attribute;
                                                  });
    }
  };

  static void Capture(const Machine& machine, Shown& into) {
    into.mode = machine.Mode();
    if (into.mode == kGraphicsMode) {
      into.vram = machine.Screen();
      into.dac = machine.GetDac().Table();
      // The buffer may hold a text screen's cursor; this screen has none to blink.
      into.cursor = {};
      return;
    }
    const TextConsole& console = machine.Console();
    for (int row = 0; row < kTextRows; ++row) {
      for (int column = 0; column < kTextColumns; ++column) {
        into.cells[row * kTextColumns + column] = console.Cell(row, column);
      }
    }
    // The cursor's place is the editor's doing; its blinking is not.
    const bool shown = console.CursorVisible();
    into.cursor = {shown, shown ? console.Row() : 0, shown ? console.Column() : 0};
  }

  static PixelRegion Whole(int mode) {
    return mode == kGraphicsMode ? PixelRegion{0, 0, kScreenWidth, kScreenHeight}
                                 : PixelRegion{0, 0, kTextColumns, kTextRows};
  }

  static PixelRegion Spot(int x, int y) { return {x, y, x + 1, y + 1}; }

  static PixelRegion CursorCell(const Cursor& cursor) {
    return cursor.shown ? Spot(cursor.column, cursor.row) : PixelRegion{};
  }

  // The pixels written, and those whose colour entry changed.
  static PixelRegion GraphicsChange(const Shown& was, const Shown& now) {
    std::array<bool, 256> recoloured{};
    bool any_recoloured = false;
    for (int i = 0; i < 256; ++i) {
      recoloured[i] = was.dac[i] != now.dac[i];
      any_recoloured = any_recoloured || recoloured[i];
    }
    if (!any_recoloured && was.vram == now.vram) return {};
    int x0 = kScreenWidth, y0 = kScreenHeight, x1 = 0, y1 = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* before = &was.vram[FrameOffset(0, y)];
      const uint8_t* after = &now.vram[FrameOffset(0, y)];
      if (!any_recoloured && std::equal(before, before + kScreenWidth, after)) continue;
      for (int x = 0; x < kScreenWidth; ++x) {
        if (before[x] == after[x] && !(any_recoloured && recoloured[after[x]])) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
      }
    }
    return x0 < x1 ? PixelRegion{x0, y0, x1, y1} : PixelRegion{};
  }

  static PixelRegion TextChange(const Shown& was, const Shown& now) {
    PixelRegion region;
    for (int i = 0; i < kTextRows * kTextColumns; ++i) {
      if (was.cells[i].character != now.cells[i].character ||
          was.cells[i].attribute != now.cells[i].attribute) {
        region = Union(region, Spot(i % kTextColumns, i / kTextColumns));
      }
    }
    if (!(was.cursor == now.cursor)) {
      region = Union(region, Union(CursorCell(was.cursor), CursorCell(now.cursor)));
    }
    return region;
  }

  bool taken_ = false;
  bool lit_ = false;
  int current_ = 0;
  Shown shown_[2];
  Shown next_;
};

}  // namespace mode13
