#include "ops/save_command.h"

#include <string>

#include "editor/dialogs.h"
#include "editor/messages.h"
#include "imagefile/bmp_writer.h"
#include "ops/rect_select.h"

namespace mode13 {
namespace {

constexpr float kMessageSeconds = 4;

void PrintLine(Machine& machine, std::string_view text) {
  machine.Print(text);
  machine.EndLine();
}

// True for a rectangle, false for the entire screen (also Return).
bool AskForRectangle(Editor& editor) {
  Machine& machine = editor.machine;
  machine.Print(msg::kSaveWhichPart);
  TextCursor(editor, true);
  Key key;
  while (key != "E" && key != "R" && key != CharKey(kEnter)) key = UpperKey(WaitKey(editor));
  TextCursor(editor, false);
  const bool rectangle = key == "R";
  PrintLine(machine, rectangle ? "R" : "E");
  return rectangle;
}

// A name that matches nothing on disk (".BMP" added when it has no
// extension), or the empty string when the user typed nothing. A directory,
// FIFO, device or dangling link counts as existing: none is written to.
std::string AskNewFileName(Editor& editor) {
  Machine& machine = editor.machine;
  for (;;) {
    std::string name = InputLine(editor, msg::kEnterFilename);
    if (name.empty()) return name;
    if (FileExtension(name).empty()) name += ".BMP";
    if (!machine.Files().NameInUse(name)) return name;
    machine.Print(msg::kFilePrefix);
    machine.Print(name);
    PrintLine(machine, msg::kAlreadyExists);
  }
}

}  // namespace

void SaveImageCommand(Editor& editor) {
  Machine& machine = editor.machine;
  EnterTextDialog(editor);
  PrintLine(machine, msg::kSaveTitle);
  if (!editor.ImageLoaded) {
    PrintLine(machine, msg::kNoImage);
    WaitKeyOrTimeout(editor, kMessageSeconds);
    SetScreen(editor, kGraphicsMode);
    return;
  }
  const bool rectangle = AskForRectangle(editor);
  PrintLine(machine, msg::kSavedAsBmp);
  const std::string name = AskNewFileName(editor);
  LeaveTextDialog(editor);
  if (name.empty()) return;

  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  const bool selected = !rectangle || SelectRectangle(editor, x1, y1, x2, y2);
  const int result = selected ? WriteBmp(editor, name, x1, y1, x2, y2) : 0;
  SetScreen(editor, kTextMode);
  if (!selected) {
    BeepError(editor);
    PrintLine(machine, msg::kImageNotSaved);
  } else if (result != 0) {
    BeepError(editor);
    PrintLine(machine, msg::kErrorSavingImage);
  } else {
    BeepDone(editor);
    machine.Print(msg::kImageSaved);
    PrintLine(machine, name);
    // A part of the screen saves only a part of the work.
    if (x1 == 0 && y1 == 0 && x2 == kScreenWidth - 1 && y2 == kScreenHeight - 1) {
      editor.Unsaved.picture = false;
    }
  }
  WaitKeyOrTimeout(editor, kMessageSeconds);
  LeaveTextDialog(editor);
}

}  // namespace mode13
