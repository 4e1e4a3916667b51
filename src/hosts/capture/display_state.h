#pragma once
// What the display shows at a moment, copied on the editor's thread (about
// 70 KB: no drawing there) and turned into pictures elsewhere: the frame
// memory and colour table in graphics mode, the console cells and the
// cursor's phase in text mode.
#include "hosts/display/psf_font.h"
#include "hosts/display/render.h"
#include "platform/machine.h"

namespace mode13 {

struct DisplayState {
  int mode = kTextMode;
  Frame vram{};
  DacTable dac{};
  TextConsole console;
  bool cursor_lit = false;  // only for a visible text cursor

  static DisplayState Of(const Machine& machine, bool cursor_lit);
  // Whether the machine shows the same (no copy made).
  bool Shows(const Machine& machine, bool cursor_lit) const;
};

// The picture of a recording of `width` x `height`: 320 x 200 holds the
// graphics screen; 640 x 400 the graphics pixels doubled, as the VGA shows
// mode 13h, or the text screen in 8-dot cells.
IndexedImage RecordedImage(const DisplayState& state, const PsfFont* font, int width, int height);

// A screenshot: the graphics screen with the colour table as shown (256
// colours), or the text screen as the window draws it (16 colours).
struct Screenshot {
  IndexedImage image;
  int colours = 256;
};
Screenshot TakeScreenshot(const DisplayState& state, const PsfFont* font, bool nine_dot_cells);

}  // namespace mode13
