#pragma once
// F4: saves the whole screen or a rectangle of it as a BMP file.
#include "editor/editor.h"

namespace mode13 {

void SaveImageCommand(Editor& editor);

}  // namespace mode13
