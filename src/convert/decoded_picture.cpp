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
    {"\x89PNG", 4, "PNG"}, {"\xff", 1, "JPEG"}, {"8BPS", 4, "PSD"},
    {"BM", 2, "BMP"},      {"P5", 2, "PNM"},    {"P6", 2, "PNM"},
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
  // stb_image leaves the reason empty for some failures (a PNG without pixel
  // data).
  const char* reason = stbi_failure_reason();
  return std::string("broken or unsupported ") + format + " file" +
         (reason && *reason ? std::string(" (") + reason + ")" : "");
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
    return (int64_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
           bytes[at + 3];
  };
  const int64_t width = be32(16), height = be32(20);
  if (width == 0 || height <= max_pixels / width) return false;
  error = TooLarge(width, height, max_pixels);
  return true;
}

// Debian's stb_image (2.27) reads and writes outside its tables on two kinds
// of broken JPEG, which are refused here first: a Huffman table (a DHT
// segment) of more than 256 codes, and a scan that uses a table no DHT has
// defined (the decoder's tables are uninitialised memory then). The walk
// follows the segments as the decoder does, reading zeros past the end, and
// skips entropy-coded data up to the next marker.
class JpegTables {
 public:
  explicit JpegTables(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Sound() {
    size_t i = 0;  // the decoder skips any fill bytes before the start marker too
    while (i + 4 <= bytes_.size()) {
      const uint8_t marker = bytes_[i + 1];
      if (bytes_[i] != 0xff || marker == 0xff) {
        ++i;
        continue;
      }
      if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
        i += 2;
        continue;
      }
      if (marker == 0xd9) break;
      const size_t length = (At(i + 2) << 8) | At(i + 3);
      if (marker == 0xc2) progressive_ = true;
      if (marker == 0xc4 && !Define(i + 4, i + 2 + length)) return false;
      if (marker == 0xda && !ScanTablesDefined(i + 4)) return false;
      i += 2 + std::max<size_t>(length, 2);
    }
    return true;
  }

 private:
  uint8_t At(size_t k) const { return k < bytes_.size() ? bytes_[k] : 0; }

  bool Define(size_t begin, size_t end) {
    for (size_t t = begin; t < end;) {
      const int kind = At(t) >> 4, id = At(t) & 15;
      size_t codes = 0;
      for (size_t k = 1; k <= 16; ++k) codes += At(t + k);
      if (codes > 256) return false;
      if (kind <= 1 && id <= 3) defined_[kind][id] = true;
      t += 17 + codes;
    }
    return true;
  }

  // The scan header: component count, then (component, DC table << 4 | AC
  // table) pairs, then the spectral selection start.
  bool ScanTablesDefined(size_t at) const {
    const int components = At(at);
    const bool dc_scan = At(at + 1 + 2 * components) == 0;
    for (int c = 0; c < components; ++c) {
      const uint8_t tables = At(at + 2 + 2 * c);
      const bool need_dc = !progressive_ || dc_scan, need_ac = !progressive_ || !dc_scan;
      if (need_dc && !defined_[0][(tables >> 4) & 3]) return false;
      if (need_ac && !defined_[1][tables & 3]) return false;
    }
    return true;
  }

  std::span<const uint8_t> bytes_;
  bool progressive_ = false;
  bool defined_[2][4] = {};
};

// Debian's stb_image (2.27) reads a PNM header's width, height and maximum
// into an int with no bound, a signed overflow past 2^31 - 1: such a header is
// refused here first. The walk skips blanks and comments as the decoder does.
bool PnmNumbersFit(std::span<const uint8_t> bytes) {
  const auto blank = [](uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  size_t at = 2;  // after "P5" or "P6"
  for (int number = 0; number < 3; ++number) {
    for (;;) {
      while (at < bytes.size() && blank(bytes[at])) ++at;
      if (at >= bytes.size() || bytes[at] != '#') break;
      while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
    }
    int value = 0;
    for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
      const int digit = bytes[at] - '0';
      if (value > (INT32_MAX - digit) / 10) return false;
      value = value * 10 + digit;
    }
  }
  return true;
}

// Debian's stb_image (2.27) widens a 16-bit PNM's channels as if its samples
// were bytes, reading past the end of its buffer, and keeps the samples in the
// file's byte order. So such a picture is read at 16 bits with its own
// channels, and each sample's high byte, the first in the file, taken here.
DecodeResult SixteenBitPnm(std::span<const uint8_t> bytes, DecodeResult& result) {
  int width = 0, height = 0, components = 0;
  std::unique_ptr<stbi_us, decltype(&std::free)> samples(
      stbi_load_16_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                               &components, 0),
      &std::free);
  if (!samples || (components != 1 && components != 3)) {
    result.error = Broken(bytes);
    return std::move(result);
  }
  const auto* file_order = reinterpret_cast<const uint8_t*>(samples.get());
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = file_order[2 * (i * components + c % components)];
  }
  result.picture = DecodedPicture::Direct(width, height, 3, rgb);
  return std::move(result);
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
  const char* format = FormatName(bytes);
  if (format && std::strcmp(format, "JPEG") == 0 && !JpegTables(bytes).Sound()) {
    result.error = "broken JPEG file (its Huffman tables)";
    return result;
  }
  if (format && std::strcmp(format, "PNM") == 0 && !PnmNumbersFit(bytes)) {
    result.error = "broken PNM file (a number of its header too large)";
    return result;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, components = 0;
  // The header alone first: the size is checked before any pixel is decoded,
  // so a picture that claims billions of pixels costs nothing.
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &components)) {
    result.error = Broken(bytes);
    return result;
  }
  if (width <= 0 || height <= 0 || int64_t{width} * height > max_pixels) {
    result.error = TooLarge(width, height, max_pixels);
    return result;
  }
  const int channels = components == 2 || components == 4 ? 4 : 3;
  if (format && std::strcmp(format, "PNM") == 0 &&
      stbi_is_16_bit_from_memory(bytes.data(), length)) {
    return SixteenBitPnm(bytes, result);
  }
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
