#pragma once
// Zoom, double and half: commands that rebuild the whole screen from a part of
// the picture. Each saves the screen as the undo image, builds the result in a
// cleared ScratchBuffer from UndoBuffer and shows it.
#include <vector>

#include "editor/editor.h"
#include "platform/frame.h"

namespace mode13 {

// The block sizes that stretch `count` source pixels (1..span) over `span`
// destination pixels, in source order. A single-precision accumulator spreads
// the odd pixels, so the sizes may add up to one more or one less than span.
std::vector<int> ZoomBlockSizes(int count, int span);

// Each reads src only, writes dst only, shows a progress bar on the screen
// while it works and sounds the confirmation cue when it has finished.
// Stretches the w x h rectangle at (x, y) over the whole of dst.
void ZoomRect(Editor& editor, int x, int y, int w, int h, const Frame& src, Frame& dst);
// Enlarges the w x h rectangle at (x, y) to 2 x 2 blocks from the top-left of dst.
void DoubleRect(Editor& editor, int x, int y, int w, int h, const Frame& src, Frame& dst);
// Puts every other pixel of every other row of src into dst at (x, y); the
// result is always 160 x 100, so w and h are not used.
void HalfRect(Editor& editor, int x, int y, int w, int h, const Frame& src, Frame& dst);

// "Z", "D" and "H". Without a picture, or when the placement is cancelled,
// they do nothing and sound nothing.
void ZoomCommand(Editor& editor);
void DoubleCommand(Editor& editor);
void HalfCommand(Editor& editor);

}  // namespace mode13
