#include "palette/palette_editor.h"

#include <array>

#include "editor/dialogs.h"
#include "palette/color_grab.h"
#include "palette/palette_builders.h"
#include "palette/palette_file.h"
#include "palette/palette_map.h"
#include "editor/palette_ports.h"
#include "editor/work_status.h"
#include "platform/clock_deadline.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

constexpr float kBlinkSeconds = 0.5f;
// An entry brighter than this blinks black, any other blinks white.
constexpr int kBrightSum = 100;

struct EditorState {
  int entry = 0;
  std::array<uint8_t, 3> colour{};  // red, green, blue of the entry as shown
  bool mark_next = true;            // the next half-period shows the mark
  bool changed = false;
  bool done = false;
  bool keep = false;
  // The colours on show differ from the palette being edited, or from the
  // palette file last saved or loaded here (`on_file`).
  bool edited = false;
  bool on_file = false;
};

// The keypad as a 3 x 3 grid: a column per component, the top row raises,
// the middle row restores from ScratchPalette, the bottom row lowers.
enum class Step { kRaise, kRestore, kLower };
struct IntensityKey {
  uint8_t scan;
  int component;
  Step step;
};
constexpr IntensityKey kIntensityKeys[] = {
    {scan::kHome, 1, Step::kRaise},      {scan::kUp, 2, Step::kRaise},
    {scan::kPgUp, 3, Step::kRaise},      {scan::kLeft, 1, Step::kRestore},
    {scan::kKeypad5, 2, Step::kRestore}, {scan::kRight, 3, Step::kRestore},
    {scan::kEnd, 1, Step::kLower},       {scan::kDown, 2, Step::kLower},
    {scan::kPgDn, 3, Step::kLower},
};

// Letter keys that replace the working palette by a version of the colours on show.
struct BuilderKey {
  char key;
  void (*build)(PaletteBank&, int, int);
};
constexpr BuilderKey kBuilderKeys[] = {
    {'B', MakeBlackWhitePalette},
    {'I', MakeInvertedPalette},
    {'F', MakeFireyPalette},
};

void ShowEntry(Editor& editor, const EditorState& state) {
  SetDacColor(editor.machine, state.entry, state.colour[0], state.colour[1], state.colour[2]);
}

// Alternates the entry between its mark and its colour every half-period
// until a key is waiting.
void BlinkUntilKey(Editor& editor, EditorState& state) {
  Machine& machine = editor.machine;
  const int sum = state.colour[0] + state.colour[1] + state.colour[2];
  const uint8_t mark = sum > kBrightSum ? 0 : 63;
  ClockDeadline half_period;
  do {
    half_period = ClockDeadline(machine.Clock(), kBlinkSeconds);
    if (state.mark_next) {
      SetDacColor(machine, state.entry, mark, mark, mark);
    } else {
      ShowEntry(editor, state);
    }
    state.mark_next = !state.mark_next;
    while (!machine.KeyAvailable() && !machine.ClockPassed(half_period)) {
    }
  } while (!machine.KeyAvailable());
}

bool ApplyIntensityKey(Editor& editor, EditorState& state, const Key& key) {
  // Keys without a character arrive as two bytes, a zero and then the scan code.
  if (key.size() != 2 || key[0] != '\0') return false;
  for (const IntensityKey& k : kIntensityKeys) {
    if (static_cast<uint8_t>(key[1]) != k.scan) continue;
    uint8_t& value = state.colour[k.component - 1];
    if (k.step == Step::kRaise && value < 63) ++value;
    if (k.step == Step::kLower && value > 0) --value;
    // This is the value from entry to the editor, or from the latest palette copy or builder key,
    // since those overwrite kScratchPalette too.
    if (k.step == Step::kRestore) value = editor.Bank(kScratchPalette, k.component, state.entry);
    // Set even when the value was already at its limit; the entry is then just written again
    // unchanged.
    state.changed = true;
    return true;
  }
  return false;
}

