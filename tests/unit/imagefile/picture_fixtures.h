#pragma once
// Small picture files built in the tests, byte by byte, with encoders written
// for the tests alone: BMP with bottom-up padded rows, PCX with run-length
// data, GIF with an LZW encoder and a packer for hand-picked code sequences.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mode13::fixture {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

void PutLe16(Bytes& bytes, size_t offset, uint32_t value);
void PutLe32(Bytes& bytes, size_t offset, uint32_t value);

// A colour table entry that differs from its neighbours in every component.
Rgb TableColour(int entry);

// An 8-bit BMP of `pixels` (top row first), its rows padded with `padding`,
// colour table entries TableColour(i) stored as blue, green, red, 0.
Bytes MakeBmp(int width, int height, const Bytes& pixels, uint8_t padding = 0xEE);

// A 256-colour PCX of 320-byte rows whose palette is TableColour(i); the
// header's window is (xmin, ymin)-(xmin + width - 1, ymin + rows - 1).
Bytes MakePcx(const Bytes& pixels, int width = 320, int xmin = 0, int ymin = 0);
// The run-length encoding of `pixels` as a simple encoder writes it: runs of
// up to 63, literal bytes below 0xC0 alone, others as a run of one.
Bytes PcxRle(const Bytes& pixels);

// LZW codes packed least significant bit first.
class CodePacker {
 public:
  void Put(int code, int size);
  // The packed bytes as data sub-blocks of at most `block_size` bytes and the terminator.
  Bytes SubBlocks(size_t block_size = 255) const;

 private:
  Bytes bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

// GIF LZW data (sub-blocks and terminator) for `pixels`, with a clear code
// first and, unless `clear_when_full` is false, whenever the table fills.
Bytes LzwEncode(const Bytes& pixels, int minimum_code_size, bool clear_when_full = true);

// The rows of an interlaced GIF image in the order the file holds them.
std::vector<int> InterlacedRowOrder(int height);
// Rows of a width x height picture in the order an interlaced GIF stores them.
Bytes Interlace(const Bytes& pixels, int width, int height);

struct GifImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Bytes pixels;  // top row first; interlaced images are reordered by the builder
  bool interlaced = false;
  int minimum_code_size = 8;
  int local_table_bits = 0;  // 0: none; else 2^bits entries of LocalColour(i)
};

// An image descriptor without pixels, for images whose data is given as it is.
GifImage Area(int left, int top, int width, int height, int minimum_code_size = 8);

Rgb LocalColour(int entry);

class GifBuilder {
 public:
  // A global table of 2^table_bits entries of TableColour(i); 0 for none.
  GifBuilder(int screen_width, int screen_height, int table_bits = 8, int aspect = 0,
             const std::string& version = "GIF89a");

  GifBuilder& Control(int delay, std::optional<int> transparent = std::nullopt);
  GifBuilder& Image(const GifImage& image);
  // An image descriptor followed by LZW data given as they are.
  GifBuilder& ImageWithData(const GifImage& image, const Bytes& data);
  GifBuilder& Extension(uint8_t label, const Bytes& payload);
  GifBuilder& Raw(const Bytes& bytes);
  Bytes Finish() const;  // with the trailer
  const Bytes& Unfinished() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace mode13::fixture
