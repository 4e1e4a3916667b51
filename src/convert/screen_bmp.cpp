// The file: 0 "BM", 2 file size, 10 pixel data offset 1078; 14 info header
// size 40, 18 width, 22 height (rows bottom first), 26 planes 1, 28 bits 8,
// 30 compression 0, 46 colours used 256; 54 the colour table of 256 x (blue,
// green, red, 0); 1078 the rows, each padded with zeros to a multiple of 4.
#include "convert/screen_bmp.h"

#include <algorithm>

namespace mode13::convert {
namespace {

constexpr size_t kPixelData = 54 + 1024;

void Put(std::vector<uint8_t>& out, size_t at, uint32_t value, int size) {
  for (int k = 0; k < size; ++k) out[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

}  // namespace

std::vector<uint8_t> EncodeScreenBmp(const ScreenPicture& picture) {
  const size_t stride = (static_cast<size_t>(picture.width) + 3) / 4 * 4;
  std::vector<uint8_t> out(kPixelData + stride * picture.height, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put(out, 2, static_cast<uint32_t>(out.size()), 4);
  Put(out, 10, kPixelData, 4);
  Put(out, 14, 40, 4);
  Put(out, 18, static_cast<uint32_t>(picture.width), 4);
  Put(out, 22, static_cast<uint32_t>(picture.height), 4);
  Put(out, 26, 1, 2);
  Put(out, 28, 8, 2);
  Put(out, 46, 256, 4);
  const size_t colours = std::min<size_t>(picture.palette.size(), 256);
  for (size_t i = 0; i < colours; ++i) {
    const Rgb6 c = picture.palette[i];
    out[54 + 4 * i] = static_cast<uint8_t>(c.b << 2);
    out[54 + 4 * i + 1] = static_cast<uint8_t>(c.g << 2);
    out[54 + 4 * i + 2] = static_cast<uint8_t>(c.r << 2);
  }
  for (int y = 0; y < picture.height; ++y) {
    const auto row = picture.indices.begin() + static_cast<ptrdiff_t>(y) * picture.width;
    std::copy(row, row + picture.width,
              out.begin() + static_cast<ptrdiff_t>(kPixelData + stride * (picture.height - 1 - y)));
  }
  return out;
}

}  // namespace mode13::convert
