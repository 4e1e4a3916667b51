#pragma once
// Start-up: the machine checks, the greeting and speed calibration, then the
// main loop. Unexpected failures end on the fatal-error screen.
#include <string>

#include "editor/editor.h"

namespace mode13 {

void SystemCheck(Editor& editor);
void SpeedCalibration(Editor& editor, const std::string& command_line);
// The whole program; returns only by ProgramEnd. `command_line` is the
// program's own argument text; a `picture` named there is loaded after the
// start-up checks, as F3 with that name would.
[[noreturn]] void RunEditor(Editor& editor, const std::string& command_line,
                            const std::string& picture = "");
[[noreturn]] void FatalErrorScreen(Editor& editor, int error_number);

}  // namespace mode13
