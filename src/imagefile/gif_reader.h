#pragma once
// Reader of GIF87a and GIF89a pictures, decoded straight onto the screen as the
// codes arrive; several images are shown in turn as an animation.
#include <cstdint>
#include <span>
#include <string>

#include "editor/editor.h"
#include "imagefile/reader_result.h"

namespace mode13 {

namespace gif_result {
constexpr ReaderResult kFileNotFound = 1;
constexpr ReaderResult kWrongVersion = 2;
constexpr ReaderResult kBadScreenDescriptor = 3;
constexpr ReaderResult kErrorInFile = 4;   // unknown block, or a code naming no string
constexpr ReaderResult kCannotHandle = 5;  // the file cannot be opened, or its data ends early
}  // namespace gif_result

ReaderResult ReadGif(Editor& editor, const std::string& name, int placement_x, int placement_y);

// The reader's work on the bytes of an opened file.
ReaderResult DecodeGif(Machine& machine, std::span<const uint8_t> file, int placement_x,
                       int placement_y);

}  // namespace mode13
