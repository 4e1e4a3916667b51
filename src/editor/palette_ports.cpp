/*
 * Copies colours between the DAC and either three separate bytes or a palette of the bank. Each
 * transfer sends a start index once and then data bytes in the order red, green, blue, so no other
 * DAC access may come in between.
 */
#include "editor/palette_ports.h"

namespace mode13 {

void GetDacColor(Machine& machine, int entry, uint8_t& red, uint8_t& green, uint8_t& blue) {
  PortOutSynced(machine, kDacReadIndexPort, static_cast<uint8_t>(entry));
  red = PortInSynced(machine, kDacDataPort);
  green = PortInSynced(machine, kDacDataPort);
  blue = PortInSynced(machine, kDacDataPort);
}

void SetDacColor(Machine& machine, int entry, uint8_t red, uint8_t green, uint8_t blue) {
  PortOutSynced(machine, kDacWriteIndexPort, static_cast<uint8_t>(entry));
  PortOutSynced(machine, kDacDataPort, red);
  PortOutSynced(machine, kDacDataPort, green);
  PortOutSynced(machine, kDacDataPort, blue);
}

void ReadDacToPalette(Editor& editor, int palette) {
  // One index serves the whole table, because the DAC moves to the next entry after every third
  // data byte: 1 + 768 synchronised transfers in all.
  PortOutSynced(editor.machine, kDacReadIndexPort, 0);
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      editor.Bank(palette, component, entry) = PortInSynced(editor.machine, kDacDataPort);
    }
  }
}

void ApplyPalette(Editor& editor, int palette) {
  PortOutSynced(editor.machine, kDacWriteIndexPort, 0);
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      PortOutSynced(editor.machine, kDacDataPort, editor.Bank(palette, component, entry));
    }
  }
}

}  // namespace mode13
