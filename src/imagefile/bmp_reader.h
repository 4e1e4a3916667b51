#pragma once
// Reader of uncompressed 8-bit BMP pictures of up to 320 x 200 pixels, drawn
// straight onto the screen. Positive results are file error numbers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "editor/editor.h"
#include "imagefile/reader_result.h"

namespace mode13 {

namespace bmp_result {
constexpr ReaderResult kNotBmp = -1;  // no such file, or no "BM" signature
constexpr ReaderResult kNot8Bit = -2;
constexpr ReaderResult kCompressed = -3;
constexpr ReaderResult kWrongFileSize = -4;
constexpr ReaderResult kBadSize = -5;
constexpr ReaderResult kDoesNotFit = -6;
}  // namespace bmp_result

ReaderResult ReadBmp(Editor& editor, const std::string& name, int placement_x, int placement_y);

// The reader's checks of a file's header, with the placement 0, 0: kReadOk
// when the reader takes the file.
ReaderResult CheckBmpHeader(std::span<const uint8_t> file);

// The reader's work on the bytes of an opened file.
ReaderResult DecodeBmp(Machine& machine, std::span<const uint8_t> file, int placement_x,
                       int placement_y);

// Where the colour table starts for the info header's size field: after the
// info header for the sizes of the BMP versions, else at 54.
size_t BmpColourTableOffset(uint32_t info_header_size);

}  // namespace mode13
