/*
 * The picture's rectangle and its size go into the clipboard on copying; pasting lets the user
 * place that block, then saves the undo image before drawing it.
 */
#include "ops/clipboard.h"

#include "editor/dialogs.h"
#include "ops/rect_select.h"
#include "platform/draw.h"

namespace mode13 {

void CopyCommand(Editor& editor) {
  if (!editor.ImageLoaded) {
    BeepError(editor);
    return;
  }
  int x1 = 50;
  int y1 = 50;
  int x2 = 270;
  int y2 = 150;
  if (!SelectRectangle(editor, x1, y1, x2, y2)) {
    BeepError(editor);
    return;
  }
  // Both corners belong to the rectangle: columns 50 to 270 give a width of 221.
  editor.ClipWidth = x2 - x1 + 1;
  editor.ClipHeight = y2 - y1 + 1;
  GrabRect(editor.ScreenBuffer, x1, y1, editor.ClipWidth, editor.ClipHeight,
           editor.ClipboardBuffer);
  editor.ClipboardFull = true;
  BeepDone(editor);
}

void PasteCommand(Editor& editor) {
  if (!editor.ClipboardFull || editor.ClipWidth == 0 || editor.ClipHeight == 0) {
    BeepError(editor);
    return;
  }
  int x = 0;
  int y = 0;
  if (!MoveRectangle(editor, x, y, editor.ClipWidth, editor.ClipHeight, true)) return;
  // The outline is already erased here, so the undo image gets the picture alone.
  CopyBuffer(editor.ScreenBuffer, editor.UndoBuffer);
  BeepDone(editor);
  PutRect(editor.ScreenBuffer, x, y, editor.ClipWidth, editor.ClipHeight, editor.ClipboardBuffer);
}

}  // namespace mode13
