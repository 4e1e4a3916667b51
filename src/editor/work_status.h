#pragma once
// The status a host may show beside the display (a window's title): the
// picture's file name, the palette on show and, in the palette editor, the
// entry being edited; and whether there is unsaved work.
#include <array>
#include <cstdint>
#include <string>

#include "editor/editor.h"

namespace mode13 {

struct WorkStatus {
  std::string file_name;            // the picture's file name as on disk, "" before one is loaded
  int palette = 0;                  // the palette on show
  int entry = -1;                   // in the palette editor: the current entry, else -1
  std::array<uint8_t, 3> colour{};  // and its red, green, blue as shown
  std::string notice;               // why the last picture could not be brought in, or ""
};

// "sunset.pcx — palette 5", in the palette editor followed by
// " — entry 17: 63 20 0", then the notice if there is one; UTF-8.
std::string StatusText(const WorkStatus& status);

// Tells the host the editor's status (it passes it on only when it changed);
// `editing` is an edit in progress that the editor's state does not hold yet.
void ReportWorkStatus(Editor& editor, int entry = -1, std::array<uint8_t, 3> colour = {},
                      bool editing = false);

}  // namespace mode13
