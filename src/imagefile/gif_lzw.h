#pragma once
// The GIF variant of LZW: variable-length codes of up to 12 bits, packed least
// significant bit first into data sub-blocks (a length byte 1..255 and that
// many bytes; length 0 ends the data). Code 2^m clears the table, 2^m + 1 ends
// the image, and new strings are numbered from 2^m + 2 up to 4095; a full table
// is kept until the next clear code.
//
// For speed, the sub-blocks' bytes are gathered into a buffer that is read 64
// bits at a time, and every string is kept in pieces of 8 bytes: a string of
// length L holds its bytes from 8 x ((L - 1) / 8) on, and names the string
// of its first 8 x ((L - 1) / 8) bytes, so that writing a string copies 8
// bytes per step instead of one per step of its prefix chain.
//
// A worked example: minimum code size 2 (clear 4, end 5), the pixels
// 0 1 2 3 and then a run of colour 3, coded 4 0 1 2 3 9 10 ... 15 16 ...
//
//   code  string       length - 1  head  last piece (first byte lowest)
//     6   01                1        -    01
//     9   33                1        -    33
//    15   33333333          7        -    33333333
//    16   333333333         8       15    3          a new piece: head = 15
//    17   3333333333        9       15    33         16's head, 16's piece + 3
//
// A new string is the previous code's string and one byte: at length - 1 =
// 8 k it starts a piece whose head is the previous code, otherwise it keeps
// the previous head and adds the byte to the previous last piece. Writing
// code 17 stores its piece at 8 (two bytes and six zeros that the next
// string or the slack takes) and then 15's piece at 0: two stores for ten
// bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "imagefile/byte_source.h"

namespace mode13 {

constexpr int kGifMaxMinimumCodeSize = 11;  // 12-bit codes at most

class GifLzw {
 public:
  enum class Event {
    kPixels,     // the pixels asked for have all come
    kEnd,        // the end code
    kBadCode,    // a code that names no string yet
    kBadColour,  // a colour index above 255 (minimum code sizes above 8)
    kDataEnded,  // the data sub-blocks ended while a code was read
  };

  // Bytes past the pixels asked for that Read may overwrite.
  static constexpr size_t kSlack = 8;

  // Reads its data sub-blocks from the file's position; the minimum code size
  // must be 0..kGifMaxMinimumCodeSize.
  GifLzw(ByteSource& file, int minimum_code_size);

  // Decodes the next `count` colour indices into `out` (nullptr: counts them
  // off unwritten; strings that fall wholly there are never written out).
  // kPixels when all have come, else the event that came first; `produced`
  // tells how many came before it.
  Event Read(uint8_t* out, size_t count, size_t& produced);

  // Passes over the data left after the image's last code, up to and
  // including the terminator; nothing when the terminator has been read.
  void SkipRest();

 private:
  static constexpr int kTableSize = 4096;
  static constexpr size_t kInputSize = 4096;

  // Of each code: its string's length less one (bits 0-11), the code of the
  // string before its last piece (bits 12-23) and its first byte (24-31),
  // together so that extending a string reads and writes one entry.
  static constexpr uint32_t kLengthMask = 0xFFF;
  static constexpr int kHeadShift = 12;
  static constexpr int kFirstShift = 24;
  static constexpr uint32_t kFirstMask = 0xFFu << kFirstShift;
  static constexpr uint32_t kNoColour = kLengthMask;
  // The next free code after a clear code and at the start, until a colour
  // index has come: no code can be a string then (reader rules
  // GifNoLeadingClear and GifClearAfterClear, imagefile/reader_rules.h).
  static constexpr int kAfterClear = -1;

  // Not cleared for an image: an entry is written before any code reads it.
  struct Tables {
    std::array<uint64_t, kTableSize> last_bytes;  // the last piece, zero past the string's end
    std::array<uint32_t, kTableSize> info;
    std::array<uint8_t, kTableSize + kSlack> spill;  // a string that did not fit in `out`
    std::array<uint8_t, kInputSize + kSlack> input;
  };

  // Moves the unread bytes to the front and gathers whole sub-blocks after them.
  void Gather();
  template <bool kWrite>
  Event Decode(uint8_t* out, size_t count, size_t& produced);
  // `info` is the code's entry of t.info.
  static void WriteString(const Tables& t, int code, uint32_t info, uint8_t* to);

  ByteSource& file_;
  std::unique_ptr<Tables> tables_;
  const int clear_code_;
  int next_free_ = kAfterClear;
  int code_size_ = 0;
  int previous_ = 0;  // the last code read; a string unless next_free_ is kAfterClear

  // The unused bits, the next one lowest. Above bit_count_ they are zeros or
  // the very bits of the stream that follow, so that a refill may OR in
  // bytes that are partly there already.
  uint64_t bits_ = 0;
  int bit_count_ = 0;
  size_t input_at_ = 0;
  size_t input_end_ = 0;
  bool terminated_ = false;  // the data's terminator has been read

  size_t spill_at_ = 0;
  size_t spill_end_ = 0;
};

}  // namespace mode13