// "C" and a digit: that palette of the bank becomes the working palette.
bool CopyFromBank(Editor& editor) {
  const Key key = WaitKey(editor);
  if (key.size() != 1 || key[0] < '0' || key[0] > '9') {
    BeepError(editor);
    return false;
  }
  CopyPalette(editor.Bank, key[0] - '0', kScratchPalette);
  ApplyPalette(editor, kScratchPalette);
  BeepDone(editor);
  return true;
}

// After S or L: the colours on show are those of a file.
void OnFile(EditorState& state, bool done) {
  if (!done) return;
  state.edited = false;
  state.on_file = true;
}

bool ApplyBuilderKey(Editor& editor, char key) {
  for (const BuilderKey& k : kBuilderKeys) {
    if (k.key != key) continue;
    // Reads the colour table first, so that single entries changed by the keypad are part of what
    // is converted. Pressing "I" twice therefore returns to the colours before.
    ReadDacToPalette(editor, kScratchPalette);
    k.build(editor.Bank, kScratchPalette, kScratchPalette);
    ApplyPalette(editor, kScratchPalette);
    BeepDone(editor);
    return true;
  }
  return false;
}

void ApplyLetterKey(Editor& editor, EditorState& state, char key) {
  switch (key) {
    case '+':
      if (state.entry < 255) {
        ++state.entry;
        state.mark_next = true;
      }
      break;
    case '-':
      if (state.entry > 0) {
        --state.entry;
        state.mark_next = true;
      }
      break;
    case 'G':
      if (editor.MousePresent) state.entry = GrabScreenColor(editor);
      break;
    case 'M':
      ShowPaletteMap(editor, state.entry);
      CopyBuffer(editor.ScratchBuffer, editor.ScreenBuffer);
      break;
    case 'C':
      if (CopyFromBank(editor)) state.edited = true;
      break;
    case 'S':
      OnFile(state, SavePalette(editor));
      break;
    case 'L':
      OnFile(state, LoadPalette(editor));
      break;
    case kEnter:
      state.done = state.keep = true;
      break;
    case kEsc:
      state.done = true;
      break;
    default:
      if (ApplyBuilderKey(editor, key)) state.edited = true;
      break;
  }
}

void EditStep(Editor& editor, EditorState& state) {
  GetDacColor(editor.machine, state.entry, state.colour[0], state.colour[1], state.colour[2]);
  ReportWorkStatus(editor, state.entry, state.colour, state.edited);
  state.changed = false;
  BlinkUntilKey(editor, state);
  state.mark_next = false;
  ShowEntry(editor, state);
  const Key key = UpperKey(editor.machine.ReadKey());
  if (!ApplyIntensityKey(editor, state, key) && key.size() == 1) {
    ApplyLetterKey(editor, state, key[0]);
  }
  if (state.changed) {
    ShowEntry(editor, state);
    state.edited = true;
  }
}

// The palette kept at Enter is unsaved work unless a palette file holds it.
void KeepEdit(Editor& editor, const EditorState& state) {
  const int palette = editor.CurrentPalette;
  const PaletteBank::Colours before = editor.Bank.Palette(palette);
  ReadDacToPalette(editor, palette);
  if (state.on_file && !state.edited) {
    editor.Unsaved.palettes[palette] = false;
  } else if (editor.Bank.Palette(palette) != before) {
    editor.Unsaved.palettes[palette] = true;
  }
}

}  // namespace

void PaletteEditor(Editor& editor) {
  if (editor.CurrentPalette < kFirstUserPalette || !editor.ImageLoaded) {
    BeepError(editor);
    return;
  }
  CopyBuffer(editor.ScreenBuffer, editor.ScratchBuffer);
  ReadDacToPalette(editor, kScratchPalette);
  EditorState state;
  while (!state.done) EditStep(editor, state);
  if (state.keep) KeepEdit(editor, state);
}

}  // namespace mode13
