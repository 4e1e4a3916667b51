#include "imagefile/gif_lzw.h"

#include <bit>

namespace mode13 {

GifLzw::GifLzw(ByteSource& file, int minimum_code_size)
    : file_(file),
      clear_code_(1 << minimum_code_size),
      end_code_(clear_code_ + 1),
      first_free_(clear_code_ + 2) {
  for (int code = 0; code < clear_code_; ++code) length_[static_cast<size_t>(code)] = 1;
  Reset();
}

void GifLzw::Reset() {
  next_free_ = first_free_;
  code_size_ = static_cast<int>(std::bit_width(static_cast<unsigned>(clear_code_)));
  mask_ = (1 << code_size_) - 1;
  expect_first_ = true;
}

uint8_t GifLzw::NextDataByte() {
  if (block_position_ >= block_length_) {
    block_length_ = file_.Byte();
    if (block_length_ == 0) {
      data_ended_ = true;
      return 0;
    }
    block_ = file_.Take(block_length_);
    block_position_ = 0;
  }
  // A sub-block cut short by the end of the file reads as zeros.
  const size_t at = block_position_++;
  return at < block_.size() ? block_[at] : 0;
}

int GifLzw::ReadCode() {
  if (bits_left_ == 0) {
    current_byte_ = NextDataByte();
    bits_left_ = 8;
  }
  int code = current_byte_ >> (8 - bits_left_);
  while (bits_left_ < code_size_) {
    current_byte_ = NextDataByte();
    code |= current_byte_ << bits_left_;
    bits_left_ += 8;
  }
  bits_left_ -= code_size_;
  return code & mask_;
}

bool GifLzw::Expand(int code) {
  const bool pending = code == next_free_;
  const int length = pending ? length_[previous_] + 1 : length_[code];
  size_t at = out_length_ + static_cast<size_t>(length);
  int current = code;
  if (pending) {  // the string of the previous code plus its own first character
    out_[--at] = static_cast<uint8_t>(first_char_);
    current = previous_;
  }
  // Every defined entry's prefix is a smaller code, so the chain ends.
  while (current >= first_free_) {
    out_[--at] = suffix_[current];
    current = prefix_[current];
  }
  if (current > 255) return false;
  out_[--at] = static_cast<uint8_t>(current);
  first_char_ = current;
  out_length_ += static_cast<size_t>(length);
  return true;
}

GifLzw::Event GifLzw::Next() {
  if (event_kept_) {
    event_kept_ = false;
    return kept_event_;
  }
  out_length_ = 0;
  for (;;) {
    const Event event = NextCode();
    if (event != Event::kPixels) {
      if (out_length_ == 0) return event;
      event_kept_ = true;
      kept_event_ = event;
      return Event::kPixels;
    }
    if (out_length_ + kTableSize > out_.size()) return Event::kPixels;
  }
}

GifLzw::Event GifLzw::NextCode() {
  for (;;) {
    const int code = ReadCode();
    if (data_ended_) return Event::kDataEnded;
    if (code == end_code_) return Event::kEnd;
    if (code == clear_code_) {
      Reset();
      continue;
    }
    if (expect_first_) {
      // No string is defined yet: only single colour indices can follow.
      if (code >= first_free_) return Event::kBadCode;
      if (code > 255) return Event::kBadColour;
      expect_first_ = false;
      previous_ = first_char_ = code;
      out_[out_length_++] = static_cast<uint8_t>(code);
      return Event::kPixels;
    }
    if (code > next_free_) return Event::kBadCode;
    // Every string begins with a single colour index, so checking that one suffices.
    if (!Expand(code)) return Event::kBadColour;
    if (next_free_ < kTableSize) {
      prefix_[next_free_] = static_cast<uint16_t>(previous_);
      suffix_[next_free_] = static_cast<uint8_t>(first_char_);
      length_[next_free_] = static_cast<uint16_t>(length_[previous_] + 1);
      ++next_free_;
      if (next_free_ > mask_ && code_size_ < 12) {
        ++code_size_;
        mask_ = 2 * mask_ + 1;
      }
    }
    previous_ = code;
    return Event::kPixels;
  }
}

}  // namespace mode13
