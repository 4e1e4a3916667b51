/*
 * Draws lines, outlines and filled blocks into frames and copies blocks between frames, with plain
 * offset arithmetic. DrawRect builds on DrawLine, which sends each pixel through Plot, where the
 * pen picks a fixed colour or the source frame's pixel at the same offset. The block functions
 * work row by row.
 */
#include "platform/draw.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mode13 {
namespace {

// The error term starts at half the difference, rounded half to even.
int HalfToEven(int difference) {
  // In the default rounding mode -3 gives -2 and -5 also gives -2. Another rounding would move the
  // steps of some lines.
  return static_cast<int>(std::nearbyint(static_cast<double>(difference) / 2.0));
}

void Plot(int x, int y, const Pen& pen, Frame& target) {
  const int offset = FrameOffset(x, y);
  target[offset] = pen.source ? (*pen.source)[offset] : static_cast<uint8_t>(pen.colour);
}

}  // namespace

void ClearBuffer(Frame& target) {
  target.fill(0);
}

void CopyBuffer(const Frame& source, Frame& target) {
  // memcpy must not be given overlapping memory, and a frame copied onto itself needs no work.
  if (&source != &target) std::memcpy(target.data(), source.data(), kFrameSize);
}

void DrawLine(int x1, int y1, int x2, int y2, Pen pen, Frame& target) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : -1;
  const int sy = y2 > y1 ? 1 : -1;
  int x = x1;
  int y = y1;
  // Steps along the longer axis and moves on the other when the error is positive. From (0,0) to
  // (5,2) the error starts at -2, and y runs 0, 0, 0, 1, 1, 2.
  if (dx > dy) {
    int e = HalfToEven(dy - dx);
    while (x != x2) {
      Plot(x, y, pen, target);
      if (e > 0) {
        e -= dx;
        y += sy;
      }
      e += dy;
      x += sx;
    }
  } else if (dy > dx) {
    int e = HalfToEven(dx - dy);
    while (y != y2) {
      Plot(x, y, pen, target);
      if (e > 0) {
        e -= dy;
        x += sx;
      }
      e += dx;
      y += sy;
    }
  } else {
    while (x != x2) {
      Plot(x, y, pen, target);
      x += sx;
      y += sy;
    }
  }
  // The loops stop short of the end point, so it is plotted here; a line of one point gets just
  // this pixel.
  Plot(x, y, pen, target);
}

void DrawRect(Frame& screen, int x1, int y1, int x2, int y2, Pen pen) {
  DrawLine(x1, y1, x2, y1, pen, screen);
  DrawLine(x2, y1, x2, y2, pen, screen);
  DrawLine(x2, y2, x1, y2, pen, screen);
  DrawLine(x1, y2, x1, y1, pen, screen);
}

void FillRect(int x, int y, int w, int h, int colour, Frame& target) {
  int offset = FrameOffset(x, y);
  // The test comes after the row, so one row is written even for h = 0.
  do {
    std::memset(target.data() + offset, static_cast<uint8_t>(colour), static_cast<size_t>(w));
    offset += kScreenWidth;
  } while (--h > 0);
}

void GrabRect(const Frame& screen, int x, int y, int w, int h, Frame& destination) {
  int from = FrameOffset(x, y);
  int to = 0;
  do {
    // Rows are packed: with w = 20, row 3 starts at byte 60. PutRect needs the same w to read them
    // back.
    std::memmove(destination.data() + to, screen.data() + from, static_cast<size_t>(w));
    from += kScreenWidth;
    to += w;
  } while (--h > 0);
}

void PutRect(Frame& screen, int x, int y, int w, int h, const Frame& source) {
  int to = FrameOffset(x, y);
  int from = 0;
  do {
    std::memmove(screen.data() + to, source.data() + from, static_cast<size_t>(w));
    to += kScreenWidth;
    from += w;
  } while (--h > 0);
}

}  // namespace mode13
