#pragma once
// Where the picture sits in the window, and how window points map to the mouse
// driver's units and back. A VGA monitor showed 320 x 200 (and the text mode)
// on a 4:3 tube, so by default the picture keeps 4:3 whatever the window size;
// with square pixels it keeps 8:5. The rest of the window is black bars.
// Pure arithmetic, shared by the window host and its tests.
#include <algorithm>

namespace mode13 {

struct PictureRect {
  int x = 0;
  int y = 0;
  int w = 1;
  int h = 1;
};

// The largest centred rectangle of the picture's shape inside a w x h area.
constexpr PictureRect FitPicture(int area_w, int area_h, bool square_pixels) {
  const long num = square_pixels ? 8 : 4;  // width : height
  const long den = square_pixels ? 5 : 3;
  area_w = std::max(area_w, 1);
  area_h = std::max(area_h, 1);
  long w = area_w;
  long h = (area_w * den + num / 2) / num;
  if (h > area_h) {
    h = area_h;
    w = std::min<long>(area_w, (area_h * num + den / 2) / den);
  }
  w = std::max(w, 1L);
  h = std::max(h, 1L);
  return {static_cast<int>((area_w - w) / 2), static_cast<int>((area_h - h) / 2),
          static_cast<int>(w), static_cast<int>(h)};
}

struct DriverPosition {
  int x = 0;  // 0..639, twice the column
  int y = 0;  // 0..199
};

// A window point as the mouse driver reports it; points on the bars clamp to
// the nearest edge of the picture.
constexpr DriverPosition DriverFromWindow(const PictureRect& r, int px, int py) {
  const long dx = std::max(0L, static_cast<long>(px) - r.x);
  const long dy = std::max(0L, static_cast<long>(py) - r.y);
  return {static_cast<int>(std::min(dx * 320 / r.w, 319L) * 2),
          static_cast<int>(std::min(dy * 200 / r.h, 199L))};
}

struct WindowPoint {
  int x = 0;
  int y = 0;
};

// The middle of the window pixels that show cell `index` of `cells` across a
// span of `length` pixels (the first pixel of the next cell when none do).
constexpr long CellMiddle(long index, long cells, long length) {
  const long first = (index * length + cells - 1) / cells;
  const long end = ((index + 1) * length + cells - 1) / cells;
  return first + std::max(0L, end - first - 1) / 2;
}

// The window point in the middle of the screen pixel under a driver position,
// so that a pointer warped there reads back as the same pixel.
constexpr WindowPoint WindowFromDriver(const PictureRect& r, int driver_x, int driver_y) {
  const long column = std::clamp(driver_x / 2, 0, 319);
  const long row = std::clamp(driver_y, 0, 199);
  return {static_cast<int>(r.x + CellMiddle(column, 320, r.w)),
          static_cast<int>(r.y + CellMiddle(row, 200, r.h))};
}

}  // namespace mode13
