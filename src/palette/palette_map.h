#pragma once
// The full-screen colour map of the palette editor: all 256 entries as a
// 16 x 16 grid of cells, a strip of one column per entry above it, and an
// outline around the chosen entry that the arrow keys, Home and End move.
#include "editor/editor.h"

namespace mode13 {

// Shows the map with `entry` (0..255) chosen until Escape or Return; the entry
// chosen last is kept either way. The screen is left holding the map.
void ShowPaletteMap(Editor& editor, int& entry);

}  // namespace mode13
