#pragma once
#include "editor/editor.h"

namespace mode13 {

// "U": the screen and the undo image change places, so a second "U" is redo.
void UndoSwap(Editor& editor);

}  // namespace mode13
