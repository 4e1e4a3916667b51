#pragma once
// The window's title: what the user works on, where a desktop user looks for
// it ("mode13 — sunset.pcx — palette 5", in the palette editor followed by
// "— entry 17: 63 20 0"). UTF-8, for the window and browser hosts.
#include <string>

#include "platform/host.h"

namespace mode13 {

std::string WindowTitle(const WorkStatus& status);

}  // namespace mode13
