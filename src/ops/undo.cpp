/*
 * Swaps the screen and the undo image through ScratchBuffer, whose earlier contents are lost.
 */
#include "ops/undo.h"

#include "editor/dialogs.h"
#include "platform/draw.h"

namespace mode13 {

void UndoSwap(Editor& editor) {
  CopyBuffer(editor.ScreenBuffer, editor.ScratchBuffer);
  CopyBuffer(editor.UndoBuffer, editor.ScreenBuffer);
  CopyBuffer(editor.ScratchBuffer, editor.UndoBuffer);
  BeepDone(editor);
}

}  // namespace mode13
