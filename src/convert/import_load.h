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

}  // namespace mode13
