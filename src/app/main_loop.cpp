#include "app/main_loop.h"

#include "editor/dialogs.h"
#include "app/help.h"
#include "imagefile/load_command.h"
#include "ops/save_command.h"
#include "ops/blur.h"
#include "ops/clipboard.h"
#include "ops/mirror.h"
#include "ops/scramble.h"
#include "ops/undo.h"
#include "ops/zoom.h"
#include "palette/palette_editor.h"
#include "platform/cp437.h"
#include "editor/palette_ports.h"
#include "editor/work_status.h"

namespace mode13 {
namespace {

void SelectPalette(Editor& editor, int number) {
  ApplyPalette(editor, number);
  editor.CurrentPalette = number;
  BeepDone(editor);
}

using Command = void (*)(Editor&);

struct KeyCommand {
  Key key;
  Command run;
};

// The main loop's keys, compared after upper-casing.
const KeyCommand kCommands[] = {
    {ExtendedKey(scan::kF1), ShowHelp},
    {ExtendedKey(scan::kF3), LoadImageCommand},
    {ExtendedKey(scan::kF4), SaveImageCommand},
    {CharKey(kCtrlR), ReloadImage},
    {CharKey('X'), MirrorX},
    {CharKey('Y'), MirrorY},
    {CharKey('B'), PlainBlurCommand},
    {CharKey(kCtrlB), SmartBlurCommand},
    {CharKey('G'), ContinuousBlur},
    {CharKey('S'), ScrambleCommand},
    {CharKey('P'), PaletteEditor},
    {CharKey('C'), CopyCommand},
    {CharKey('V'), PasteCommand},
    {CharKey('U'), UndoSwap},
    {CharKey('Z'), ZoomCommand},
    {CharKey('D'), DoubleCommand},
    {CharKey('H'), HalfCommand},
    {CharKey(kEsc), QuitPrompt},
};

}  // namespace

void DispatchKey(Editor& editor, const Key& key) {
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    SelectPalette(editor, key[0] - '0');
    return;
  }
  for (const KeyCommand& command : kCommands) {
    if (command.key == key) {
      command.run(editor);
      return;
    }
  }
}

void MainLoop(Editor& editor) {
  for (;;) {
    ReportWorkStatus(editor);
    while (!editor.machine.KeyAvailable()) {
      const std::string dropped = editor.machine.GetHost().TakeDroppedFile();
      if (dropped.empty()) continue;
      // The title names a dropped picture at once, not at the next key.
      LoadNamedImage(editor, HostNameToCp437(dropped));
      ReportWorkStatus(editor);
    }
    DispatchKey(editor, UpperKey(editor.machine.ReadKey()));
  }
}

}  // namespace mode13
