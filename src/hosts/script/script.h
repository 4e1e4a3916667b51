#pragma once
// The script language of headless runs: whitespace-separated tokens, "#" to
// the end of a line is a comment.
//   F1..F12 Esc Enter Backspace Tab Up Down Left Right Home End PgUp PgDn Ins Del KP5
//   Shift+<keypad arrow>  Ctrl+<letter>  a single character  "text"
//   wait MS   mouse X Y   press|release left|right|middle
//   shot FILE.png   record FILE.gif   stop
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace mode13 {

enum class MouseButton { kLeft, kRight, kMiddle };

struct ScriptStep {
  enum class Kind { kKey, kWait, kMouse, kPress, kRelease, kShot, kRecord, kStop } kind = Kind::kKey;
  Key key;
  int a = 0;  // wait milliseconds, or mouse X
  int b = 0;  // mouse Y
  MouseButton button = MouseButton::kLeft;
  std::string file = {};  // shot and record: the file's name
};

struct ScriptError {
  int line = 0;
  std::string token;
  std::string Message() const;
};

// The steps of a script, or the first error: an unknown token and its line.
struct ParsedScript {
  std::vector<ScriptStep> steps;
  std::optional<ScriptError> error;
};
ParsedScript ParseScript(const std::string& text);

}  // namespace mode13
