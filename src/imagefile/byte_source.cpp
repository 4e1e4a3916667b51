/*
 * Reads clamped to the file's bytes: Take advances the shared position, FieldAt leaves it alone.
 */
#include "imagefile/byte_source.h"

#include <algorithm>

namespace mode13 {

std::span<const uint8_t> ByteSource::Take(size_t count) {
  const size_t start = std::min(position_, bytes_.size());
  const size_t available = std::min(count, bytes_.size() - start);
  // Stops at SIZE_MAX; a wrapped sum could land back inside the file.
  position_ = count > SIZE_MAX - position_ ? SIZE_MAX : position_ + count;
  return bytes_.subspan(start, available);
}

uint32_t ByteSource::FieldAt(size_t offset, size_t width) const {
  // Subtracts because offset + width could overflow.
  if (offset > bytes_.size() || bytes_.size() - offset < width) return 0;
  uint32_t value = 0;
  // Highest byte first: 34 12 gives 0x1234.
  for (size_t i = width; i-- > 0;) value = value << 8 | bytes_[offset + i];
  return value;
}

}  // namespace mode13
