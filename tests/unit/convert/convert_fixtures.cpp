/*
 * Builds picture files in memory for the import tests. PNG and JPEG come from stb_image_write,
 * whose implementation is compiled into this unit, while the header-only PNG and the indexed BMPs
 * are put together byte by byte. PNG numbers are appended high byte first; BMP fields are written
 * low byte first into a header that is already allocated.
 */
#include "convert_fixtures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <random>
#include <string>

namespace mode13::fixture {
namespace {

// Callback for stb_image_write, which may deliver a file in several pieces; context is the Bytes
// vector they are appended to.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

void PutBe32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Overwrites bytes that must already exist, lowest first: 40 in 4 bytes becomes 40 0 0 0.
void PutLe(Bytes& out, size_t at, uint32_t v, int size) {
  for (int k = 0; k < size; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

Bytes EncodePng(int width, int height, int channels, const Bytes& pixels) {
  Bytes out;
  stbi_write_png_to_func(Append, &out, width, height, channels, pixels.data(), width * channels);
  return out;
}

Bytes EncodeJpeg(int width, int height, const Bytes& rgb, int quality) {
  Bytes out;
  stbi_write_jpg_to_func(Append, &out, width, height, 3, rgb.data(), quality);
  return out;
}

Bytes PngHeaderOnly(uint32_t width, uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Length of the IHDR data: two 4-byte sizes and five single bytes. The chunk's name and CRC are
  // not counted.
  PutBe32(out, 13);
  for (char c : std::string("IHDR")) out.push_back(static_cast<uint8_t>(c));
  PutBe32(out, width);
  PutBe32(out, height);
  for (uint8_t b : {8, 2, 0, 0, 0}) out.push_back(b);  // 8-bit RGB
  PutBe32(out, 0);                                     // CRC, which readers may skip
  // The two data bytes are only a zlib header with no pixel data after it.
  PutBe32(out, 2);
  for (char c : std::string("IDAT")) out.push_back(static_cast<uint8_t>(c));
  out.push_back(0x78), out.push_back(0x01);
  PutBe32(out, 0);
  PutBe32(out, 0);
  for (char c : std::string("IEND")) out.push_back(static_cast<uint8_t>(c));
  PutBe32(out, 0);
  return out;
}

Bytes IndexedBmp(int width, int height, int bits, int compression, int header_size,
                 const std::vector<std::array<uint8_t, 3>>& palette, const Bytes& data) {
  // OS/2 palettes store three bytes a colour, Windows ones four, the last of which stays zero
  // here.
  const size_t entry = header_size == 12 ? 3 : 4;
  // 14 is the file header. Five colours put the pixels at 74 with a 40-byte header and at 41 with
  // a 12-byte one.
  const size_t offset = 14 + header_size + palette.size() * entry;
  Bytes out(offset, 0);
  out[0] = 'B', out[1] = 'M';
  PutLe(out, 10, static_cast<uint32_t>(offset), 4);
  PutLe(out, 14, static_cast<uint32_t>(header_size), 4);
  if (header_size == 12) {
    // The 12-byte header has 16-bit sizes and no compression field, so `compression` has no effect
    // here.
    PutLe(out, 18, width, 2), PutLe(out, 20, height, 2), PutLe(out, 22, 1, 2);
    PutLe(out, 24, bits, 2);
  } else {
    PutLe(out, 18, width, 4), PutLe(out, 22, height, 4), PutLe(out, 26, 1, 2);
    PutLe(out, 28, bits, 2), PutLe(out, 30, compression, 4);
    // The number of colours used; without it a reader would assume a full palette for the bit
    // depth.
    PutLe(out, 46, static_cast<uint32_t>(palette.size()), 4);
  }
  for (size_t i = 0; i < palette.size(); ++i) {
    const size_t at = 14 + header_size + i * entry;
    // BMP stores blue first: 9, 99, 199 is written as 199, 99, 9.
    out[at] = palette[i][2], out[at + 1] = palette[i][1], out[at + 2] = palette[i][0];
  }
  out.insert(out.end(), data.begin(), data.end());
  // Written last, because the file size is known only once the pixel data is appended.
  PutLe(out, 2, static_cast<uint32_t>(out.size()), 4);
  return out;
}

Bytes ManyColours(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  Bytes out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The divisors are at least 1, so a picture one pixel wide or high does not divide by zero.
      const int base[3] = {x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                           (x + y) * 255 / std::max(1, width + height - 2)};
      // Noise can take a value to -12 or 267; without the clamp it would wrap around in the byte.
      for (int v : base) out.push_back(static_cast<uint8_t>(std::clamp(v + noise(random), 0, 255)));
    }
  }
  return out;
}

}  // namespace mode13::fixture
