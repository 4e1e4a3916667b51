#pragma once
// The quantizer: a picture's pixels in, a palette of at most 256 colours of
// the DAC's 6 bits and one index a pixel out. Pure: no state, no files.
#include <cstdint>
#include <span>
#include <vector>

#include "convert/colour_space.h"
#include "editor/import_settings.h"

namespace mode13::convert {

struct QuantizeOptions {
  Dither dither = Dither::kDiffusion;
  // Entry 0 black: the colour of the screen around a picture smaller than it.
  bool black_at_zero = false;
  int colours = 256;
};

struct Quantized {
  std::vector<Rgb6> palette;
  std::vector<uint8_t> indices;
  // The picture's own colours sufficed: each pixel has its colour rounded to
  // 6 bits, without dithering.
  bool exact = false;
};

// `rgb` holds width x height pixels of 8-bit sRGB red, green and blue.
Quantized Quantize(std::span<const uint8_t> rgb, int width, int height,
                   const QuantizeOptions& options);

}  // namespace mode13::convert
