/*
 * The frame and dark interior are drawn once; each step then paints just the columns the bar has
 * gained.
 */
#include "ops/progress_bar.h"

#include "palette/palette_builders.h"
#include "platform/draw.h"

namespace mode13 {

void ProgressBarBegin(Editor& editor, int& barColour) {
  barColour = NearestColor(editor.Bank, editor.CurrentPalette, 63, 63, 63);
  const int dark = NearestColor(editor.Bank, editor.CurrentPalette, 0, 0, 0);
  DrawRect(editor.ScreenBuffer, 108, 180, 211, 186, ColourPen(barColour));
  FillRect(109, 181, 102, 5, dark, editor.ScreenBuffer);
}

void ProgressBarStep(Editor& editor, uint16_t count, uint16_t total, int barColour,
                     int& lastWidth) {
  // Percent in 32 bits, as 100 times count can exceed 16; total must not be 0.
  const int width = static_cast<int>((100u * static_cast<uint32_t>(count)) / total);
  if (width == lastWidth) return;
  // From 33 to 35 percent this fills columns 143 and 144.
  FillRect(110 + lastWidth, 182, width - lastWidth, 3, barColour, editor.ScreenBuffer);
  lastWidth = width;
}

}  // namespace mode13
