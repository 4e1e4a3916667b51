#pragma once
// F3 (load a picture) and Ctrl+R (load the current file again), and the
// dispatch of a file to the reader of its format.
#include <string>

#include "editor/editor.h"
#include "imagefile/reader_result.h"

namespace mode13 {

void LoadImageCommand(Editor& editor);
void ReloadImage(Editor& editor);

// Switches to graphics mode and reads the file with the reader of its
// extension. True with the picture on the screen; false after the failure was
// reported in text mode.
bool OpenImageFile(Editor& editor, const std::string& name);

// The message line for a failed read, where the format has one.
void ShowLoadError(Editor& editor, const std::string& extension, ReaderResult code);

}  // namespace mode13
