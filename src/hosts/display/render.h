#pragma once
// What the monitor shows, as 24-bit pixels: the graphics screen through the
// DAC, or the text screen drawn with the console font. The window, the PNG
// dumps and the tests all use these.
#include <cstdint>
#include <vector>

#include "hosts/display/psf_font.h"
#include "platform/machine.h"

namespace mode13 {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, row-major
};

// A 6-bit DAC intensity as the monitor shows it: 63 is full white.
constexpr uint8_t DacToRgb8(uint8_t v) {
  return static_cast<uint8_t>(((v & 63) << 2) | ((v & 63) >> 4));
}

RgbImage RenderGraphics(const Frame& screen, const DacTable& dac);
// 80 x 25 cells of the font's size; without a font, 8 x 16 blocks. With
// `nine_dot_cells` an 8-dot font gets the VGA's ninth column: blank, except
// that the line-drawing characters C0h-DFh repeat their eighth column.
RgbImage RenderText(const TextConsole& console, const PsfFont* font, bool cursor_on,
                    bool nine_dot_cells = false);
RgbImage RenderDisplay(const Machine& machine, const PsfFont* font, bool cursor_on,
                       bool nine_dot_cells = false);

}  // namespace mode13
