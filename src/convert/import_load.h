#pragma once
// A picture named on the command line or dropped onto the display: a file
// that F3's readers take goes to them, as always; any other is converted to
// an 8-bit BMP in the import folder, which is then loaded as F3 loads it.
// When the conversion fails, the picture on the screen and the work stay as
// they were, and the reason is the import's notice.
#include <string>

#include "editor/editor.h"

namespace mode13 {

void LoadOrImport(Editor& editor, const std::string& name);

// Whether `name` is a file for the import rather than for F3's readers
// (false too when it cannot be read: F3's prompt then says why).
bool NeedsImport(const DosFiles& files, const std::string& name);

// Converts `name` into a new file NAME.bmp of `folder` ("" the current one;
// NAME-2.bmp, ... when taken, so that nothing is overwritten), whose name it
// puts in `converted`. Returns "" or a one-line message.
std::string ImportToFolder(const DosFiles& files, const std::string& name,
                           const std::string& folder, Dither dither, std::string& converted);

}  // namespace mode13
