#pragma once
// Our own decoder for the indexed BMPs: 1, 4 and 8 bits per pixel,
// uncompressed or run-length encoded (RLE8, RLE4), with a Windows or an OS/2
// header. It keeps the indices and the palette, so that a picture that fits
// the screen is taken with both unchanged. Other BMPs are left to stb_image.
#include "convert/decoded_picture.h"

namespace mode13::convert {

enum class BmpVerdict { kNotMine, kDecoded, kBroken };

// kNotMine: not an indexed BMP (another decoder may try); kBroken: `error` says why.
BmpVerdict DecodeIndexedBmp(std::span<const uint8_t> bytes, int64_t max_pixels, DecodedPicture& out,
                            std::string& error);

}  // namespace mode13::convert
