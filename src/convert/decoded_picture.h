#pragma once
// A picture as a decoder gives it: straight (not premultiplied) 8-bit sRGB,
// with or without alpha, or indices into a palette.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mode13::convert {

// The largest picture decoded: 64 megapixels (256 MB as RGBA) bounds the
// memory a file can make us take, whatever its header claims.
constexpr int64_t kMaxPixels = int64_t{64} << 20;

struct DecodedPicture {
  int width = 0, height = 0;
  int channels = 0;  // 3 (RGB) or 4 (RGBA) in `pixels`
  // Rows top first; none for an indexed picture. A buffer of malloc's, so
  // that the decoder's own buffer is kept rather than copied.
  std::unique_ptr<uint8_t, decltype(&std::free)> pixels{nullptr, &std::free};
  std::vector<uint8_t> indices;                 // rows top first, for an indexed picture
  std::vector<std::array<uint8_t, 4>> palette;  // red, green, blue, alpha

  bool Indexed() const { return !pixels; }
  // A picture of straight pixels, copied from `rgb` (3 or 4 channels).
  static DecodedPicture Direct(int width, int height, int channels,
                               std::span<const uint8_t> pixels);
  // Row y as RGBA, into `out` (4 x width bytes).
  void RowRgba(int y, uint8_t* out) const;
};

struct DecodeResult {
  std::optional<DecodedPicture> picture;
  std::string error;  // one line, when there is no picture
};

DecodeResult DecodePicture(std::span<const uint8_t> bytes, int64_t max_pixels = kMaxPixels);

}  // namespace mode13::convert
