/*
 * Moves a blinking square with the mouse and returns the colour index beneath its centre. An outer
 * loop alternates the square between that colour and a light one, while an inner loop polls the
 * mouse until the phase's deadline, a click or a key. ScratchBuffer must already hold the clean
 * picture, since both the erasing and the colour lookup read it.
 */
#include "palette/color_grab.h"

#include <algorithm>

#include "editor/dialogs.h"
#include "palette/palette_builders.h"
#include "platform/clock_deadline.h"

namespace mode13 {
namespace {

constexpr int kCursorRadius = 3;
// Half-periods of the cursor: the picture's colour, the light colour, and the
// longer first showing after every move.
constexpr float kPictureSeconds = 0.5f;
constexpr float kLightSeconds = 0.4f;
constexpr float kMovedSeconds = 1.0f;

}  // namespace

void DrawSquareCursor(Editor& editor, int x, int y, Pen colour) {
  // Clamping keeps partial squares on screen: x = 1 fills columns 0 to 4.
  const int top = std::max(0, y - kCursorRadius);
  const int bottom = std::min(kScreenHeight - 1, y + kCursorRadius);
  const int right = std::min(kScreenWidth - 1, x + kCursorRadius);
  for (int column = std::max(0, x - kCursorRadius); column <= right; ++column) {
    DrawLine(column, top, column, bottom, colour, editor.ScreenBuffer);
  }
}

int GrabScreenColor(Editor& editor) {
  Machine& machine = editor.machine;
  const Pen restore = CopyMode(editor.ScratchBuffer);
  // Mouse columns count double, so 320 is pixel column 160.
  machine.MouseMoveTo(320, 100);
  const int light = NearestColor(editor.Bank, editor.CurrentPalette, 63, 63, 63);
  bool picture_phase = true;
  int last_x = 0, last_y = 0;
  int x = 0, y = 0;
  bool pressed = false;
  ClockDeadline half_period;
  do {
    half_period = ClockDeadline(machine.Clock(), picture_phase ? kPictureSeconds : kLightSeconds);
    // Runs at least once, so that (x, y) is the mouse's even when a key was
    // already waiting.
    do {
      x = machine.MouseX() / 2;
      y = machine.MouseY();
      if (x != last_x || y != last_y) {
        // Erased before the new square is drawn, as the two may overlap.
        DrawSquareCursor(editor, last_x, last_y, restore);
        last_x = x;
        last_y = y;
        picture_phase = true;
        half_period = ClockDeadline(machine.Clock(), kMovedSeconds);
      }
      const int shown = picture_phase ? GetPixel(x, y, editor.ScratchBuffer) : light;
      DrawSquareCursor(editor, x, y, ColourPen(shown));
      pressed = machine.LeftButton();
    } while (!machine.ClockPassed(half_period) && !pressed && !machine.KeyAvailable());
    picture_phase = !picture_phase;
  } while (!pressed && !machine.KeyAvailable());
  DrawSquareCursor(editor, x, y, restore);
  // A key left waiting would be read as the palette editor's next command.
  DiscardKeys(editor);
  return GetPixel(x, y, editor.ScratchBuffer);
}

}  // namespace mode13
