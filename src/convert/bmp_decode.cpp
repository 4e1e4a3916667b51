// BMP layout, little-endian: the 14-byte file header ("BM", size, reserved,
// pixel data offset at 10); the info header at 14, whose size tells its kind:
// 12 is the OS/2 1.x core header (16-bit width and height, planes, bits; a
// palette of 3-byte entries), 16..64 OS/2 2.x and 40/52/56/108/124 the Windows
// ones (32-bit signed width and height, negative height for rows top first,
// planes, bits, compression at 30, colours used at 46; 4-byte palette
// entries). Compression 1 is RLE8, 2 RLE4: runs of (count, value), or 0
// followed by 0 (end of line), 1 (end of picture), 2 (a move by dx, dy) or a
// literal run of that many pixels padded to an even byte count.
#include "convert/bmp_decode.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace mode13::convert {
namespace {

constexpr int kCompressionNone = 0, kRle8 = 1, kRle4 = 2;

uint32_t Get(std::span<const uint8_t> bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) {
    value = (value << 8) | (at + k < bytes.size() ? bytes[at + k] : 0);
  }
  return value;
}

struct Header {
  int width = 0, height = 0, bits = 0, compression = 0;
  bool top_first = false;
  size_t palette_at = 0, entry_size = 4, colours = 0, data_at = 0;
};

bool ReadHeader(std::span<const uint8_t> bytes, Header& h) {
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t size = Get(bytes, 14, 4);
  h.data_at = Get(bytes, 10, 4);
  h.palette_at = 14 + size;
  if (size == 12) {
    h.width = static_cast<int>(Get(bytes, 18, 2));
    h.height = static_cast<int>(Get(bytes, 20, 2));
    h.bits = static_cast<int>(Get(bytes, 24, 2));
    h.entry_size = 3;
  } else if (size >= 16 && size <= 124) {
    h.width = static_cast<int32_t>(Get(bytes, 18, 4));
    const auto height = static_cast<int32_t>(Get(bytes, 22, 4));
    h.top_first = height < 0;
    h.height = height == INT32_MIN ? 0 : std::abs(height);
    h.bits = static_cast<int>(Get(bytes, 28, 2));
    h.compression = size >= 20 ? static_cast<int>(Get(bytes, 30, 4)) : 0;
    h.colours = size >= 36 ? Get(bytes, 46, 4) : 0;
  } else {
    return false;
  }
  const size_t most = size_t{1} << std::min(h.bits, 8);
  if (h.colours == 0 || h.colours > most) h.colours = most;
  // A table shorter than the bits allow (OS/2 files say so only by where the
  // pixels start) ends at the pixel data.
  if (h.data_at > h.palette_at) {
    h.colours = std::min(h.colours, (h.data_at - h.palette_at) / h.entry_size);
  }
  return h.bits == 1 || h.bits == 4 || h.bits == 8;
}

const char* CheckHeader(const Header& h, size_t length, int64_t max_pixels) {
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (h.compression != kCompressionNone && !rle) return "unsupported BMP compression";
  if ((h.compression == kRle8 && h.bits != 8) || (h.compression == kRle4 && h.bits != 4)) {
    return "broken BMP: compression does not match its bits per pixel";
  }
  if (rle && h.top_first) return "broken BMP: a run-length picture cannot be stored top first";
  if (h.width <= 0 || h.height <= 0) return "broken BMP: no pixels";
  if (int64_t{h.width} * h.height > max_pixels) return "picture too large";
  const size_t stride = ((static_cast<size_t>(h.width) * h.bits + 31) / 32) * 4;
  const size_t data = rle ? 2 : stride * h.height;
  if (h.palette_at + h.colours * h.entry_size > length || h.data_at > length ||
      length - h.data_at < data) {
    return "broken BMP: the file ends early";
  }
  return nullptr;
}

void Uncompressed(std::span<const uint8_t> bytes, const Header& h, DecodedPicture& out) {
  const size_t stride = ((static_cast<size_t>(h.width) * h.bits + 31) / 32) * 4;
  const int per_byte = 8 / h.bits;
  const int mask = (1 << h.bits) - 1;
  for (int r = 0; r < h.height; ++r) {
    const int y = h.top_first ? r : h.height - 1 - r;
    const size_t row = h.data_at + static_cast<size_t>(r) * stride;
    uint8_t* to = &out.indices[static_cast<size_t>(y) * h.width];
    for (int x = 0; x < h.width; ++x) {
      const size_t at = row + static_cast<size_t>(x) / per_byte;
      const int shift = 8 - h.bits * (x % per_byte + 1);
      to[x] = at < bytes.size() ? static_cast<uint8_t>((bytes[at] >> shift) & mask) : 0;
    }
  }
}

// Runs past the end of a line or the picture are dropped; pixels no run
// reaches keep index 0.
void RunLength(std::span<const uint8_t> bytes, const Header& h, DecodedPicture& out) {
  const bool four = h.compression == kRle4;
  size_t at = h.data_at;
  int x = 0, row = 0;  // row 0 is the bottom one
  auto put = [&](int index) {
    if (x < h.width && row < h.height) {
      out.indices[static_cast<size_t>(h.height - 1 - row) * h.width + x] =
          static_cast<uint8_t>(index);
    }
    ++x;
  };
  while (at + 1 < bytes.size() && row < h.height) {
    const int count = bytes[at], value = bytes[at + 1];
    at += 2;
    if (count > 0) {
      for (int k = 0; k < count && x < h.width; ++k) {
        put(four ? (k & 1 ? value & 15 : value >> 4) : value);
      }
    } else if (value == 0) {
      x = 0, ++row;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (at + 1 >= bytes.size()) break;
      x += bytes[at], row += bytes[at + 1];
      at += 2;
    } else {
      const size_t literal = four ? (value + 1) / 2 : value;
      for (int k = 0; k < value && x < h.width; ++k) {
        const size_t from = at + (four ? k / 2 : k);
        if (from >= bytes.size()) break;
        put(four ? (k & 1 ? bytes[from] & 15 : bytes[from] >> 4) : bytes[from]);
      }
      at += literal + (literal & 1);
    }
  }
}

}  // namespace

BmpVerdict DecodeIndexedBmp(std::span<const uint8_t> bytes, int64_t max_pixels, DecodedPicture& out,
                            std::string& error) {
  Header h;
  if (!ReadHeader(bytes, h)) return BmpVerdict::kNotMine;
  if (const char* why = CheckHeader(h, bytes.size(), max_pixels)) {
    error = why;
    return BmpVerdict::kBroken;
  }
  out = {};
  out.width = h.width;
  out.height = h.height;
  out.indices.assign(static_cast<size_t>(h.width) * h.height, 0);
  for (size_t i = 0; i < h.colours; ++i) {
    const size_t e = h.palette_at + i * h.entry_size;
    out.palette.push_back({bytes[e + 2], bytes[e + 1], bytes[e], 255});
  }
  if (h.compression == kCompressionNone) {
    Uncompressed(bytes, h, out);
  } else {
    RunLength(bytes, h, out);
  }
  // An index beyond a short palette shows black, as a colour table would.
  out.palette.resize(256, {0, 0, 0, 255});
  return BmpVerdict::kDecoded;
}

}  // namespace mode13::convert
