/*
 * Serves reads that the bytes in memory cannot satisfy: sequential reads move the window along the
 * file, while fields at fixed offsets leave window and position alone.
 */
#include "imagefile/byte_source.h"

#include <algorithm>
#include <array>

namespace mode13 {

void ByteSource::Fetch(size_t count) {
  const size_t position = Position();
  if (!file_ || position >= size_) return;
  // Near the end of the file what remains is enough: with the last 3 bytes held, a request for
  // 1024 fetches nothing.
  const bool holds =
      at_ <= window_.size() && window_.size() - at_ >= std::min(count, size_ - position);
  if (holds) return;
  window_ = file_->Piece(position, count);
  base_ = position;
  at_ = 0;
}

uint8_t ByteSource::ByteAfterWindow() {
  Fetch(1);
  if (at_ < window_.size()) return window_[at_++];
  Advance(1);
  return 0;
}

std::span<const uint8_t> ByteSource::TakeBeyondWindow(size_t count) {
  Fetch(count);
  // A seek or skip can leave at_ beyond the window; unclamped, the subtraction below would wrap.
  const size_t start = std::min(at_, window_.size());
  const size_t available = std::min(count, window_.size() - start);
  Advance(count);
  return window_.subspan(start, available);
}

uint32_t ByteSource::FieldAt(size_t offset, size_t width) const {
  if (offset > size_ || size_ - offset < width) return 0;
  std::array<uint8_t, 4> read{};
  const uint8_t* bytes = read.data();
  if (offset >= base_ && offset - base_ <= window_.size() &&
      window_.size() - (offset - base_) >= width) {
    bytes = window_.data() + (offset - base_);
  } else {  // only a file's piece can leave out a byte of the file
    file_->ReadAt(offset, std::span(read).first(width));
  }
  uint32_t value = 0;
  // Runs from the highest byte down: hex 36 04 gives 0x04, then 0x0436, 1078.
  for (size_t i = width; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

}  // namespace mode13
