#pragma once
// Scramble ("S"): each block of bw x bh pixels of the screen or of a rectangle
// takes the colour of its top-left pixel.
#include <optional>
#include <string_view>

#include "editor/editor.h"

namespace mode13 {

constexpr int kDefaultBlockSize = 3;
constexpr int kMinBlockSize = 1;
constexpr int kMaxBlockSize = 20;

// The number at the start of the text after leading blanks (sign, digits,
// decimal point, exponent), or 0 when the text does not start with one.
double LeadingNumber(std::string_view text);
// A typed block size: empty gives the default, otherwise the leading number
// rounded half to even; nothing when the result is outside 1..20.
std::optional<int> ParseBlockSize(std::string_view text);

// Blocks aligned to (x1, y1) and cut at the rectangle's right and bottom edges.
// Works in ScratchBuffer and leaves it equal to the new screen.
void ScrambleRect(Editor& editor, int x1, int y1, int x2, int y2, int bw, int bh);
// The number of blocks ScrambleRect fills, the total of its progress bar.
int ScrambleBlockCount(int x1, int y1, int x2, int y2, int bw, int bh);

void ScrambleCommand(Editor& editor);

}  // namespace mode13
