#pragma once
// Retrace-synchronised access to the colour table. Every byte the palette code
// moves to or from the DAC, index bytes included, waits for the start of a
// horizontal blanking interval (bit 0 of port 3DAh rising).
#include <cstdint>

#include "editor/editor.h"

namespace mode13 {

// Inline, like the ports themselves: a whole colour table goes through here.
inline void WaitForBlankingStart(Machine& machine) {
  while (machine.PortIn(kInputStatusPort) & 1) {
  }
  while (!(machine.PortIn(kInputStatusPort) & 1)) {
  }
}

inline void PortOutSynced(Machine& machine, uint16_t port, uint8_t value) {
  WaitForBlankingStart(machine);
  machine.PortOut(port, value);
}

inline uint8_t PortInSynced(Machine& machine, uint16_t port) {
  WaitForBlankingStart(machine);
  return machine.PortIn(port);
}

void GetDacColor(Machine& machine, int entry, uint8_t& red, uint8_t& green, uint8_t& blue);
void SetDacColor(Machine& machine, int entry, uint8_t red, uint8_t green, uint8_t blue);
void ReadDacToPalette(Editor& editor, int palette);
void ApplyPalette(Editor& editor, int palette);

}  // namespace mode13
