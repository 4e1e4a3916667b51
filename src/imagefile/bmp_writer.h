#pragma once
// Writer of a screen rectangle as an uncompressed 8-bit BMP file with the
// colours on display.
#include <string>

#include "editor/editor.h"

namespace mode13 {

// A width or height below 0; nothing is written.
constexpr int kBmpNegativeSize = -5;

// Writes the rectangle (x1, y1)-(x2, y2), corners inclusive and on the screen.
// Returns 0, kBmpNegativeSize, or the positive error number of a failed file
// operation (the bytes written so far stay in the file).
int WriteBmp(Editor& editor, const std::string& fileName, int x1, int y1, int x2, int y2);

}  // namespace mode13
