#pragma once
// Picking a colour index from the picture with the mouse. The cursor is a
// blinking 7 x 7 square drawn over the picture; the picture under it is always
// taken from ScratchBuffer, the copy the palette editor made on entry.
#include "editor/editor.h"
#include "platform/draw.h"

namespace mode13 {

// Fills the 7 x 7 square centred on (x, y), cut at the screen edges, column by
// column. CopyMode(ScratchBuffer) restores the square from the picture.
void DrawSquareCursor(Editor& editor, int x, int y, Pen colour);

// Follows the mouse until the left button or a key; returns ScratchBuffer's
// pixel under the cursor. Keys waiting at the end are discarded.
int GrabScreenColor(Editor& editor);

}  // namespace mode13
