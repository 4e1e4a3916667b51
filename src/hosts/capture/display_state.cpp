/*
 * Copies what the machine displays into a DisplayState, compares such a copy with the machine
 * later, and draws it as an indexed image. Of and Shows read the live machine, while RecordedImage
 * and TakeScreenshot need only the copy and the font. The mode chooses which members count: vram
 * and dac for graphics, console and cursor_lit for text.
 */
#include "hosts/capture/display_state.h"

#include <algorithm>

#include "hosts/capture/gif_animation.h"

namespace mode13 {
namespace {

// Of and Shows both pass the phase through here, so a blink in graphics mode or of a hidden cursor
// never makes two displays differ.
bool LitShown(const Machine& machine, bool cursor_lit) {
  return cursor_lit && machine.Mode() == kTextMode && machine.Console().CursorVisible();
}

bool SameCells(const TextConsole& a, const TextConsole& b) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& x = a.Cell(row, column);
      const TextCell& y = b.Cell(row, column);
      if (x.character != y.character || x.attribute != y.attribute) return false;
    }
  }
  return true;
}

// `image` placed at the top left of a black picture of the size asked for.
IndexedImage Fitted(IndexedImage image, int width, int height) {
  if (image.width == width && image.height == height) return image;
  IndexedImage fitted{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height),
                      image.palette};
  // Only the overlap is copied: a larger picture is cut off at the right and bottom, a smaller one
  // leaves index 0 there.
  for (int y = 0; y < std::min(height, image.height); ++y) {
    const auto row = image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width;
    std::copy(row, row + std::min(width, image.width),
              fitted.pixels.begin() + static_cast<ptrdiff_t>(y) * width);
  }
  return fitted;
}

}  // namespace

// Just the members of the current mode are filled; the others keep their defaults and must not be
// read.
DisplayState DisplayState::Of(const Machine& machine, bool cursor_lit) {
  DisplayState state;
  state.mode = machine.Mode();
  if (state.mode == kGraphicsMode) {
    state.vram = machine.Screen();
    state.dac = machine.GetDac().Table();
  } else {
    state.console = machine.Console();
  }
  state.cursor_lit = LitShown(machine, cursor_lit);
  return state;
}

bool DisplayState::Shows(const Machine& machine, bool lit) const {
  if (machine.Mode() != mode) return false;
  if (mode == kGraphicsMode) return vram == machine.Screen() && dac == machine.GetDac().Table();
  const TextConsole& now = machine.Console();
  if (cursor_lit != LitShown(machine, lit) || now.CursorVisible() != console.CursorVisible())
    return false;
  // The position matters only while the cursor can be seen, so moving a hidden one is no change.
  if (now.CursorVisible() && (now.Row() != console.Row() || now.Column() != console.Column()))
    return false;
  return SameCells(now, console);
}

IndexedImage RecordedImage(const DisplayState& state, const PsfFont* font, int width, int height) {
  if (state.mode == kGraphicsMode) {
    IndexedImage image = RenderGraphicsIndexed(state.vram, state.dac);
    // The width alone decides here: 640 asks for doubled pixels, and any other width gets the
    // screen at its own size.
    return width == 2 * kScreenWidth ? DoubledImage(image) : image;
  }
  return Fitted(RenderTextIndexed(state.console, font, state.cursor_lit, false), width, height);
}

Screenshot TakeScreenshot(const DisplayState& state, const PsfFont* font, bool nine_dot_cells) {
  if (state.mode == kGraphicsMode) return {RenderGraphicsIndexed(state.vram, state.dac), 256};
  return {RenderTextIndexed(state.console, font, state.cursor_lit, nine_dot_cells), 16};
}

}  // namespace mode13
