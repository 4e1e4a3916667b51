/*
 * Builds BMP, PCX and GIF files in memory for the reader tests. The BMP and PCX makers write a
 * fixed header, then the pixels and a palette from TableColour, patching multi-byte fields through
 * the little-endian helpers. GIF files grow piece by piece in a GifBuilder, which appends blocks
 * in call order; its images pass through the interlacer if needed, then LzwEncode, whose codes a
 * CodePacker turns into bytes and sub-blocks. Callers must pass enough pixels for the stated size,
 * since nothing here checks it.
 */
#include "picture_fixtures.h"

#include <map>
#include <utility>

namespace mode13::fixture {

// Overwrites two bytes that must already exist and drops higher bits, so a negative number cast to
// unsigned is stored as its 16-bit two's complement. 320 becomes 0x40, 0x01.
void PutLe16(Bytes& bytes, size_t offset, uint32_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(Bytes& bytes, size_t offset, uint32_t value) {
  PutLe16(bytes, offset, value & 0xFFFF);
  PutLe16(bytes, offset + 2, value >> 16);
}

// Entry 200 gives 200, 55 and 220 (1500 % 256). Tests compute expected DAC values from the same
// formula, so changing it changes their expectations too.
Rgb TableColour(int entry) {
  return {static_cast<uint8_t>(entry), static_cast<uint8_t>(255 - entry),
          static_cast<uint8_t>((entry * 7 + 100) % 256)};
}

// Differs from the global colours, so a test can tell which table was used: entry 0 is 200, 0, 1
// here and 0, 255, 100 there.
Rgb LocalColour(int entry) {
  return {static_cast<uint8_t>(200 - entry), static_cast<uint8_t>(entry * 3),
          static_cast<uint8_t>(entry * 5 + 1)};
}

GifImage Area(int left, int top, int width, int height, int minimum_code_size) {
  GifImage image;
  image.left = left;
  image.top = top;
  image.width = width;
  image.height = height;
  image.minimum_code_size = minimum_code_size;
  return image;
}

Bytes MakeBmp(int width, int height, const Bytes& pixels, uint8_t padding) {
  // BMP rows take a multiple of 4 bytes: a width of 5 gives a stride of 8 with 3 padding bytes,
  // and 320 needs none.
  const size_t stride = static_cast<size_t>((width + 3) / 4 * 4);
  // 14 bytes of file header, 40 of info header and 256 colours of 4 bytes make 1078, which is also
  // the pixel offset stored at 10.
  Bytes file(1078, 0);
  file[0] = 'B';
  file[1] = 'M';
  PutLe32(file, 10, 1078);
  PutLe32(file, 14, 40);
  PutLe32(file, 18, static_cast<uint32_t>(width));
  PutLe32(file, 22, static_cast<uint32_t>(height));
  PutLe16(file, 26, 1);
  PutLe16(file, 28, 8);
  for (int i = 0; i < 256; ++i) {
    const Rgb c = TableColour(i);
    const size_t at = 54 + 4 * static_cast<size_t>(i);
    file[at] = c[2];
    file[at + 1] = c[1];
    file[at + 2] = c[0];
  }
  for (int r = height - 1; r >= 0; --r) {
    for (size_t x = 0; x < stride; ++x) {
      const bool inside = x < static_cast<size_t>(width);
      file.push_back(inside ? pixels[static_cast<size_t>(r * width) + x] : padding);
    }
  }
  // The total size is known only once the rows are in, so this field is filled last.
  PutLe32(file, 2, static_cast<uint32_t>(file.size()));
  return file;
}

Bytes PcxRle(const Bytes& pixels) {
  Bytes out;
  for (size_t i = 0; i < pixels.size();) {
    size_t run = 1;
    while (i + run < pixels.size() && run < 63 && pixels[i + run] == pixels[i]) ++run;
    // A lone pixel of 0xC0 or above needs a count of one, or a reader would take it for a count
    // itself: 0xC8 is written as 0xC1, 0xC8. The cap of 63 is what six count bits can hold.
    if (run > 1 || pixels[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
    out.push_back(pixels[i]);
    i += run;
  }
  return out;
}

// The width affects only the header's window. Rows are counted from the pixels at 320 bytes each,
// so a test can state a false width over sound data.
Bytes MakePcx(const Bytes& pixels, int width, int xmin, int ymin) {
  const int rows = static_cast<int>(pixels.size() / 320);
  Bytes file(128, 0);
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  PutLe16(file, 4, static_cast<uint32_t>(xmin));
  PutLe16(file, 6, static_cast<uint32_t>(ymin));
  PutLe16(file, 8, static_cast<uint32_t>(xmin + width - 1));
  PutLe16(file, 10, static_cast<uint32_t>(ymin + rows - 1));
  file[65] = 1;
  PutLe16(file, 66, 320);
  const Bytes data = PcxRle(pixels);
  file.insert(file.end(), data.begin(), data.end());
  file.push_back(12);
  for (int i = 0; i < 256; ++i) {
    const Rgb c = TableColour(i);
    file.insert(file.end(), c.begin(), c.end());
  }
  return file;
}

// New codes go above the bits still waiting, and full bytes leave from the bottom. Putting 256 and
// then 5 in 9 bits each yields 0x00, 0x0B with two bits left over. A code must fit its size, or
// its upper bits would run into the next one.
void CodePacker::Put(int code, int size) {
  bits_ |= static_cast<uint32_t>(code) << count_;
  count_ += size;
  while (count_ >= 8) {
    bytes_.push_back(static_cast<uint8_t>(bits_));
    bits_ >>= 8;
    count_ -= 8;
  }
}

// Leftover bits are padded with zeros in a copy, so the packer itself is unchanged. 600 bytes
// become blocks of 255, 255 and 90 and a zero; no bytes give just the zero. The block size must be
// 1 to 255, as the length is a single byte.
Bytes CodePacker::SubBlocks(size_t block_size) const {
  Bytes data = bytes_;
  if (count_ > 0) data.push_back(static_cast<uint8_t>(bits_));
  Bytes out;
  for (size_t i = 0; i < data.size(); i += block_size) {
    const size_t n = std::min(block_size, data.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
               data.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  out.push_back(0);
  return out;
}

// The encoder numbers its strings as the decoder will, and follows the
// decoder's code size: the decoder adds a string for every code but the first
// after a clear and widens its codes when the next free number passes the mask.
Bytes LzwEncode(const Bytes& pixels, int minimum_code_size, bool clear_when_full) {
  // With a minimum code size of 8, clear is 256, end is 257 and strings start at 258. Pixels must
  // be below clear, or they would be read as one of these codes.
  const int clear = 1 << minimum_code_size;
  CodePacker packer;
  int size = 0, mask = 0, decoder_next = 0, next = 0;
  bool first = true;
  std::map<std::pair<int, int>, int> table;
  auto reset = [&] {
    size = minimum_code_size + 1;
    mask = (1 << size) - 1;
    decoder_next = next = clear + 2;
    first = true;
    table.clear();
  };
  auto send = [&](int code) {
    packer.Put(code, size);
    // Runs after the code is packed, so a wider size applies from the next code on. From 258, the
    // 255th code after a clear brings decoder_next to 512, past the mask of 511, and codes become
    // 10 bits wide. At 12 bits the width stays.
    if (!first && decoder_next < 4096 && ++decoder_next > mask && size < 12) {
      ++size;
      mask = 2 * mask + 1;
    }
    first = false;
  };
  reset();
  // Goes round send because a clear adds no string in the decoder and must not count as the first
  // code.
  packer.Put(clear, size);
  int prefix = -1;
  for (const uint8_t p : pixels) {
    if (prefix < 0) {
      prefix = p;
      continue;
    }
    // Extends the current string while the table knows it. Pixels 1, 1, 1 with a minimum size of 2
    // send 1, then 6, the string just added, between clear (4) and end (5).
    if (auto it = table.find({prefix, p}); it != table.end()) {
      prefix = it->second;
      continue;
    }
    send(prefix);
    if (next < 4096) table[{prefix, p}] = next++;
    if (next == 4096 && clear_when_full) {
      // The clear code must still use the old width, so it is packed before the reset. The pending
      // pixel is a plain colour code and remains valid in the emptied table.
      packer.Put(clear, size);
      reset();
    }
    prefix = p;
  }
  // The prefix is still -1 when there were no pixels; the stream then holds clear and end alone.
  if (prefix >= 0) send(prefix);
  packer.Put(clear + 1, size);
  return packer.SubBlocks();
}

// Ten rows come out as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
std::vector<int> InterlacedRowOrder(int height) {
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  std::vector<int> rows;
  for (int pass = 0; pass < 4; ++pass) {
    for (int r = kStart[pass]; r < height; r += kStep[pass]) rows.push_back(r);
  }
  return rows;
}

Bytes Interlace(const Bytes& pixels, int width, int height) {
  Bytes out;
  for (const int r : InterlacedRowOrder(height)) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(r * width);
    out.insert(out.end(), row, row + width);
  }
  return out;
}

GifBuilder::GifBuilder(int screen_width, int screen_height, int table_bits, int aspect,
                       const std::string& version)
    : bytes_(version.begin(), version.end()) {
  bytes_.resize(13);
  PutLe16(bytes_, 6, static_cast<uint32_t>(screen_width));
  PutLe16(bytes_, 8, static_cast<uint32_t>(screen_height));
  // The low bits store the table size less one: 8 bits give 0x87 for 256 colours. Zero clears the
  // byte and skips the loop below.
  bytes_[10] = static_cast<uint8_t>(table_bits ? 0x80 | (table_bits - 1) : 0);
  bytes_[12] = static_cast<uint8_t>(aspect);
  for (int i = 0; table_bits && i < 1 << table_bits; ++i) {
    const Rgb c = TableColour(i);
    bytes_.insert(bytes_.end(), c.begin(), c.end());
  }
}

// The flag keeps transparent colour 0 apart from no transparency, since both store 0 as the index.
GifBuilder& GifBuilder::Control(int delay, std::optional<int> transparent) {
  Bytes payload = {static_cast<uint8_t>(transparent ? 1 : 0), 0, 0,
                   static_cast<uint8_t>(transparent.value_or(0))};
  PutLe16(payload, 1, static_cast<uint32_t>(delay));
  return Extension(0xF9, payload);
}

// Ignores the image's pixels and checks nothing, so hand-made code sequences can be paired with a
// descriptor of choice.
GifBuilder& GifBuilder::ImageWithData(const GifImage& image, const Bytes& data) {
  Bytes descriptor(10, 0);
  descriptor[0] = 0x2C;
  PutLe16(descriptor, 1, static_cast<uint32_t>(image.left));
  PutLe16(descriptor, 3, static_cast<uint32_t>(image.top));
  PutLe16(descriptor, 5, static_cast<uint32_t>(image.width));
  PutLe16(descriptor, 7, static_cast<uint32_t>(image.height));
  const int bits = image.local_table_bits;
  descriptor[9] =
      static_cast<uint8_t>((image.interlaced ? 0x40 : 0) | (bits ? 0x80 | (bits - 1) : 0));
  Raw(descriptor);
  for (int i = 0; bits && i < 1 << bits; ++i) {
    const Rgb c = LocalColour(i);
    bytes_.insert(bytes_.end(), c.begin(), c.end());
  }
  bytes_.push_back(static_cast<uint8_t>(image.minimum_code_size));
  return Raw(data);
}

GifBuilder& GifBuilder::Image(const GifImage& image) {
  const Bytes stored =
      image.interlaced ? Interlace(image.pixels, image.width, image.height) : image.pixels;
  return ImageWithData(image, LzwEncode(stored, image.minimum_code_size));
}

GifBuilder& GifBuilder::Extension(uint8_t label, const Bytes& payload) {
  bytes_.push_back(0x21);
  bytes_.push_back(label);
  CodePacker blocks;
  // Eight-bit codes make the packer a plain byte buffer, reused here for its splitting into
  // sub-blocks.
  for (const uint8_t b : payload) blocks.Put(b, 8);
  return Raw(blocks.SubBlocks());
}

GifBuilder& GifBuilder::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// Adds the trailer to a copy, so the builder can take more blocks and be finished again.
Bytes GifBuilder::Finish() const {
  Bytes out = bytes_;
  out.push_back(0x3B);
  return out;
}

}  // namespace mode13::fixture
