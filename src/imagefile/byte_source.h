#pragma once
// The bytes of a picture file, read in order or at fixed offsets, from memory
// or from a file read in pieces. Reads past the end give zeros, as the
// readers' file rules ask; a reader that must tell a short file from zero
// bytes asks for the size or what is left. Spans that Take gives are valid
// until the next read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/file_reader.h"

namespace mode13 {

class ByteSource {
 public:
  explicit ByteSource(std::span<const uint8_t> bytes) : window_(bytes), size_(bytes.size()) {}
  // Reads `file`, which must outlive the source.
  explicit ByteSource(FileReader& file) : window_(file.Whole()), size_(file.Size()), file_(&file) {}

  size_t Size() const { return size_; }
  size_t Position() const { return base_ + at_; }
  // The position may lie past the end; reads there give zeros.
  void Seek(size_t position) {
    if (position >= base_) {
      at_ = position - base_;
    } else {  // only a file's piece starts past 0: the next read fetches another
      window_ = {};
      base_ = position;
      at_ = 0;
    }
  }

  uint8_t Byte() { return at_ < window_.size() ? window_[at_++] : ByteAfterWindow(); }
  // Little-endian 16-bit value.
  uint16_t Word() {
    const uint8_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  // Up to `count` bytes from the position, fewer where the file ends; advances by `count`.
  std::span<const uint8_t> Take(size_t count) {
    // Bytes already in memory (all of them, for a copy) are taken on the spot.
    if (at_ <= window_.size() && window_.size() - at_ >= count) {
      const std::span<const uint8_t> taken = window_.subspan(at_, count);
      at_ += count;
      return taken;
    }
    return TakeBeyondWindow(count);
  }
  void Skip(size_t count) { Advance(count); }

  // Little-endian fields at fixed offsets, 0 when not wholly inside the file.
  uint8_t U8At(size_t offset) const { return FieldAt(offset, 1); }
  uint16_t U16At(size_t offset) const { return static_cast<uint16_t>(FieldAt(offset, 2)); }
  uint32_t U32At(size_t offset) const { return FieldAt(offset, 4); }

  // Whether the file turned out shorter than it was when it was opened (it
  // shrank while it was read) or could not be read: the bytes were not its own.
  bool ReadFailed() const { return file_ && file_->Failed(); }

 private:
  uint8_t ByteAfterWindow();
  std::span<const uint8_t> TakeBeyondWindow(size_t count);
  // Makes the window start at the position and hold `count` bytes, or all
  // that the file has from there, when it does not yet.
  void Fetch(size_t count);
  void Advance(size_t count) {
    const size_t room = SIZE_MAX - Position();
    at_ += count < room ? count : room;
  }
  uint32_t FieldAt(size_t offset, size_t width) const;

  std::span<const uint8_t> window_;  // the bytes from base_ on that are in memory
  size_t base_ = 0;
  size_t at_ = 0;  // the position, from base_
  size_t size_;
  FileReader* file_ = nullptr;  // none for bytes in memory
};

}  // namespace mode13
