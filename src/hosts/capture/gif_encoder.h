#pragma once
// GIF89a output, the pieces of a file appended to a byte buffer: the header
// with its global colour table (and the NETSCAPE2.0 block that makes an
// animation loop forever), one image with its graphic control block, the
// trailer. The pixels are coded with the GIF variant of LZW: codes of 9 to 12
// bits (for 8-bit indices; fewer for fewer colours), least significant bit first, in sub-blocks of
// at most 255 bytes; a clear code when the table is full.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mode13 {

using GifPalette = std::array<std::array<uint8_t, 3>, 256>;

// The header byte that tells a viewer each pixel is 5/6 as wide as it is
// tall, as 320 x 200 (and 640 x 400) fill a 4:3 monitor: (38 + 15) / 64.
constexpr uint8_t kGifAspect5To6 = 38;

void AppendGifHeader(std::vector<uint8_t>& out, int width, int height, uint8_t aspect,
                     const GifPalette& global, bool loop_forever);

struct GifImage {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;    // width * height indices, row after row
  const GifPalette* local = nullptr;  // its own colour table, or the global one
  int delay = 0;                      // hundredths of a second, up to 65535
  int transparent = -1;               // the index that leaves the pixel as it was
  int local_size = 256;               // entries of the local table stored: 2, 4, ... 256
  int code_size = 8;                  // bits of the indices, 2..8 (2 for 1-bit pictures)
};

// Codings of the same pixels run one after another, each measured against
// the best so far as it goes: one that passes `limit` bytes, or whose LZW
// data at a checkpoint (every kPaceStep pixels) is longer than the best's
// there by more than 1/16 and 1 KB (and what its shorter header saves),
// gives up. The slack keeps codings that catch up late, as when the
// unchanged pixels gather in one part of the rectangle.
struct GifLzwRace {
  static constexpr size_t kPaceStep = 4096;
  size_t limit = SIZE_MAX;      // bytes of `out` at most
  size_t from = 0;              // where in `out` the image began
  uint32_t header = 0;          // this coding's bytes before its LZW data
  uint32_t rival_header = 0;    // the best coding's
  std::vector<uint32_t> rival;  // the best coding's LZW bytes at each checkpoint
  std::vector<uint32_t> pace;   // this coding's, filled as it goes
};

// Codes indices with LZW. The table is kept between calls: a code for every
// (prefix code, index) pair, looked up directly, and only the entries set
// are undone at a clear, so a coder made once codes frame after frame
// without allocating.
class GifLzwCoder {
 public:
  // Appends the LZW data of indices below 2^code_size: the minimum code size
  // byte, the sub-blocks and the terminator. In a race, gives up (returning
  // false, `out` partly written) as soon as the coding falls behind.
  bool Append(std::vector<uint8_t>& out, std::span<const uint8_t> pixels, int code_size,
              GifLzwRace* race = nullptr);

 private:
  std::vector<uint16_t> codes_;  // [prefix << code_size | index]: its code, 0 for none
  std::vector<uint32_t> set_;    // the entries set since the last clear
};

// The graphic control block (disposal: leave in place) and the image.
bool AppendGifImage(std::vector<uint8_t>& out, const GifImage& image, GifLzwCoder& coder,
                    GifLzwRace* race = nullptr);
void AppendGifImage(std::vector<uint8_t>& out, const GifImage& image);

void AppendGifTrailer(std::vector<uint8_t>& out);

// The LZW data of indices below 2^code_size: the minimum code size byte, the
// sub-blocks and the terminator.
void AppendGifLzw(std::vector<uint8_t>& out, std::span<const uint8_t> pixels, int code_size = 8);

// The entries of a table of `colours` colours as stored (a power of two, at
// least 2), and the code size for its indices.
int GifTableSize(int colours);
int GifCodeSize(int table_size);

}  // namespace mode13
