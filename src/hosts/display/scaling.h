#pragma once
// Scaling the display's image to the picture area of a window, and working
// out which window pixels a change of the image touches, so that a host
// redraws and presents only those.
//
// "Sharp" scaling first enlarges the image by a whole factor with nearest
// sampling (the smallest factor that is at least the window's size), then
// brings that to the window's size with linear filtering. Every image pixel
// then covers the same area give or take one blended window pixel at its
// edges: rows and columns look even and edges stay sharp. "Nearest" samples
// the image directly: crisp, but at most sizes some rows or columns are a
// window pixel wider than others. An image larger than the window is always
// shrunk by averaging the area under each window pixel, so that no row or
// column of it is dropped (down to half its size: MinimumPictureSize, with
// the 8-dot text cells below 720 pixels of width).
// Pure arithmetic and pixel loops, shared by the window and browser hosts.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hosts/display/render.h"

namespace mode13 {

enum class Scaling { kSharp, kNearest };

// "sharp" or "nearest", as the command line names them.
std::optional<Scaling> ParseScaling(std::string_view name);

// A rectangle of pixels: columns [x0, x1) and rows [y0, y1).
struct PixelRegion {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  bool operator==(const PixelRegion&) const = default;
};

// The smallest region holding both.
PixelRegion Union(const PixelRegion& a, const PixelRegion& b);

// The whole factor of the first, nearest-sampled enlargement: the smallest
// that reaches `target`, at least 1.
constexpr int PrescaleFactor(int source, int target) {
  if (source <= 0 || target <= source) return 1;
  return (target + source - 1) / source;
}

// Where one window pixel along an axis takes its colour from: image pixels
// `first`, `first + 1` and `first + 2`, mixed by weight / 256 (the weights add
// up to 256). Enlarging needs two of them, shrinking to half size three.
struct AxisTap {
  static constexpr int kCount = 3;
  int first = 0;
  std::array<int, kCount> weight{256, 0, 0};
  // The last image pixel that counts.
  int Last() const { return first + (weight[2] > 0 ? 2 : weight[1] > 0 ? 1 : 0); }
  bool operator==(const AxisTap&) const = default;
};

// The taps of `target` window pixels showing `source` image pixels.
std::vector<AxisTap> AxisTaps(int source, int target, Scaling scaling);

// Both axes' taps for an image shown in a w x h picture area.
struct ScaleTaps {
  int source_w = 0;
  int source_h = 0;
  std::vector<AxisTap> x;
  std::vector<AxisTap> y;
};
ScaleTaps MakeScaleTaps(int source_w, int source_h, int target_w, int target_h, Scaling scaling);

// The window pixels (relative to the picture area) that show anything of the
// image pixels in `changed`.
PixelRegion AffectedOutput(const ScaleTaps& taps, const PixelRegion& changed);

// Computes the picture-area pixels in `region` as 0x00RRGGBB values into `out`,
// one row of region.x1 - region.x0 pixels after another.
void ScaleRegion(const RgbImage& image, const ScaleTaps& taps, const PixelRegion& region,
                 std::vector<uint32_t>& out);

// Whether the text screen is drawn with the VGA's 9-dot cells (720 dots
// across) in a picture area `picture_w` pixels wide, or with 8-dot cells.
constexpr bool NineDotCellsFit(int picture_w) {
  return picture_w >= 720;
}

struct Size {
  int w = 0;
  int h = 0;
};
// The smallest picture area in which every row and column of the 8-dot text
// screen (640 x 400) stays visible: half its size each way.
constexpr Size MinimumPictureSize() {
  return {320, 200};
}

}  // namespace mode13
