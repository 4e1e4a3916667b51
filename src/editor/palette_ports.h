#pragma once
// Retrace-synchronised access to the colour table. Every byte the palette code
// moves to or from the DAC, index bytes included, waits for the start of a
// horizontal blanking interval (bit 0 of port 3DAh rising).
#include <cstdint>

#include "editor/editor.h"

namespace mode13 {

void PortOutSynced(Machine& machine, uint16_t port, uint8_t value);
uint8_t PortInSynced(Machine& machine, uint16_t port);

void GetDacColor(Machine& machine, int entry, uint8_t& red, uint8_t& green, uint8_t& blue);
void SetDacColor(Machine& machine, int entry, uint8_t red, uint8_t green, uint8_t blue);
void ReadDacToPalette(Editor& editor, int palette);
void ApplyPalette(Editor& editor, int palette);

}  // namespace mode13
