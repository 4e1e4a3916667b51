#pragma once
// What the monitor shows, as 24-bit pixels: the graphics screen through the
// DAC, or the text screen drawn with the console font. The window, the PNG
// dumps and the tests all use these.
#include <array>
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

// An image of colour indices and the 256 colours they stand for, as the
// monitor shows them (8 bits a component).
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height indices, row-major
  std::array<std::array<uint8_t, 3>, 256> palette{};
};

// The 16 colours of the text-mode attribute palette.
constexpr uint8_t kTextColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};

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
// The same text screen as indices of kTextColours (the palette's first 16
// entries; the others black).
IndexedImage RenderTextIndexed(const TextConsole& console, const PsfFont* font, bool cursor_on,
                               bool nine_dot_cells = false);
// The graphics screen as indices, the palette the DAC as shown.
IndexedImage RenderGraphicsIndexed(const Frame& screen, const DacTable& dac);
RgbImage ToRgb(const IndexedImage& image);
RgbImage RenderDisplay(const Machine& machine, const PsfFont* font, bool cursor_on,
                       bool nine_dot_cells = false);

}  // namespace mode13
