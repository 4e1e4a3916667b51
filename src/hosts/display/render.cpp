/*
 * Turns the machine's screen into pixels, as palette indices or as 24-bit RGB. Graphics pixels
 * already are indices, so only the DAC's colours need converting, whereas text is drawn cell by
 * cell into an indexed image. RGB text is that indexed image passed through ToRgb, so both forms
 * agree. RenderDisplay chooses by the machine's mode, and no state is kept between calls.
 */
#include "hosts/display/render.h"

#include <cstdio>

#include "platform/cp437.h"

namespace mode13 {

IndexedImage RenderGraphicsIndexed(const Frame& screen, const DacTable& dac) {
  IndexedImage image{kScreenWidth, kScreenHeight, std::vector<uint8_t>(screen.begin(), screen.end())};
  for (int i = 0; i < 256; ++i) {
    // The top two of the six bits are repeated at the bottom: 63 becomes 252 | 3 = 255, and 32
    // becomes 128 | 2 = 130.
    for (int c = 0; c < 3; ++c) image.palette[i][c] = DacToRgb8(dac[i][c]);
  }
  return image;
}

RgbImage ToRgb(const IndexedImage& image) {
  RgbImage rgb{image.width, image.height, std::vector<uint8_t>(image.pixels.size() * 3)};
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const auto& colour = image.palette[image.pixels[i]];
    rgb.rgb[i * 3] = colour[0];
    rgb.rgb[i * 3 + 1] = colour[1];
    rgb.rgb[i * 3 + 2] = colour[2];
  }
  return rgb;
}

RgbImage RenderGraphics(const Frame& screen, const DacTable& dac) {
  RgbImage image{kScreenWidth, kScreenHeight, std::vector<uint8_t>(kFrameSize * 3)};
  // Converting the 256 colours once leaves the pixel loop with plain copies.
  uint8_t lookup[256][3];
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) lookup[i][c] = DacToRgb8(dac[i][c]);
  }
  for (int i = 0; i < kFrameSize; ++i) {
    const uint8_t* colour = lookup[screen[i]];
    image.rgb[i * 3] = colour[0];
    image.rgb[i * 3 + 1] = colour[1];
    image.rgb[i * 3 + 2] = colour[2];
  }
  return image;
}

IndexedImage RenderTextIndexed(const TextConsole& console, const PsfFont* font, bool cursor_on,
                               bool nine_dot_cells) {
  const int glyph_w = font ? font->Width() : 8;
  // A font of another width keeps its own cells; an 8-dot one goes from 640 to 720 dots across.
  const bool ninth_column = nine_dot_cells && glyph_w == 8;
  const int cell_w = glyph_w + (ninth_column ? 1 : 0);
  const int cell_h = font ? font->Height() : 16;
  IndexedImage image{kTextColumns * cell_w, kTextRows * cell_h,
                     std::vector<uint8_t>(static_cast<size_t>(kTextColumns * cell_w) * kTextRows *
                                          cell_h)};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) image.palette[i][c] = kTextColours[i][c];
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = console.Cell(row, column);
      const uint8_t fg = cell.attribute & 15;
      // Bit 7 is dropped, so attribute 9Eh gives foreground 14 on background 1.
      const uint8_t bg = (cell.attribute >> 4) & 7;
      const int glyph = font ? font->GlyphFor(kCp437ToUnicode[cell.character]) : -1;
      const bool cursor_here = cursor_on && console.CursorVisible() && row == console.Row() &&
                               column == console.Column();
      const bool line_drawing = cell.character >= 0xC0 && cell.character <= 0xDF;
      for (int y = 0; y < cell_h; ++y) {
        for (int x = 0; x < cell_w; ++x) {
          // In the ninth column x is 8: line-drawing characters reuse column 7, so horizontal
          // lines join the next cell, and others ask for column -1, outside the glyph.
          const int glyph_x = x < glyph_w ? x : (line_drawing ? glyph_w - 1 : -1);
          bool on = font
                        ? (cell.character != 0 && glyph >= 0 && font->GlyphPixel(glyph, glyph_x, y))
                        : (cell.character != ' ' && cell.character != 0 && y > 2 && y < cell_h - 3);
          // Applied after the glyph so that the cursor covers it, across the whole cell: rows 13
          // and 14 of a 16-row cell.
          if (cursor_here && y >= cell_h - 3 && y < cell_h - 1) on = true;
          image.pixels[static_cast<size_t>(row * cell_h + y) * image.width + column * cell_w + x] =
              on ? fg : bg;
        }
      }
    }
  }
  return image;
}

RgbImage RenderText(const TextConsole& console, const PsfFont* font, bool cursor_on,
                    bool nine_dot_cells) {
  return ToRgb(RenderTextIndexed(console, font, cursor_on, nine_dot_cells));
}

RgbImage RenderDisplay(const Machine& machine, const PsfFont* font, bool cursor_on,
                       bool nine_dot_cells) {
  if (machine.Mode() == kGraphicsMode)
    return RenderGraphics(machine.Screen(), machine.GetDac().Table());
  return RenderText(machine.Console(), font, cursor_on, nine_dot_cells);
}

}  // namespace mode13
