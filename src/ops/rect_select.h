#pragma once
// Placing rectangles over the picture with the keyboard or the mouse. Both
// loops copy the screen into ScratchBuffer on entry, draw their outline and
// cursor on the screen, and erase them from ScratchBuffer: on return the
// screen and ScratchBuffer hold the picture exactly as on entry.
#include "editor/editor.h"
#include "platform/draw.h"

namespace mode13 {

// A free rectangle (corners inclusive). True when accepted (Return or the
// middle button), false on Escape; after a cancel the corners may have moved.
bool SelectRectangle(Editor& editor, int& x1, int& y1, int& x2, int& y2);
// A fixed-size rectangle at (x, y). True when accepted (Return or the left
// button), false on Escape or the right button.
bool MoveRectangle(Editor& editor, int& x, int& y, int w, int h, bool previewAllowed);
// Shows the clip at (x, y) until a key (keyMode) or until the middle button is released.
void PreviewPaste(Editor& editor, int x, int y, int w, int h, bool keyMode);
// The plus-shaped mouse cursor with arms of two pixels, cut at the screen edges.
void DrawCrossCursor(Editor& editor, int x, int y, Pen colour);

}  // namespace mode13
