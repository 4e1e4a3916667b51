/*
 * Scales the 320-wide picture, shrinks it to the usable area if needed, then applies the minimum
 * last, so that wins even over a smaller desktop.
 */
#include "hosts/display/start_size.h"

#include <algorithm>
#include <cstdint>

namespace mode13 {

Size StartingWindowSize(int scale, bool square_pixels, Size usable) {
  const int64_t unit_h = square_pixels ? 200 : 240;
  int64_t w = 320 * static_cast<int64_t>(scale);
  int64_t h = unit_h * scale;
  // A zero usable size means no limit. At scale 4, 1280 x 960 in 1000 x 600 becomes 800 x 600.
  if (usable.w > 0 && usable.h > 0 && (w > usable.w || h > usable.h)) {
    // The largest size of the picture's shape inside the usable area.
    w = std::min<int64_t>(usable.w, usable.h * 320 / unit_h);
    h = w * unit_h / 320;
  }
  const Size least = MinimumPictureSize();
  const int64_t least_h = square_pixels ? least.h : least.w * 3 / 4;
  return {static_cast<int>(std::max<int64_t>(w, least.w)),
          static_cast<int>(std::max<int64_t>(h, least_h))};
}

}  // namespace mode13
