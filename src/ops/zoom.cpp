#include "ops/zoom.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "editor/dialogs.h"
#include "ops/progress_bar.h"
#include "ops/rect_select.h"
#include "platform/draw.h"

namespace mode13 {

// The zoom accumulator must round every step to single precision; evaluating
// it in a wider format would spread the odd pixels differently. The steps are
// plain additions and subtractions, so there is nothing to fuse.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in single precision");

namespace {

constexpr int kQuarterWidth = kScreenWidth / 2;
constexpr int kQuarterHeight = kScreenHeight / 2;

// Fills the block at (x, y), cut off at the right and bottom edges of dst.
void FillClipped(int x, int y, int w, int h, int colour, Frame& dst) {
  const int visible_w = std::min(w, kScreenWidth - x);
  const int visible_h = std::min(h, kScreenHeight - y);
  if (visible_w > 0 && visible_h > 0) FillRect(x, y, visible_w, visible_h, colour, dst);
}

using RectOp = void (*)(Editor&, int, int, int, int, const Frame&, Frame&);

// The screen becomes the undo image and the source of the result, which is
// built in a cleared ScratchBuffer and then shown.
void RebuildScreen(Editor& editor, RectOp op, int x, int y, int w, int h) {
  CopyBuffer(editor.ScreenBuffer, editor.UndoBuffer);
  ClearBuffer(editor.ScratchBuffer);
  op(editor, x, y, w, h, editor.UndoBuffer, editor.ScratchBuffer);
  CopyBuffer(editor.ScratchBuffer, editor.ScreenBuffer);
}

void QuarterCommand(Editor& editor, RectOp op) {
  if (!editor.ImageLoaded) return;
  int x = 0;
  int y = 0;
  if (!MoveRectangle(editor, x, y, kQuarterWidth, kQuarterHeight, false)) return;
  RebuildScreen(editor, op, x, y, kQuarterWidth, kQuarterHeight);
}

}  // namespace

std::vector<int> ZoomBlockSizes(int count, int span) {
  if (count < 1) return {};
  const int base = span / count;
  const int rest = span - base * count;
  std::vector<int> sizes(count, base);
  if (rest == 0) return sizes;
  // Widen mode: few odd pixels, a block one wider every f source pixels.
  // Narrow mode: most blocks one wider, one of base size every f source pixels.
  const bool widen = 2 * rest < count;
  const float f = static_cast<float>(count) / static_cast<float>(widen ? rest : count - rest);
  const int usual = widen ? base : base + 1;
  const int adjusted = widen ? base + 1 : base;
  float a = 0.0f;
  for (int& size : sizes) {
    a = a + 1.0f;
    size = usual;
    if (a >= f) {
      a = a - f;
      size = adjusted;
    }
  }
  return sizes;
}

void ZoomRect(Editor& editor, int x, int y, int w, int h, const Frame& src, Frame& dst) {
  const std::vector<int> widths = ZoomBlockSizes(w, kScreenWidth);
  const std::vector<int> heights = ZoomBlockSizes(h, kScreenHeight);
  const auto total = static_cast<uint16_t>(w * h);
  uint16_t count = 0;
  ProgressBar bar = StartProgress(editor);
  int dy = 0;
  for (int row = 0; row < h; ++row) {
    int dx = 0;
    for (int column = 0; column < w; ++column) {
      FillClipped(dx, dy, widths[column], heights[row], GetPixel(x + column, y + row, src), dst);
      dx += widths[column];
      StepProgress(editor, bar, ++count, total);
    }
    dy += heights[row];
  }
  BeepDone(editor);
}

void DoubleRect(Editor& editor, int x, int y, int w, int h, const Frame& src, Frame& dst) {
  const auto total = static_cast<uint16_t>(w * h);
  uint16_t count = 0;
  ProgressBar bar = StartProgress(editor);
  for (int sy = y; sy < y + h; ++sy) {
    for (int sx = x; sx < x + w; ++sx) {
      FillRect(2 * (sx - x), 2 * (sy - y), 2, 2, GetPixel(sx, sy, src), dst);
      StepProgress(editor, bar, ++count, total);
    }
  }
  BeepDone(editor);
}

void HalfRect(Editor& editor, int x, int y, int, int, const Frame& src, Frame& dst) {
  constexpr uint16_t kTotal = kQuarterWidth * kQuarterHeight;
  uint16_t count = 0;
  ProgressBar bar = StartProgress(editor);
  for (int sy = 0; sy < kScreenHeight; sy += 2) {
    for (int sx = 0; sx < kScreenWidth; sx += 2) {
      PutPixel(x + sx / 2, y + sy / 2, GetPixel(sx, sy, src), dst);
      StepProgress(editor, bar, ++count, kTotal);
    }
  }
  BeepDone(editor);
}

void ZoomCommand(Editor& editor) {
  if (!editor.ImageLoaded) return;
  int x1 = 0;
  int y1 = 0;
  int x2 = kScreenWidth - 1;
  int y2 = kScreenHeight - 1;
  if (!SelectRectangle(editor, x1, y1, x2, y2)) return;
  RebuildScreen(editor, ZoomRect, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void DoubleCommand(Editor& editor) {
  QuarterCommand(editor, DoubleRect);
}

void HalfCommand(Editor& editor) {
  QuarterCommand(editor, HalfRect);
}

}  // namespace mode13
