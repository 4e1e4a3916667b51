/*
 * Implements the recording host and the picture set-up shared by the palette tests. The host
 * samples the watched value on keyboard polls and clock reads, and stores a snapshot when a poll
 * delivers a key.
 */
#include "palette_rig.h"

#include <cstdio>

#include "palette/palette_builders.h"
#include "editor/palette_ports.h"

namespace mode13 {

void ProbeHost::Sample(const Machine& machine) {
  if (!watch) return;
  const uint32_t value = watch(machine);
  // Stores the first value and then changes only, so each record marks when a new value was first
  // seen.
  if (watched.empty() || watched.back().value != value) watched.push_back({Now(), value});
}

void ProbeHost::PollKeyboard(Machine& machine, bool buffer_empty) {
  Sample(machine);
  // Only the step from empty to filled takes a snapshot; a key that joins others already waiting
  // adds none.
  const bool was_empty = machine.KeyBufferEmpty();
  ScriptHost::PollKeyboard(machine, buffer_empty);
  if (was_empty && !machine.KeyBufferEmpty()) {
    at_keys.push_back({Now(), machine.GetDac().Table(), std::make_unique<Frame>(machine.Screen())});
  }
}

void ProbeHost::OnClockRead(Machine& machine) {
  Sample(machine);
  ScriptHost::OnClockRead(machine);
}

void PaletteRig::LoadPicture(int palette) {
  Editor& e = editor();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) e.ScreenBuffer[FrameOffset(x, y)] = PicturePixel(x, y);
  }
  e.ImageLoaded = true;
  // Must precede ApplyPalette, which shows colours out of the bank.
  DerivePredefinedPalettes(e);
  ApplyPalette(e, palette);
  e.CurrentPalette = palette;
}

std::string PaletteRig::Tones() const {
  std::string text;
  for (const Tone& tone : host().Tones()) {
    char line[48];
    std::snprintf(line, sizeof line, "%g %g\n", tone.frequency, tone.ticks);
    text += line;
  }
  return text;
}

uint32_t PackedColour(int red, int green, int blue) {
  return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue);
}

uint32_t PackedColour(const DacTable& dac, int entry) {
  return PackedColour(dac[entry][0], dac[entry][1], dac[entry][2]);
}

DacTable BankPalette(const PaletteBank& bank, int palette) {
  DacTable table{};
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      // The bank counts components from 1, a DacTable from 0.
      table[entry][component - 1] = bank(palette, component, entry);
    }
  }
  return table;
}

}  // namespace mode13
