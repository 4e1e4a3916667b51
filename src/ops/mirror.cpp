/*
 * Both commands share one path: a flip function copies the screen pixel by pixel into the scratch
 * frame, and a random transition then brings that frame onto the screen.
 */
#include "ops/mirror.h"

#include "editor/dialogs.h"
#include "ops/transitions.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

constexpr int kRight = kScreenWidth - 1;
constexpr int kBottom = kScreenHeight - 1;

using Flip = void (*)(const Frame& source, Frame& destination);

// The tone comes before the effect, which takes a while.
void MirrorWith(Editor& editor, Flip flip) {
  flip(editor.ScreenBuffer, editor.ScratchBuffer);
  BeepDone(editor);
  RevealWithRandomEffect(editor, editor.ScratchBuffer, editor.ScreenBuffer);
}

}  // namespace

void FlipOverXAxis(const Frame& source, Frame& destination) {
  // Row 0 takes row 199 and row 1 row 198; within a single frame the lower half would read rows
  // already overwritten.
  for (int y = 0; y <= kBottom; ++y) {
    for (int x = 0; x <= kRight; ++x) PutPixel(x, y, GetPixel(x, kBottom - y, source), destination);
  }
}

void FlipOverYAxis(const Frame& source, Frame& destination) {
  for (int y = 0; y <= kBottom; ++y) {
    // Column 0 takes column 319.
    for (int x = 0; x <= kRight; ++x) PutPixel(x, y, GetPixel(kRight - x, y, source), destination);
  }
}

void MirrorX(Editor& editor) {
  MirrorWith(editor, FlipOverXAxis);
}

void MirrorY(Editor& editor) {
  MirrorWith(editor, FlipOverYAxis);
}

}  // namespace mode13
