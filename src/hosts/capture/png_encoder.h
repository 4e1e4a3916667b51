#pragma once
// PNG files of what the display shows: 8-bit indexed with the colours in the
// palette chunk (only as many as the picture can use), or 24-bit for a scaled
// copy, and a pHYs chunk with the shape of the pixels, so that a viewer that
// honours it shows the 4:3 picture of the monitor.
#include <cstdint>
#include <vector>

#include "hosts/display/render.h"

namespace mode13 {

// Pixels per unit across and down: the pixel's height to width.
struct PixelShape {
  uint32_t across = 1;
  uint32_t down = 1;
};

// The shape of an image of this size filling a 4:3 screen (5:6 for 320 x 200).
PixelShape FourThreeShape(int width, int height);

// The file's bytes; `colours` entries of the palette are stored (1..256).
std::vector<uint8_t> EncodeIndexedPng(const IndexedImage& image, int colours, PixelShape shape);
// `pixels` are 0xRRGGBB, width * height of them.
std::vector<uint8_t> EncodeRgbPng(int width, int height, const std::vector<uint32_t>& pixels,
                                  PixelShape shape);

}  // namespace mode13
