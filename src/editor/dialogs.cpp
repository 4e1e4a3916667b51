/*
 * Runs the editor's text-mode conversations, from showing a question and reading keys to ending
 * the program. EnterTextDialog and LeaveTextDialog bracket a dialog, and whatever the scratch
 * buffer and palette hold at the end is what appears. Ending works by exception: ShowBanner throws
 * ProgramEnd, so the code after a call to it does not run.
 */
#include "editor/dialogs.h"

#include <algorithm>

#include "editor/messages.h"
#include "editor/palette_ports.h"
#include "platform/clock_deadline.h"
#include "platform/cp437.h"
#include "platform/draw.h"
#include "platform/program_end.h"

namespace mode13 {
namespace {

// Once the text is this long further characters are ignored, while the editing keys still work.
constexpr size_t kMaxInputLength = 255;

// The closing banner: the authors' name in letters of 22, 38, 52 and 53 characters.
constexpr std::string_view kBannerArt[] = {
    R"(           _     _ _ _)",
    R"( _ __  ___| |___/ |_  )     the mode13)",
    R"(| '  \/ _ \ / -_) || _ \   developers, for 320 x 200)",
    R"(|_|_|_\___/_\___|_||___/   pictures in 256 colours :))",
};

}  // namespace

void SetScreen(Editor& editor, int mode) {
  editor.machine.SetMode(mode);
}

void TextCursor(Editor& editor, bool visible) {
  editor.machine.Console().SetCursorVisible(visible);
}

// Without a loaded picture nothing is saved, and the scratch buffer and palette keep their earlier
// contents.
void EnterTextDialog(Editor& editor) {
  if (editor.ImageLoaded) {
    CopyBuffer(editor.ScreenBuffer, editor.ScratchBuffer);
    ReadDacToPalette(editor, kScratchPalette);
  }
  SetScreen(editor, kTextMode);
}

void LeaveTextDialog(Editor& editor) {
  SetScreen(editor, kGraphicsMode);
  ApplyPalette(editor, kScratchPalette);
  CopyBuffer(editor.ScratchBuffer, editor.ScreenBuffer);
}

// Polls with no time limit; WaitKeyOrTimeout is the bounded counterpart.
Key WaitKey(Editor& editor) {
  while (!editor.machine.KeyAvailable()) {
  }
  return editor.machine.ReadKey();
}

void DiscardKeys(Editor& editor) {
  editor.machine.DiscardKeys();
}

// Waiting keys are dropped first, so that an earlier keystroke cannot answer the question. Empty
// reads and other keys keep the loop going, and Esc counts as no.
bool AskYesNo(Editor& editor) {
  DiscardKeys(editor);
  Key key;
  while (key.find_first_of("YN\x1b") == Key::npos) key = UpperKey(editor.machine.ReadKey());
  return key == "Y";
}

// Enter ends the input, Backspace or Left erases one character and Esc clears the text without
// leaving. The cursor returns to its earlier visibility.
std::string InputLine(Editor& editor, std::string_view prompt) {
  Machine& machine = editor.machine;
  machine.Print(prompt);
  const bool was_visible = machine.Console().CursorVisible();
  TextCursor(editor, true);
  std::string text;
  for (;;) {
    const Key key = WaitKey(editor);
    if (key.size() == 1 && key[0] == kEnter) break;
    const bool erase_one =
        (key.size() == 1 && key[0] == kBackspace) || key == ExtendedKey(scan::kLeft);
    const bool erase_all = key.size() == 1 && key[0] == kEsc;
    if (erase_one || erase_all) {
      // One loop serves both cases: it stops after one character for erase_one and runs until the
      // text is empty for Esc. Text and screen shrink together.
      while (!text.empty()) {
        text.pop_back();
        machine.Console().EraseBack();
        if (erase_one) break;
      }
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
               text.size() < kMaxInputLength) {
      text += key;
      machine.Print(key);
    }
  }
  machine.EndLine();
  TextCursor(editor, was_visible);
  return text;
}

// Trims spaces, then returns what follows the last dot in capitals: " my.photo.gif " gives "GIF".
// A name without a dot gives an empty string.
std::string FileExtension(const std::string& name) {
  std::string upper = AsciiUpper(name);
  const size_t last = upper.find_last_not_of(' ');
  upper.resize(last == std::string::npos ? 0 : last + 1);
  // For a blank name the search returns npos, which min turns into 0.
  upper.erase(0, std::min(upper.size(), upper.find_first_not_of(' ')));
  const size_t dot = upper.rfind('.');
  return dot == std::string::npos ? std::string() : upper.substr(dot + 1);
}

// ReadKey gives an empty key when none is waiting, so the deadline is checked between reads. The
// key that ends the wait is consumed.
void WaitKeyOrTimeout(Editor& editor, float seconds) {
  Machine& machine = editor.machine;
  const ClockDeadline t_end(machine.Clock(), seconds);
  while (machine.ReadKey().empty() && !machine.ClockPassed(t_end)) {
  }
}

void QuitPrompt(Editor& editor) {
  // With no picture loaded the program ends here without a question.
  if (!editor.ImageLoaded) ShowBanner(editor);
  EnterTextDialog(editor);
  editor.machine.Print(msg::kQuitQuestion);
  TextCursor(editor, true);
  // A yes leaves through the exception, so the picture is restored only after a no.
  if (AskYesNo(editor)) ShowBanner(editor);
  LeaveTextDialog(editor);
}

void ShowBanner(Editor& editor) {
  SetScreen(editor, kTextMode);
  editor.machine.Print(msg::kBannerIntro);
  editor.machine.EndLine();
  for (std::string_view line : kBannerArt) {
    editor.machine.Print(line);
    editor.machine.EndLine();
  }
  throw ProgramEnd{0};
}

void BeepDone(Editor& editor) {
  if (!editor.SoundEnabled) return;
  editor.machine.PlayTone(1000, 0.3);
  editor.machine.PlayTone(1600, 0.3);
}

void BeepError(Editor& editor) {
  if (editor.SoundEnabled) editor.machine.PlayTone(40, 2);
}

}  // namespace mode13
