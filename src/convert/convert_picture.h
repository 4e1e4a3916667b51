#pragma once
// A picture file of another format to the screen's BMP: decode, fit, take
// exactly or quantize, encode. The one conversion of every host and of
// `--convert`.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/decoded_picture.h"
#include "convert/screen_bmp.h"
#include "editor/import_settings.h"

namespace mode13::convert {

struct ConvertOptions {
  Dither dither = Dither::kDiffusion;
  int64_t max_pixels = kMaxPixels;
  // The file format ConvertFile writes the screen in; the BMP when none.
  std::vector<uint8_t> (*encode)(const ScreenPicture& screen) = nullptr;
};

struct Converted {
  std::vector<uint8_t> bmp;  // empty on failure
  std::string error;         // one line, on failure
  ScreenPicture screen;
  bool exact = false;  // the picture's own colours (and, if indexed, indices)
};

// The decoded picture to the screen.
Converted ConvertDecoded(const DecodedPicture& picture, const ConvertOptions& options);
// The bytes of a file to the screen.
Converted ConvertPicture(std::span<const uint8_t> file, const ConvertOptions& options);

// Whether the F3 prompt's readers take a file of that extension ("BMP",
// "PCX", "GIF"; another extension: false) and these bytes; the others are
// for the import.
bool ReadersTake(const std::string& extension, std::span<const uint8_t> file);

// Whether a file of that extension (upper case, as FileExtension gives it)
// is meant as a picture: one of the readers' or of the import's formats.
// Other files (palettes, notes) are not pictures to convert.
bool PictureExtension(const std::string& extension);

}  // namespace mode13::convert
