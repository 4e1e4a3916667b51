#include "convert/decoded_picture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "convert/bmp_decode.h"

namespace mode13::convert {
namespace {

struct Signature {
  const char* bytes;
  size_t size;
  const char* name;
};

constexpr Signature kSignatures[] = {
    {"\x89PNG", 4, "PNG"}, {"\xff\xd8", 2, "JPEG"}, {"8BPS", 4, "PSD"},
    {"BM", 2, "BMP"},      {"P5", 2, "PNM"},        {"P6", 2, "PNM"},
};

const char* FormatName(std::span<const uint8_t> bytes) {
  for (const Signature& s : kSignatures) {
    if (bytes.size() >= s.size && std::memcmp(bytes.data(), s.bytes, s.size) == 0) return s.name;
  }
  return nullptr;
}

std::string Broken(std::span<const uint8_t> bytes) {
  const char* format = FormatName(bytes);
  if (!format) return "not a picture of a known format";
  const char* reason = stbi_failure_reason();
  return std::string("broken or unsupported ") + format + " file" +
         (reason ? std::string(" (") + reason + ")" : "");
}

std::string TooLarge(int64_t width, int64_t height, int64_t max_pixels) {
  return "picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
         "; at most " + std::to_string(max_pixels >> 20) + " megapixels)";
}

// A PNG's size from its header (big-endian at 16 and 20), which stb_image's
// own check of huge sizes reports only as an unknown type.
bool PngTooLarge(std::span<const uint8_t> bytes, int64_t max_pixels, std::string& error) {
  if (bytes.size() < 24 || std::strcmp(FormatName(bytes) ? FormatName(bytes) : "", "PNG") != 0) {
    return false;
  }
  auto be32 = [&](size_t at) {
    return (int64_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  const int64_t width = be32(16), height = be32(20);
  if (width * height <= max_pixels) return false;
  error = TooLarge(width, height, max_pixels);
  return true;
}

}  // namespace

void DecodedPicture::RowRgba(int y, uint8_t* out) const {
  const size_t first = static_cast<size_t>(y) * width;
  if (Indexed()) {
    for (int x = 0; x < width; ++x) std::memcpy(out + 4 * x, palette[indices[first + x]].data(), 4);
    return;
  }
  const uint8_t* in = pixels.get() + first * channels;
  if (channels == 4) {
    std::memcpy(out, in, static_cast<size_t>(width) * 4);
    return;
  }
  for (int x = 0; x < width; ++x) {
    out[4 * x] = in[3 * x], out[4 * x + 1] = in[3 * x + 1], out[4 * x + 2] = in[3 * x + 2];
    out[4 * x + 3] = 255;
  }
}

DecodedPicture DecodedPicture::Direct(int width, int height, int channels,
                                      std::span<const uint8_t> pixels) {
  DecodedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.channels = channels;
  picture.pixels.reset(static_cast<uint8_t*>(std::malloc(std::max<size_t>(pixels.size(), 1))));
  if (!picture.pixels) throw std::bad_alloc();
  std::memcpy(picture.pixels.get(), pixels.data(), pixels.size());
  return picture;
}

DecodeResult DecodePicture(std::span<const uint8_t> bytes, int64_t max_pixels) {
  DecodeResult result;
  DecodedPicture picture;
  switch (DecodeIndexedBmp(bytes, max_pixels, picture, result.error)) {
    case BmpVerdict::kDecoded:
      result.picture = std::move(picture);
      return result;
    case BmpVerdict::kBroken:
      return result;
    case BmpVerdict::kNotMine:
      break;
  }
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    result.error = bytes.empty() ? "empty file" : "file too large";
    return result;
  }
  if (PngTooLarge(bytes, max_pixels, result.error)) return result;
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, components = 0;
  // The header alone first: the size is checked before any pixel is decoded,
  // so a picture that claims billions of pixels costs nothing.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &components)) {
    result.error = Broken(bytes);
    return result;
  }
  if (width <= 0 || height <= 0 || int64_t{width} * height > max_pixels) {
    result.error = "picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
                   "; at most " + std::to_string(max_pixels >> 20) + " megapixels)";
    return result;
  }
  const int channels = components == 2 || components == 4 ? 4 : 3;
  picture.pixels.reset(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &components, channels));
  if (!picture.pixels) {
    result.error = Broken(bytes);
    return result;
  }
  picture.width = width;
  picture.height = height;
  picture.channels = channels;
  result.picture = std::move(picture);
  return result;
}

}  // namespace mode13::convert
