#pragma once
// The text screen as plain text, for a host that offers it to a screen reader.
#include <string>

#include "platform/machine.h"

namespace mode13 {

// The 25 rows of the text screen in UTF-8, one line each, trailing blanks
// cut; "" while the screen shows graphics.
std::string ScreenText(Machine& machine);

}  // namespace mode13
