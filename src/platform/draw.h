#pragma once
// Drawing primitives on frames. They check nothing: callers keep coordinates
// inside 0..319 x 0..199, w >= 0 and h >= 1.

#include "platform/frame.h"

namespace mode13 {

// The colour argument of line and rectangle drawing: a colour index, or the
// copy pen that takes each plotted pixel from a source frame.
struct Pen {
  int colour = 0;
  const Frame* source = nullptr;
};
inline Pen ColourPen(int colour) {
  return Pen{colour, nullptr};
}
inline Pen CopyMode(const Frame& source) {
  return Pen{0, &source};
}

void ClearBuffer(Frame& target);
void CopyBuffer(const Frame& source, Frame& target);
inline void PutPixel(int x, int y, int colour, Frame& target) {
  target[FrameOffset(x, y)] = static_cast<uint8_t>(colour);
}
inline int GetPixel(int x, int y, const Frame& source) {
  return source[FrameOffset(x, y)];
}

void DrawLine(int x1, int y1, int x2, int y2, Pen pen, Frame& target);
// Outline of the rectangle on `screen`, drawn as four lines clockwise from (x1, y1).
void DrawRect(Frame& screen, int x1, int y1, int x2, int y2, Pen pen);
void FillRect(int x, int y, int w, int h, int colour, Frame& target);
// Packed w x h copies between the screen and the start of another buffer.
void GrabRect(const Frame& screen, int x, int y, int w, int h, Frame& destination);
void PutRect(Frame& screen, int x, int y, int w, int h, const Frame& source);

inline int ScreenPoint(const Frame& screen, int x, int y) {
  return screen[FrameOffset(x, y)];
}

}  // namespace mode13
