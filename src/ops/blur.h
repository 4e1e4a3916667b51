#pragma once
// Blur ("B"), smart blur (Ctrl+B) and continuous blur ("G"). Each pixel of the
// rectangle becomes the mean of its right, left, upper and lower neighbours,
// computed in place in raster order, so the left and upper neighbours already
// hold their new values. Neighbours are found by frame offset: left of column
// 0 is the last pixel of the row above, right of column 319 the first of the
// row below. The four neighbours that would lie outside the frame (above row
// 0, below row 199, left of (0, 0), right of (319, 199)) take the pixel's own
// value as it stands when the pixel is computed.
#include <array>
#include <cstdint>

#include "editor/editor.h"
#include "editor/palette_bank.h"

namespace mode13 {

// Right, left, upper and lower neighbour of the pixel at `offset`.
inline std::array<uint8_t, 4> NeighbourColours(const Frame& frame, int offset) {
  const uint8_t own = frame[offset];
  const auto at = [&](int o) { return o >= 0 && o < kFrameSize ? frame[o] : own; };
  return {at(offset + 1), at(offset - 1), at(offset - kScreenWidth), at(offset + kScreenWidth)};
}

// The plain blur's value: the neighbours' colour indexes averaged, rounded down.
inline int BlurColour(const Frame& frame, int offset) {
  const std::array<uint8_t, 4> n = NeighbourColours(frame, offset);
  return (n[0] + n[1] + n[2] + n[3]) / 4;
}

// The smart blur's value: the neighbours' intensities in `palette` averaged,
// rounded down, and looked up with `nearest(red, green, blue)`.
template <typename Nearest>
int SmartBlurColour(const Frame& frame, const PaletteBank& bank, int palette, int offset,
                    Nearest&& nearest) {
  const std::array<uint8_t, 4> n = NeighbourColours(frame, offset);
  std::array<int, 3> mean{};
  for (int component = 1; component <= 3; ++component) {
    int sum = 0;
    for (uint8_t colour : n) sum += bank(palette, component, colour);
    mean[component - 1] = sum / 4;
  }
  return nearest(mean[0], mean[1], mean[2]);
}

void BlurRect(Editor& editor, int x1, int y1, int x2, int y2);
// Polls the keyboard after every pixel; Escape ends the row and the pass.
void SmartBlurRect(Editor& editor, int x1, int y1, int x2, int y2);

// Mode 1 is the plain blur, any other value the smart blur.
void BlurCommand(Editor& editor, int mode);
void PlainBlurCommand(Editor& editor);
void SmartBlurCommand(Editor& editor);
// Blurs the whole screen again and again, about ten passes a second, until a
// key is pressed after a pass.
void ContinuousBlur(Editor& editor);

}  // namespace mode13
