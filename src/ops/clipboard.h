#pragma once
// The clipboard: "C" copies a rectangle of the picture into ClipboardBuffer as
// a packed ClipWidth x ClipHeight block of colour indexes, "V" places it on the
// picture. Nothing else writes the clipboard, so a clip survives every other
// command, loading a new picture included, and takes on the colours of the
// palette on show when it is pasted.
#include "editor/editor.h"

namespace mode13 {

// Refuses without a picture; a cancelled selection keeps the old clip.
void CopyCommand(Editor& editor);
// Refuses without a clip; a cancelled placement changes nothing and sounds nothing.
void PasteCommand(Editor& editor);

}  // namespace mode13
