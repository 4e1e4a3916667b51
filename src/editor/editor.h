#pragma once
// The program-wide state of the editor, passed explicitly to every procedure:
// the machine, the four frames, the palette bank, the flags and settings, and
// the random generator of the transition effects.
#include <cstdint>
#include <random>
#include <string>

#include "editor/import_settings.h"
#include "editor/palette_bank.h"
#include "editor/unsaved_work.h"
#include "platform/frame.h"
#include "platform/machine.h"

namespace mode13 {

struct Editor {
  explicit Editor(Machine& m) : machine(m), ScreenBuffer(m.Screen()) {}
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Machine& machine;
  Frame& ScreenBuffer;  // the machine's video memory
  Frame ClipboardBuffer{};
  Frame ScratchBuffer{};
  Frame UndoBuffer{};
  PaletteBank Bank;

  bool SoundEnabled = true;
  bool MousePresent = false;
  int SpeedFactor = 0;
  bool ImageLoaded = false;
  std::string CurrentFileName;
  int CurrentPalette = 0;
  bool ClipboardFull = false;
  int ClipWidth = 0;
  int ClipHeight = 0;

  // For the host, beside the display: CurrentFileName as the directory spells
  // it (UTF-8), resolved once when the picture loaded, and the work that
  // closing the display would lose.
  std::string CurrentFileNameOnDisk;
  UnsavedWork Unsaved;

  std::mt19937 Random{0};
  ImportSettings Import;
};

// A uniform fraction in [0, 1).
inline double RandomFraction(Editor& editor) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(editor.Random);
}

}  // namespace mode13
