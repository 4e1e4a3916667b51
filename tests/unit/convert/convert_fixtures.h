#pragma once
// Pictures of other formats for the import's tests: PNG and JPEG written by
// stb_image_write (an encoder independent of our code), indexed BMPs built
// byte by byte, and plain pixel patterns.
#include <array>
#include <cstdint>
#include <vector>

namespace mode13::fixture {

using Bytes = std::vector<uint8_t>;

Bytes EncodePng(int width, int height, int channels, const Bytes& pixels);
Bytes EncodeJpeg(int width, int height, const Bytes& rgb, int quality = 90);

// A PNG whose header claims `width` x `height` and whose data is one empty
// compressed block: the size check must refuse it before any pixel is made.
Bytes PngHeaderOnly(uint32_t width, uint32_t height);

// An indexed BMP: `header_size` 40 (Windows) or 12 (OS/2), `bits` 1, 4 or 8,
// `compression` 0, 1 (RLE8) or 2 (RLE4) with `data` the stored pixel bytes as
// given; `palette` entries as red, green, blue.
Bytes IndexedBmp(int width, int height, int bits, int compression, int header_size,
                 const std::vector<std::array<uint8_t, 3>>& palette, const Bytes& data);

// width x height sRGB pixels where every pixel has a colour of its own
// (until 2^24) and neighbours differ smoothly: a gradient with noise.
Bytes ManyColours(int width, int height, uint32_t seed = 1);

}  // namespace mode13::fixture
