#pragma once
#include "editor/editor.h"

namespace mode13 {

// Waits for a key, dispatches it, forever.
[[noreturn]] void MainLoop(Editor& editor);
// Runs the command of one key (upper-cased); unknown keys do nothing.
void DispatchKey(Editor& editor, const Key& key);

}  // namespace mode13
