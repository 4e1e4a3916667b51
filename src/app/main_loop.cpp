/*
 * Turns keys and dropped files into editor commands, one after another. The loop reports the work
 * status, polls until a key is waiting and loads dropped files between polls; the key is then
 * upper-cased and dispatched, digits to the palettes and other keys through a table. The table
 * also marks the commands whose effect on the picture is checked by comparing it before and after.
 * The loop has no exit of its own: leaving it takes an exception from something it calls.
 */
#include "app/main_loop.h"

#include <memory>

#include "app/help.h"
#include "convert/import_load.h"
#include "editor/dialogs.h"
#include "editor/palette_ports.h"
#include "editor/work_status.h"
#include "imagefile/load_command.h"
#include "ops/blur.h"
#include "ops/clipboard.h"
#include "ops/mirror.h"
#include "ops/save_command.h"
#include "ops/scramble.h"
#include "ops/undo.h"
#include "ops/zoom.h"
#include "palette/palette_editor.h"
#include "platform/cp437.h"

namespace mode13 {
namespace {

void SelectPalette(Editor& editor, int number) {
  ApplyPalette(editor, number);
  editor.CurrentPalette = number;
  BeepDone(editor);
}

using Command = void (*)(Editor&);

// Whether a command may change the picture: when it did, the picture has
// unsaved changes.
enum class Edits { kNo, kPicture };

// A row that leaves out `edits` runs without the comparison, so a new command that can alter
// ScreenBuffer must say kPicture for its change to be noticed here.
struct KeyCommand {
  Key key;
  Command run;
  Edits edits = Edits::kNo;
};

// The main loop's keys, compared after upper-casing.
const KeyCommand kCommands[] = {
    {ExtendedKey(scan::kF1), ShowHelp},
    {ExtendedKey(scan::kF3), LoadImageCommand},
    {ExtendedKey(scan::kF4), SaveImageCommand},
    {CharKey(kCtrlR), ReloadImage},
    {CharKey('X'), MirrorX, Edits::kPicture},
    {CharKey('Y'), MirrorY, Edits::kPicture},
    {CharKey('B'), PlainBlurCommand, Edits::kPicture},
    {CharKey(kCtrlB), SmartBlurCommand, Edits::kPicture},
    {CharKey('G'), ContinuousBlur, Edits::kPicture},
    {CharKey('S'), ScrambleCommand, Edits::kPicture},
    {CharKey('P'), PaletteEditor},
    {CharKey('C'), CopyCommand},
    {CharKey('V'), PasteCommand, Edits::kPicture},
    {CharKey('U'), UndoSwap, Edits::kPicture},
    {CharKey('Z'), ZoomCommand, Edits::kPicture},
    {CharKey('D'), DoubleCommand, Edits::kPicture},
    {CharKey('H'), HalfCommand, Edits::kPicture},
    {CharKey(kEsc), QuitPrompt},
};

void RunCommand(Editor& editor, const KeyCommand& command) {
  if (command.edits == Edits::kNo) {
    command.run(editor);
    return;
  }
  // A command left with Escape, or one that found nothing to do, changes nothing.
  const auto before = std::make_unique<Frame>(editor.ScreenBuffer);
  command.run(editor);
  // The flag is raised here but not cleared, so a command without effect leaves an earlier unsaved
  // change marked.
  if (*before != editor.ScreenBuffer) editor.Unsaved.picture = true;
}

}  // namespace

void DispatchKey(Editor& editor, const Key& key) {
  // The size test comes first, so an empty key is not indexed. '7' selects palette 7, and digits
  // return before the table is searched.
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    SelectPalette(editor, key[0] - '0');
    return;
  }
  for (const KeyCommand& command : kCommands) {
    if (command.key == key) {
      RunCommand(editor, command);
      return;
    }
  }
}

void MainLoop(Editor& editor) {
  for (;;) {
    ReportWorkStatus(editor);
    while (!editor.machine.KeyAvailable()) {
      // Called on every turn of the polling, not once per wait; a key that is already waiting
      // skips it and the dropped file.
      editor.machine.GetHost().WaitsForCommand();
      const std::string dropped = editor.machine.GetHost().TakeDroppedFile();
      if (dropped.empty()) continue;
      LoadOrImport(editor, HostNameToCp437(dropped));
      ReportWorkStatus(editor);  // the new name, now rather than at the next key
    }
    DispatchKey(editor, UpperKey(editor.machine.ReadKey()));
  }
}

}  // namespace mode13
