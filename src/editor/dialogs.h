#pragma once
// Text-mode dialogs, the quit question with the closing banner, and the two
// sound cues.
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace mode13 {

void SetScreen(Editor& editor, int mode);
void TextCursor(Editor& editor, bool visible);

// The dialog convention: with a picture loaded, put the screen into
// ScratchBuffer and the colour table into ScratchPalette, then text mode.
void EnterTextDialog(Editor& editor);
// Back to graphics mode with ScratchPalette and ScratchBuffer on show.
void LeaveTextDialog(Editor& editor);

bool AskYesNo(Editor& editor);
std::string InputLine(Editor& editor, std::string_view prompt);
std::string FileExtension(const std::string& name);
void WaitKeyOrTimeout(Editor& editor, float seconds);
// Waits until a key is available and reads it.
Key WaitKey(Editor& editor);
// Drops every key already waiting; a script's later keys are not lost to it.
void DiscardKeys(Editor& editor);

void QuitPrompt(Editor& editor);
[[noreturn]] void ShowBanner(Editor& editor);

void BeepDone(Editor& editor);
void BeepError(Editor& editor);

}  // namespace mode13
