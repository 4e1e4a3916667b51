#pragma once
// The status a host may show beside the display: the picture's file name,
// the palette on show and, in the palette editor, the entry being edited.
#include <array>
#include <cstdint>

#include "editor/editor.h"

namespace mode13 {

void ReportWorkStatus(Editor& editor, int entry = -1, std::array<uint8_t, 3> colour = {});

}  // namespace mode13
