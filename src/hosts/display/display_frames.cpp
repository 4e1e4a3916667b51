/*
 * Keeps the display rendered with the cursor dark and lit, and picks one by the time. Rendering
 * happens only on a picture change; a blink just switches images.
 */
#include "hosts/display/display_frames.h"

namespace mode13 {

FrameUpdate DisplayFrames::Update(const Machine& machine, const PsfFont* font, int64_t micros,
                                  bool nine_dots, bool redraw) {
  const bool cursor_lit = CursorBlinkOn(micros);
  DisplayUpdate update = shown_.Update(machine, cursor_lit);
  const bool text = machine.Mode() == kTextMode;
  // A new cell width makes both kept images out of date, even if no cell changed.
  if (text && nine_dots != nine_dots_) update.change = DisplayChange::kPicture;
  nine_dots_ = nine_dots;
  if (update.change == DisplayChange::kPicture) {
    dark_ = RenderDisplay(machine, font, false, nine_dots);
    const bool blinks = text && machine.Console().CursorVisible();
    lit_ = blinks ? RenderDisplay(machine, font, true, nine_dots) : dark_;
  }
  FrameUpdate result;
  result.display_changed = update.change != DisplayChange::kNone;
  if (!result.display_changed && !redraw) return result;
  result.show = true;
  result.progress = update.change == DisplayChange::kPicture && !update.repeat;
  // Points into this object, and the next picture change overwrites the image.
  result.frame = cursor_lit ? &lit_ : &dark_;
  const RgbImage& frame = *result.frame;
  PixelRegion changed = update.region;
  // Text regions come in cells: with 9 x 16 cells, {2, 1, 3, 2} becomes {18, 16, 27, 32}.
  if (text) {
    const int cell_w = frame.width / kTextColumns;
    const int cell_h = frame.height / kTextRows;
    changed = {changed.x0 * cell_w, changed.y0 * cell_h, changed.x1 * cell_w, changed.y1 * cell_h};
  }
  result.changed = redraw ? PixelRegion{0, 0, frame.width, frame.height} : changed;
  return result;
}

}  // namespace mode13
