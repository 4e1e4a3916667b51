#pragma once
// Reader of 256-colour PCX pictures exactly 320 pixels wide and at most 200
// rows high, decoded into a target frame.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "editor/editor.h"
#include "imagefile/reader_result.h"

namespace mode13 {

namespace pcx_result {
constexpr ReaderResult kFileNotFound = 1;
constexpr ReaderResult kWrongVersion = 2;
constexpr ReaderResult kNot256Colours = 3;
constexpr ReaderResult kTooSmall = 4;
constexpr ReaderResult kTooLarge = 5;
constexpr ReaderResult kReadError = 6;  // the file exists but cannot be opened or read
}  // namespace pcx_result

ReaderResult ReadPcx(Editor& editor, const std::string& name, Frame& target);

// The reader's work on the bytes of an opened file.
ReaderResult DecodePcx(Machine& machine, std::span<const uint8_t> file, Frame& target);

// Expands run-length data into the start of `target` until `picture_size`
// bytes are written or the data ends; a run is cut at the picture's end.
// Returns the number of bytes written.
size_t PcxDecodeRle(std::span<const uint8_t> data, Frame& target, size_t picture_size);

}  // namespace mode13
