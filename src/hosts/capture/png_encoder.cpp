/*
 * Builds PNG files in memory from indexed or 0xRRGGBB pixels. The two public encoders lay out the
 * rows, each with a filter byte in front, and EncodePng wraps them in chunks. Compress makes the
 * zlib stream for the image data, with zlib where it is built in and as stored blocks otherwise.
 * PutChunk adds the length and checksum around each chunk.
 */
#include "hosts/capture/png_encoder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

// The window's build has zlib; the page's does not, and stores the image data
// in uncompressed deflate blocks, which every PNG reader reads alike.
#if __has_include(<zlib.h>) && !defined(__EMSCRIPTEN__)
#include <zlib.h>
#define MODE13_PNG_DEFLATE 1
#endif

namespace mode13 {
namespace {

// Each entry is the CRC of one byte value, worked out bit by bit with the reflected polynomial, so
// that PutChunk can take a whole byte per step.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, so the start is taken after the
  // length is written.
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = start; i < out.size(); ++i) crc = kCrcTable[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  PutBig32(out, crc ^ 0xFFFFFFFFu);
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw) {
#ifdef MODE13_PNG_DEFLATE
  // compressBound gives the room for the worst case, and compress2 sets size to the bytes used.
  // Should it fail, the stored form below is written instead.
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), raw.size(), 9) == Z_OK) {
    packed.resize(size);
    return packed;
  }
#endif
  // A zlib stream of stored blocks of up to 65535 bytes.
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t at = 0;
  // The body runs at least once, so that empty input still gets a final block. An indexed 640 x
  // 400 picture has 641 * 400 = 256400 bytes and takes four blocks: three of 65535 and one of
  // 59795.
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    // 1 marks the last block; the type bits stay 0 for stored data. The length follows low byte
    // first, and then its complement, which readers check.
    out.push_back(at + n == raw.size() ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n & 0xFF));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(~n & 0xFF));
    out.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, which closes a zlib stream. Unlike the block lengths it is
  // stored high byte first.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(out, b << 16 | a);
  return out;
}

}  // namespace

// For 320 x 200 the products are 960 and 800, which reduce by 160 to 6 across and 5 down.
PixelShape FourThreeShape(int width, int height) {
  // A pixel is (4 / width) wide and (3 / height) tall.
  const uint32_t across = 3u * static_cast<uint32_t>(width);
  const uint32_t down = 4u * static_cast<uint32_t>(height);
  const uint32_t common = std::gcd(across, down);
  return {across / common, down / common};
}

namespace {

// Signature, header, the chunks between, pHYs, the rows (each after its
// filter byte: none, the best choice for indexed pictures) and the end.
std::vector<uint8_t> EncodePng(int width, int height, uint8_t colour_type,
                               const std::vector<uint8_t>& palette, PixelShape shape,
                               const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, colour_type, 0, 0, 0});  // 8 bits, deflate, no filter, progressive
  PutChunk(out, "IHDR", header);
  // The palette and pHYs both have to come before the image data. 24-bit pictures pass an empty
  // palette and get no such chunk.
  if (!palette.empty()) PutChunk(out, "PLTE", palette);
  std::vector<uint8_t> physical;
  PutBig32(physical, shape.across);
  PutBig32(physical, shape.down);
  physical.push_back(0);  // an aspect ratio only, no unit
  PutChunk(out, "pHYs", physical);
  PutChunk(out, "IDAT", Compress(rows));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

// Pixels must have indices below colours, since higher ones would have no entry in the stored
// palette. The pixels themselves are copied unchanged, with colour type 3 for indexed.
std::vector<uint8_t> EncodeIndexedPng(const IndexedImage& image, int colours, PixelShape shape) {
  colours = std::clamp(colours, 1, 256);
  std::vector<uint8_t> palette;
  for (int i = 0; i < colours; ++i)
    palette.insert(palette.end(), image.palette[i].begin(), image.palette[i].end());
  std::vector<uint8_t> rows;
  // One byte more than the width for each row, for the filter type.
  rows.reserve(static_cast<size_t>(image.width + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    rows.push_back(0);
    const auto row = image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width;
    rows.insert(rows.end(), row, row + image.width);
  }
  return EncodePng(image.width, image.height, 3, palette, shape, rows);
}

// Colour type 2: three bytes a pixel, red first. The top byte of each value is ignored.
std::vector<uint8_t> EncodeRgbPng(int width, int height, const std::vector<uint32_t>& pixels,
                                  PixelShape shape) {
  std::vector<uint8_t> rows;
  rows.reserve(static_cast<size_t>(width * 3 + 1) * height);
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      rows.insert(rows.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                               static_cast<uint8_t>(p)});
    }
  }
  return EncodePng(width, height, 2, {}, shape, rows);
}

}  // namespace mode13
