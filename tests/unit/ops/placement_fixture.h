#pragma once
// A picture to place rectangles over: every pixel differs from its neighbours,
// and palette 0 is a grey ramp whose nearest white is entry 252 and nearest
// black entry 0, neither of which the pattern uses near the outline colours.
#include <memory>

#include "app/editor.h"

namespace mode13 {

constexpr int kTestLight = 252;
constexpr int kTestDark = 0;

inline int PatternPixel(int x, int y) {
  return 1 + (x * 7 + y * 13) % 250;
}

inline void ShowTestPicture(Editor& editor) {
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component)
      editor.Bank(0, component, entry) = entry / 4;
  }
  editor.CurrentPalette = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      editor.ScreenBuffer[FrameOffset(x, y)] = PatternPixel(x, y);
  }
}

inline std::unique_ptr<Frame> CopyOf(const Frame& frame) {
  return std::make_unique<Frame>(frame);
}

}  // namespace mode13
