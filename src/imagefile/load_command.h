#pragma once
// F3 (load a picture) and Ctrl+R (load the current file again), and the
// dispatch of a file to the reader of its format.
#include <string>

#include "editor/editor.h"
#include "imagefile/reader_result.h"

namespace mode13 {

void LoadImageCommand(Editor& editor);
// F3 with `name` as the first answer to its file-name prompt (a picture named
// on the command line or dropped onto the window); "" asks as F3 does.
void LoadNamedImage(Editor& editor, const std::string& name);
void ReloadImage(Editor& editor);

// Switches to graphics mode and reads the file with the reader of its
// extension. True with the picture on the screen; false after the failure was
// reported in text mode.
bool OpenImageFile(Editor& editor, const std::string& name);

// The message line for a failed read, where the format has one.
void ShowLoadError(Editor& editor, const std::string& extension, ReaderResult code);

}  // namespace mode13
