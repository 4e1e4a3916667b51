#include "imagefile/gif_lzw.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Under AddressSanitizer (make asan, the fuzzers) the string tables, which
// are deliberately left unset, start poisoned, and each entry is unpoisoned
// as it is written; a clear code poisons the strings again. A read of an
// entry that no code of the current table has written is then reported.
// Elsewhere the marks are nothing.
#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace mode13 {
namespace {

// Entries from `first` on are unset; entries are written in ascending order,
// which the sanitizer's marks (a set prefix of each 8 bytes) can follow.
template <class Entries>
void MarkUnset(Entries& entries, size_t first) {
  ASAN_POISON_MEMORY_REGION(entries.data() + first, (entries.size() - first) * sizeof entries[0]);
}

template <class Entries>
void MarkSet(Entries& entries, size_t entry) {
  ASAN_UNPOISON_MEMORY_REGION(entries.data() + entry, sizeof entries[0]);
}

// The 8-byte pieces of the strings are held as numbers whose lowest byte comes first.
static_assert(std::endian::native == std::endian::little);

uint64_t Load64(const uint8_t* from) {
  uint64_t value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

void Store64(uint8_t* to, uint64_t value) {
  std::memcpy(to, &value, sizeof value);
}

}  // namespace

GifLzw::GifLzw(ByteSource& file, int minimum_code_size)
    : file_(file),
      // Left unset: only what the codes reach is written before it is read
      // (the web build's library has no make_unique_for_overwrite).
      tables_(new Tables),
      clear_code_(1 << minimum_code_size) {
  Tables& t = *tables_;
  MarkUnset(t.last_bytes, 0);
  MarkUnset(t.info, 0);
  for (uint32_t code = 0; code < static_cast<uint32_t>(std::min(clear_code_, 256)); ++code) {
    MarkSet(t.last_bytes, code);
    MarkSet(t.info, code);
    t.last_bytes[code] = code;
    t.info[code] = code << kFirstShift;
  }
  // Codes from 256 up to the clear code name no colour (minimum code sizes
  // above 8): their entries carry a length no string has.
  for (int code = 256; code < clear_code_; ++code) {
    MarkSet(t.info, static_cast<size_t>(code));
    t.info[static_cast<size_t>(code)] = kNoColour;
  }
  code_size_ = static_cast<int>(std::bit_width(static_cast<unsigned>(clear_code_)));
}

void GifLzw::Gather() {
  Tables& t = *tables_;
  const size_t left = input_end_ - input_at_;
  std::memmove(t.input.data(), t.input.data() + input_at_, left);
  input_at_ = 0;
  input_end_ = left;
  while (!terminated_ && kInputSize - input_end_ >= 255) {
    const uint8_t length = file_.Byte();
    if (length == 0) {
      terminated_ = true;
      break;
    }
    // A sub-block cut short by the end of the file reads as zeros.
    const std::span<const uint8_t> block = file_.Take(length);
    std::memcpy(&t.input[input_end_], block.data(), block.size());
    std::memset(&t.input[input_end_ + block.size()], 0, length - block.size());
    input_end_ += length;
  }
}

void GifLzw::SkipRest() {
  if (terminated_) return;
  while (const uint8_t length = file_.Byte()) file_.Skip(length);
  terminated_ = true;
}

// Writes the pieces from the last to the first; the last may write up to 7
// bytes past the string's end.
void GifLzw::WriteString(const Tables& t, int code, uint32_t info, uint8_t* to) {
  uint8_t* piece = to + ((info & kLengthMask) & ~7u);
  for (;;) {
    Store64(piece, t.last_bytes[static_cast<size_t>(code)]);
    if (piece == to) return;
    piece -= 8;
    code = static_cast<int>(info >> kHeadShift & kLengthMask);
    info = t.info[static_cast<size_t>(code)];
  }
}

GifLzw::Event GifLzw::Read(uint8_t* out, size_t count, size_t& produced) {
  return out != nullptr ? Decode<true>(out, count, produced) : Decode<false>(out, count, produced);
}

// The loop once for writing the strings out and once for counting them off,
// so that neither tests which it does for every code.
template <bool kWrite>
GifLzw::Event GifLzw::Decode(uint8_t* out, size_t count, size_t& produced_out) {
  Tables& t = *tables_;
  const size_t spilled = std::min(count, spill_end_ - spill_at_);
  if (kWrite) std::memcpy(out, &t.spill[spill_at_], spilled);
  spill_at_ += spilled;
  // Where the next pixel goes (when they are written) and how many are still asked for.
  uint8_t* to = kWrite ? out + spilled : nullptr;
  size_t left = count - spilled;

  // The state lives in locals while codes are read.
  uint64_t bits = bits_;
  int bit_count = bit_count_;
  int code_size = code_size_;
  uint32_t mask = (1u << code_size) - 1;
  int next_free = next_free_;
  int previous = previous_;
  uint32_t previous_info = t.info[static_cast<size_t>(previous)];
  uint64_t previous_last = t.last_bytes[static_cast<size_t>(previous)];
  // Members copied: the bytes written to `out` might alias them otherwise.
  const int clear_code = clear_code_;
  const uint8_t* at = t.input.data() + input_at_;
  const uint8_t* end = t.input.data() + input_end_;
  Event event = Event::kPixels;
  while (left > 0) {
    if (bit_count < code_size) {
      if (end - at >= 8) {
        // Eight bytes OR-ed in above the bits held: where those bits reach
        // past bit_count they are these same stream bits, and the bytes
        // that are loaded but not counted stay for the next refill. Only
        // whole bytes are counted: 7 while bit_count is below 8, 6 for 8
        // to 15, so the count becomes bit_count + 56 or + 48, which is
        // bit_count | 56 for any bit_count below 16. A refill comes only
        // below the code size, so this holds while codes have at most 12
        // bits.
        bits |= Load64(at) << bit_count;
        at += static_cast<size_t>(63 - bit_count) >> 3;
        bit_count |= 56;
      } else {
        input_at_ = static_cast<size_t>(at - t.input.data());
        Gather();
        at = t.input.data() + input_at_;
        end = t.input.data() + input_end_;
        while (bit_count < code_size && at < end) {
          bits |= static_cast<uint64_t>(*at++) << bit_count;
          bit_count += 8;
        }
        if (bit_count < code_size) {
          event = Event::kDataEnded;
          break;
        }
      }
    }
    const int code = static_cast<int>(bits & mask);
    bits >>= code_size;
    bit_count -= code_size;

    // One test for everything but a code after a string: a next free code
    // of kAfterClear makes every code take this way.
    if (static_cast<unsigned>(code - clear_code) < 2 || code > next_free) {
      if (code == clear_code) {
        MarkUnset(t.info, static_cast<size_t>(clear_code) + 2);
        MarkUnset(t.last_bytes, static_cast<size_t>(clear_code) + 2);
        // A colour index, so that the next call reads a set entry for it.
        previous = 0;
        next_free = kAfterClear;
        code_size = static_cast<int>(std::bit_width(static_cast<unsigned>(clear_code)));
        mask = (1u << code_size) - 1;
        continue;
      }
      if (code == clear_code + 1) {  // the end code
        event = Event::kEnd;
        break;
      }
      // After a clear code only single colour indices can follow.
      if (next_free != kAfterClear || code >= clear_code) {
        event = Event::kBadCode;
        break;
      }
      if (code > 255) {
        event = Event::kBadColour;
        break;
      }
      // The first colour index after a clear code: no string to extend.
      next_free = clear_code + 2;
    } else if (next_free < kTableSize) {
      // The new string: the previous one and the first byte of this one. It
      // is stored first, so that a code naming it (the string not yet in the
      // table) is written like any other. The previous string's entry is at
      // hand from its own turn.
      const uint32_t length_less_one = (previous_info & kLengthMask) + 1;
      const uint32_t in_piece = length_less_one & 7;
      uint32_t head = previous_info >> kHeadShift & kLengthMask;
      uint64_t last_bytes = previous_last;
      if (in_piece == 0) {  // a new piece
        head = static_cast<uint32_t>(previous);
        last_bytes = 0;
      }
      const uint32_t first_of_code =
          code == next_free ? previous_info : t.info[static_cast<size_t>(code)];
      const auto added = static_cast<size_t>(next_free);
      MarkSet(t.info, added);
      MarkSet(t.last_bytes, added);
      t.info[added] = (previous_info & kFirstMask) | head << kHeadShift | length_less_one;
      t.last_bytes[added] = last_bytes | static_cast<uint64_t>(first_of_code >> kFirstShift)
                                             << (8 * in_piece);
      if (++next_free > static_cast<int>(mask) && code_size < 12) {
        ++code_size;
        mask = 2 * mask + 1;
      }
    }
    previous = code;

    const uint32_t info = t.info[static_cast<size_t>(code)];
    if (info == kNoColour) {
      event = Event::kBadColour;
      break;
    }
    previous_info = info;
    previous_last = t.last_bytes[static_cast<size_t>(code)];
    const size_t length = (info & kLengthMask) + 1u;
    if (length <= left) {
      if (kWrite) {
        // Most strings are one piece long.
        if (length <= 8) {
          Store64(to, previous_last);
        } else {
          WriteString(t, code, info, to);
        }
        to += length;
      }
      left -= length;
    } else {
      // The part that does not fit comes first in the next call.
      WriteString(t, code, info, t.spill.data());
      spill_at_ = left;
      spill_end_ = length;
      if (kWrite) std::memcpy(to, t.spill.data(), left);
      left = 0;
    }
  }
  bits_ = bits;
  bit_count_ = bit_count;
  code_size_ = code_size;
  next_free_ = next_free;
  previous_ = previous;
  input_at_ = static_cast<size_t>(at - t.input.data());
  input_end_ = static_cast<size_t>(end - t.input.data());
  produced_out = count - left;
  return event;
}

}  // namespace mode13
