#pragma once
// Mapping a picture's pixels to palette indices: nearest colour, ordered
// dithering (an 8 x 8 Bayer matrix) or error diffusion (Floyd-Steinberg,
// serpentine, in linear light so that the dithered area keeps the picture's
// brightness).
#include <cstdint>
#include <span>
#include <vector>

#include "convert/colour_space.h"
#include "editor/import_settings.h"

namespace mode13::convert {

// `rgb` holds width x height sRGB pixels; `nearest` each pixel's nearest
// entry (the result without dithering, and the searches' starting guess).
std::vector<uint8_t> MapPixels(std::span<const uint8_t> rgb, int width, int height,
                               std::span<const Rgb6> palette, std::span<const uint8_t> nearest,
                               Dither dither);

}  // namespace mode13::convert
