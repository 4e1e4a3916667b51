#pragma once
// The bytes of a picture file, read from memory in order or at fixed offsets.
// Reads past the end give zeros, as the readers' file rules ask; a reader that
// must tell a short file from zero bytes asks for the size or what is left.
#include <cstddef>
#include <cstdint>
#include <span>

namespace mode13 {

class ByteSource {
 public:
  explicit ByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return position_; }
  // The position may lie past the end; reads there give zeros.
  void Seek(size_t position) { position_ = position; }

  uint8_t Byte() { return position_ < bytes_.size() ? bytes_[position_++] : (++position_, 0); }
  // Little-endian 16-bit value.
  uint16_t Word() {
    const uint8_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  // Up to `count` bytes from the position, fewer where the file ends; advances by `count`.
  std::span<const uint8_t> Take(size_t count);
  void Skip(size_t count) { position_ += count; }

  // Little-endian fields at fixed offsets, 0 when not wholly inside the file.
  uint8_t U8At(size_t offset) const { return FieldAt(offset, 1); }
  uint16_t U16At(size_t offset) const { return static_cast<uint16_t>(FieldAt(offset, 2)); }
  uint32_t U32At(size_t offset) const { return FieldAt(offset, 4); }

 private:
  uint32_t FieldAt(size_t offset, size_t width) const;

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace mode13
