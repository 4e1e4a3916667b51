#pragma once
// The GIF variant of LZW: variable-length codes of up to 12 bits, packed least
// significant bit first into data sub-blocks (a length byte 1..255 and that
// many bytes; length 0 ends the data). Code 2^m clears the table, 2^m + 1 ends
// the image, and new strings are numbered from 2^m + 2 up to 4095; a full table
// is kept until the next clear code.
#include <array>
#include <cstdint>
#include <span>

#include "imagefile/byte_source.h"

namespace mode13 {

constexpr int kGifMaxMinimumCodeSize = 11;  // 12-bit codes at most

class GifLzw {
 public:
  enum class Event {
    kPixels,     // Pixels() holds the string of the code just read
    kEnd,        // the end code
    kBadCode,    // a code that names no string yet
    kBadColour,  // a colour index above 255 (minimum code sizes above 8)
    kDataEnded,  // the data sub-blocks ended while a code was read
  };

  // Reads its data sub-blocks from the file's position; the minimum code size
  // must be 0..kGifMaxMinimumCodeSize.
  GifLzw(ByteSource& file, int minimum_code_size);

  // kPixels gathers the strings of many codes at once; an event that ends
  // them is kept back and given by the following call.
  Event Next();
  // The colour indices of the strings just read, in order; valid until the next call.
  std::span<const uint8_t> Pixels() const {
    return std::span<const uint8_t>(out_).first(out_length_);
  }

 private:
  static constexpr int kTableSize = 4096;

  void Reset();
  uint8_t NextDataByte();
  int ReadCode();
  // Reads one code; kPixels when its string was appended to out_.
  Event NextCode();
  // Appends the string of `code` to out_; `code` is a defined string or next_free_.
  // False when the string starts with a colour index above 255.
  bool Expand(int code);

  ByteSource& file_;
  const int clear_code_;
  const int end_code_;
  const int first_free_;
  int next_free_ = 0;
  int code_size_ = 0;
  int mask_ = 0;
  int previous_ = 0;
  int first_char_ = 0;
  bool expect_first_ = true;  // the next code starts afresh: after a clear or at the start

  uint8_t current_byte_ = 0;
  int bits_left_ = 0;
  std::span<const uint8_t> block_;  // the sub-block's bytes that the file holds
  size_t block_length_ = 0;
  size_t block_position_ = 0;
  bool data_ended_ = false;

  std::array<uint16_t, kTableSize> prefix_{};
  std::array<uint8_t, kTableSize> suffix_{};
  std::array<uint16_t, kTableSize> length_{};  // of each string; single colour indices are 1
  // Room for several strings, so that a batch ends only with one of at most
  // kTableSize indices still fitting; each string is built backwards from its end.
  std::array<uint8_t, 4 * kTableSize> out_{};
  size_t out_length_ = 0;
  bool event_kept_ = false;
  Event kept_event_ = Event::kPixels;
};

}  // namespace mode13
