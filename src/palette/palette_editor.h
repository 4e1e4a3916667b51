#pragma once
// The palette editor: edits the user palette on show (6..9) directly in the
// colour table, so every pixel of the entry being edited changes at once. The
// current entry blinks; Return keeps the colour table as the bank's palette,
// Escape leaves it only on show.
#include "editor/editor.h"

namespace mode13 {

void PaletteEditor(Editor& editor);

}  // namespace mode13
