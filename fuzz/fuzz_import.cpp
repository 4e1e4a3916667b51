// The import on arbitrary bytes: decoding (stb_image and our indexed BMP
// decoder), fitting, quantizing with each dither and encoding the BMP. The
// pixel limit is lower than the program's so that inputs claiming huge
// pictures stay quick; the limit's own check is the same code.
#include <cstddef>
#include <cstdint>
#include <span>

#include "convert/convert_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  mode13::convert::ConvertOptions options;
  options.max_pixels = int64_t{1} << 22;
  constexpr mode13::Dither kDithers[] = {mode13::Dither::kNone, mode13::Dither::kOrdered,
                                         mode13::Dither::kDiffusion};
  options.dither = kDithers[size % 3];
  const mode13::convert::Converted out = mode13::convert::ConvertPicture(bytes, options);
  if (out.bmp.empty() == out.error.empty()) __builtin_trap();  // exactly one of the two
  mode13::convert::ReadersTake("BMP", bytes);
  return 0;
}
