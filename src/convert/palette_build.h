#pragma once
// The palette of a picture with more colours than the colour table holds:
// variance-minimising median cut for a start, then k-means (Lloyd) rounds,
// all in CIELAB. Every entry is snapped to the DAC's 6-bit grid inside each
// round, so the rounds optimise the colours that will really be shown rather
// than colours rounded afterwards.
#include <span>
#include <vector>

#include "convert/colour_space.h"

namespace mode13::convert {

struct WeightedColour {
  Lab lab;
  float weight = 0;  // pixels of this colour
};

struct BuiltPalette {
  std::vector<Rgb6> palette;
  std::vector<int> nearest;  // for each colour, its entry
};

// At most `count` entries: `fixed` first (entries kept whatever the picture),
// then those chosen for the colours.
BuiltPalette BuildPalette(std::span<const WeightedColour> colours, int count,
                          std::span<const Rgb6> fixed);

// The 6-bit colour nearest to a CIELAB colour.
Rgb6 SnapToDac(const Lab& target);
// An 8-bit sRGB colour rounded to 6 bits: each channel to one of the two
// levels beside it, the combination least different by CIEDE2000 (rounding
// each channel alone can shift a hue or a grey that the eye sees).
Rgb6 RoundToDac(uint8_t r, uint8_t g, uint8_t b);

}  // namespace mode13::convert
