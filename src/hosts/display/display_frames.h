#pragma once
// The frames a host presents: the display rendered when the editor changed it
// (both phases of the text cursor at once, so that blinking costs no drawing)
// and the part of the frame that differs from the one shown last.
#include <cstdint>

#include "hosts/display/display_snapshot.h"
#include "hosts/display/psf_font.h"
#include "hosts/display/render.h"

namespace mode13 {

struct FrameUpdate {
  bool show = false;             // something differs from the frame shown last
  bool display_changed = false;  // the machine's display changed (not only a redraw asked for)
  bool progress = false;         // the editor drew something new (not a marker blinking back)
  const RgbImage* frame = nullptr;
  PixelRegion changed;  // in the frame's pixels
};

class DisplayFrames {
 public:
  // The frame for the display at `micros` (the cursor's phase). With
  // `nine_dots` the text screen's cells are 9 dots wide; `redraw` asks for
  // the whole frame (the host lost what it showed).
  FrameUpdate Update(const Machine& machine, const PsfFont* font, int64_t micros, bool nine_dots,
                     bool redraw);

 private:
  DisplaySnapshot shown_;
  RgbImage dark_;  // the display with the cursor dark, and lit
  RgbImage lit_;
  bool nine_dots_ = true;
};

}  // namespace mode13
