#pragma once
// The window's title: the program's name and what the user works on, where a
// desktop user looks for it ("mode13 — sunset.pcx — palette 5"). UTF-8, for
// the window and browser hosts. A file name may hold any byte but '/' and NUL:
// control characters (a newline, an escape) are shown as '?', so the title
// stays one line of text.
#include <string>
#include <string_view>

namespace mode13 {

std::string WindowTitle(std::string_view status_text);

}  // namespace mode13
