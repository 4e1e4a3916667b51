#pragma once
// "X" turns the picture upside down, "Y" left for right. The flipped picture
// is built in ScratchBuffer and revealed with a random effect; the undo image
// is left alone, since flipping again is the undo.
#include "editor/editor.h"

namespace mode13 {

// destination(x, y) = source(x, 199 - y); the two frames must differ.
void FlipOverXAxis(const Frame& source, Frame& destination);
// destination(x, y) = source(319 - x, y); the two frames must differ.
void FlipOverYAxis(const Frame& source, Frame& destination);

void MirrorX(Editor& editor);
void MirrorY(Editor& editor);

}  // namespace mode13
