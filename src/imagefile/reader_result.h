#pragma once
// The result of a picture reader: 0 for success, otherwise a code whose meaning
// depends on the reader (the codes are listed beside each reader).
#include <cstdint>

namespace mode13 {

using ReaderResult = int16_t;

constexpr ReaderResult kReadOk = 0;

}  // namespace mode13
