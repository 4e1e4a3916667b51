#pragma once
// What a reader wrote against what a test expects: the first few differences
// are reported as failures, and the count is returned.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "platform/frame.h"

namespace mode13::fixture {

// Pixels of the screen that differ from expected(x, y).
inline int CountWrongPixels(const Frame& screen, const std::function<int(int, int)>& expected) {
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int got = screen[FrameOffset(x, y)];
      if (got != expected(x, y) && wrong++ < 5) {
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << got << ", expected " << expected(x, y);
      }
    }
  }
  return wrong;
}

// Bytes of the frame that differ from expected(offset).
inline int CountWrongBytes(const Frame& frame, const std::function<int(size_t)>& expected) {
  int wrong = 0;
  for (size_t at = 0; at < frame.size(); ++at) {
    if (frame[at] != expected(at) && wrong++ < 5) {
      ADD_FAILURE() << "byte " << at << " is " << int{frame[at]} << ", expected " << expected(at);
    }
  }
  return wrong;
}

}  // namespace mode13::fixture
