#pragma once
// The converted picture as the bytes of an uncompressed 8-bit BMP that the F3
// reader takes: at most 320 x 200, all 256 colours, 6-bit intensities shifted
// left by 2 (so that the reader's shift right gives them back exactly).
#include <cstdint>
#include <span>
#include <vector>

#include "convert/colour_space.h"

namespace mode13::convert {

struct ScreenPicture {
  int width = 0, height = 0;
  std::vector<Rgb6> palette;     // up to 256; the rest of the table is black
  std::vector<uint8_t> indices;  // rows top first
};

std::vector<uint8_t> EncodeScreenBmp(const ScreenPicture& picture);

}  // namespace mode13::convert
