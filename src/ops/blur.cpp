#include "ops/blur.h"

#include "editor/dialogs.h"
#include "editor/palette_ports.h"
#include "ops/blur_nearest.h"
#include "ops/progress_bar.h"
#include "ops/rect_select.h"
#include "ops/transitions.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

// The pause after each pass of the continuous blur, paced like the reveals:
// about ten passes a second, slow enough to stop at the softness one likes.
constexpr int kPauseAfterPass = 100;

// One row of the smart blur; false when Esc stopped it. Out of line and with
// no local that has a destructor: in the page's wasm, a call made where a
// destructor must run if it throws goes out through JavaScript, and this row
// polls the keyboard after every pixel.
[[gnu::noinline]] bool SmartBlurRow(Editor& editor, NearestColorCache& nearest, int y, int x1,
                                    int x2) {
  Frame& scratch = editor.ScratchBuffer;
  for (int x = x1; x <= x2; ++x) {
    const int offset = FrameOffset(x, y);
    scratch[offset] = static_cast<uint8_t>(
        SmartBlurColour(scratch, editor.Bank, kScratchPalette, offset, nearest));
    // Every key is taken; a key is a string, so it is made only when one came.
    if (editor.machine.KeyAvailable() && editor.machine.ReadKey() == CharKey(kEsc)) return false;
  }
  return true;
}

}  // namespace

void BlurRect(Editor& editor, int x1, int y1, int x2, int y2) {
  Frame& scratch = editor.ScratchBuffer;
  CopyBuffer(editor.ScreenBuffer, scratch);
  // Both corners are included, and the full screen gives 320 * 200 = 64000, which still fits in 16
  // unsigned bits.
  const auto total = static_cast<uint16_t>((x2 - x1 + 1) * (y2 - y1 + 1));
  ProgressBar bar = StartProgress(editor);
  uint16_t count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int offset = FrameOffset(x, y);
      // Scratch is both source and target, so later pixels are computed from a buffer that already
      // holds earlier results.
      scratch[offset] = static_cast<uint8_t>(BlurColour(scratch, offset));
      StepProgress(editor, bar, ++count, total);
    }
  }
  CopyBuffer(scratch, editor.ScreenBuffer);
}

void SmartBlurRect(Editor& editor, int x1, int y1, int x2, int y2) {
  Frame& scratch = editor.ScratchBuffer;
  CopyBuffer(editor.ScreenBuffer, scratch);
  ReadDacToPalette(editor, kScratchPalette);
  NearestColorCache nearest(editor.Bank, kScratchPalette);
  const auto total = static_cast<uint16_t>(y2 - y1 + 1);
  ProgressBar bar = StartProgress(editor);
  uint16_t count = 0;
  bool going = true;
  for (int y = y1; y <= y2 && going; ++y) {
    going = SmartBlurRow(editor, nearest, y, x1, x2);
    StepProgress(editor, bar, ++count, total);
  }
  CopyBuffer(scratch, editor.ScreenBuffer);
}

void BlurCommand(Editor& editor, int mode) {
  if (!editor.ImageLoaded) {
    BeepError(editor);
    return;
  }
  CopyBuffer(editor.ScreenBuffer, editor.ScratchBuffer);
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  if (!SelectRectangle(editor, x1, y1, x2, y2)) {
    BeepError(editor);
    return;
  }
  // Saved only once a rectangle is chosen, so a cancelled selection leaves the undo picture alone.
  CopyBuffer(editor.ScreenBuffer, editor.UndoBuffer);
  if (mode == 1) {
    BlurRect(editor, x1, y1, x2, y2);
  } else {
    SmartBlurRect(editor, x1, y1, x2, y2);
  }
  BeepDone(editor);
}

void PlainBlurCommand(Editor& editor) {
  BlurCommand(editor, 1);
}

void SmartBlurCommand(Editor& editor) {
  BlurCommand(editor, 2);
}

void ContinuousBlur(Editor& editor) {
  // Saved once before the loop, so undo goes back past all the passes, not just the last.
  CopyBuffer(editor.ScreenBuffer, editor.UndoBuffer);
  do {
    BlurRect(editor, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
    Delay(editor, kPauseAfterPass);
  } while (!editor.machine.KeyAvailable());
  // Removes the key that ended the loop, so it is not read later as a command.
  editor.machine.ReadKey();
}

}  // namespace mode13
