#pragma once
// A frame is the 320 x 200 byte layout of VGA mode 13h: one colour index per
// pixel, row-major, pixel (x, y) at offset y * 320 + x.
#include <array>
#include <cstdint>

namespace mode13 {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kFrameSize = kScreenWidth * kScreenHeight;

using Frame = std::array<uint8_t, kFrameSize>;

constexpr int FrameOffset(int x, int y) {
  return y * kScreenWidth + x;
}

}  // namespace mode13
