#pragma once
// F1: the key summary in text mode, and from it one page about each command.
#include "editor/editor.h"
#include "platform/keys.h"

namespace mode13 {

// Opens the summary and stays in it until Esc; returns in graphics mode with
// a loaded picture and its colours exactly as they were.
void ShowHelp(Editor& editor);

// Prints one page below what is on the console and waits for any key.
void ShowHelpTopic(Editor& editor, int page);

// The page an upper-cased key of the summary opens, or 0 when it opens none.
int HelpPageForKey(const Key& key);

}  // namespace mode13
