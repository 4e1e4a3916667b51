#pragma once
// The predefined palettes computed from a picture's own colours, the nearest
// colour search, and the sequence run after every load. Source and destination
// may be the same palette.
#include "editor/editor.h"

namespace mode13 {

void CopyPalette(PaletteBank& bank, int source, int destination);
void MakeBlackWhitePalette(PaletteBank& bank, int source, int destination);
void MakeInvertedPalette(PaletteBank& bank, int source, int destination);
void MakeScaledPalette(PaletteBank& bank, int source, int destination, int percent);
void MakeFireyPalette(PaletteBank& bank, int source, int destination);
void MakeSequentialPalette(PaletteBank& bank, int destination);
// The entry with the smallest sum of absolute differences; ties go to the
// lowest entry, and a distance of 189 never wins.
int NearestColor(const PaletteBank& bank, int palette, int red, int green, int blue);

// After a successful load: palette 0 from the colour table, 1..5 derived, 6 a copy of 0.
void DerivePredefinedPalettes(Editor& editor);

}  // namespace mode13
