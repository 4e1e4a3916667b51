#include "ops/scramble.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "editor/dialogs.h"
#include "editor/messages.h"
#include "ops/progress_bar.h"
#include "ops/rect_select.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

bool IsDigit(std::string_view text, size_t i) {
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

bool IsSign(std::string_view text, size_t i) {
  return i < text.size() && (text[i] == '+' || text[i] == '-');
}

// Appends the digits from position i on and returns how many there were.
size_t TakeDigits(std::string_view text, size_t& i, std::string& out) {
  size_t count = 0;
  for (; IsDigit(text, i); ++i, ++count) out += text[i];
  return count;
}

// An exponent counts only when digits follow its letter (and optional sign);
// "D" is the exponent letter of double-precision constants.
void TakeExponent(std::string_view text, size_t i, std::string& out) {
  if (i >= text.size() || std::string_view("EeDd").find(text[i]) == std::string_view::npos) return;
  std::string exponent = "e";
  if (IsSign(text, ++i)) exponent += text[i++];
  if (TakeDigits(text, i, exponent) > 0) out += exponent;
}

char AskScrambleMode(Editor& editor) {
  Machine& machine = editor.machine;
  machine.Print(msg::kScrambleWhichPart);
  TextCursor(editor, true);
  Key key;
  while (key != "E" && key != "R" && key != CharKey(kEnter)) key = UpperKey(machine.ReadKey());
  TextCursor(editor, false);
  const char answer = key == "E" ? 'E' : 'R';
  machine.Print(std::string(1, answer));
  machine.EndLine();
  return answer;
}

int AskBlockSize(Editor& editor, std::string_view prompt) {
  for (;;) {
    if (const std::optional<int> size = ParseBlockSize(InputLine(editor, prompt))) return *size;
  }
}

}  // namespace

double LeadingNumber(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  std::string number;
  if (IsSign(text, i)) number += text[i++];
  size_t digits = TakeDigits(text, i, number);
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    digits += TakeDigits(text, i, number);
  }
  if (digits == 0) return 0;
  TakeExponent(text, i, number);
  // The program runs in the "C" locale, so the decimal point is '.'; values
  // beyond the range of a double come back as infinities or zero.
  return std::strtod(number.c_str(), nullptr);
}

std::optional<int> ParseBlockSize(std::string_view text) {
  if (text.empty()) return kDefaultBlockSize;
  // Halves go to the even neighbour in the default rounding mode.
  const double rounded = std::nearbyint(LeadingNumber(text));
  // The comparison also turns away infinities and NaN before any conversion.
  if (!(rounded >= kMinBlockSize && rounded <= kMaxBlockSize)) return std::nullopt;
  return static_cast<int>(rounded);
}

int ScrambleBlockCount(int x1, int y1, int x2, int y2, int bw, int bh) {
  const int across = (x2 - x1 + bw) / bw;
  const int down = (y2 - y1 + bh) / bh;
  return across * down;
}

void ScrambleRect(Editor& editor, int x1, int y1, int x2, int y2, int bw, int bh) {
  Frame& scratch = editor.ScratchBuffer;
  CopyBuffer(editor.ScreenBuffer, scratch);
  const auto total = static_cast<uint16_t>(ScrambleBlockCount(x1, y1, x2, y2, bw, bh));
  ProgressBar bar = StartProgress(editor);
  uint16_t count = 0;
  for (int by = y1; by <= y2; by += bh) {
    for (int bx = x1; bx <= x2; bx += bw) {
      const int colour = GetPixel(bx, by, scratch);
      const int w = std::min(bw, x2 - bx + 1);
      const int h = std::min(bh, y2 - by + 1);
      FillRect(bx, by, w, h, colour, scratch);
      StepProgress(editor, bar, ++count, total);
    }
  }
  CopyBuffer(scratch, editor.ScreenBuffer);
}

void ScrambleCommand(Editor& editor) {
  Machine& machine = editor.machine;
  EnterTextDialog(editor);
  machine.Print(msg::kScrambleTitle);
  machine.EndLine();
  if (!editor.ImageLoaded) {
    machine.Print(msg::kNoImage);
    machine.EndLine();
    WaitKeyOrTimeout(editor, 4);
    SetScreen(editor, kGraphicsMode);
    return;
  }
  const char mode = AskScrambleMode(editor);
  const int bw = AskBlockSize(editor, msg::kBlockWidth);
  const int bh = AskBlockSize(editor, msg::kBlockHeight);
  LeaveTextDialog(editor);
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  if (mode == 'R' && !SelectRectangle(editor, x1, y1, x2, y2)) {
    BeepError(editor);
    return;
  }
  CopyBuffer(editor.ScreenBuffer, editor.UndoBuffer);
  ScrambleRect(editor, x1, y1, x2, y2, bw, bh);
  BeepDone(editor);
}

}  // namespace mode13
