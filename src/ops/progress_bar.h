#pragma once
// The progress bar of the long-running operations, drawn over the picture near
// the bottom of the screen: a frame (108, 180)-(211, 186) and a bar that grows
// from column 110 over rows 182-184, up to 100 pixels wide.
#include <cstdint>

#include "editor/editor.h"

namespace mode13 {

struct ProgressBar {
  int barColour = 0;
  int lastWidth = 0;
};

// Draws the frame and the dark interior; returns the bar state to step with.
void ProgressBarBegin(Editor& editor, int& barColour);
// After each unit of work, with count already increased (1..total).
void ProgressBarStep(Editor& editor, uint16_t count, uint16_t total, int barColour, int& lastWidth);

// The two calls for the common case of one bar per operation.
inline ProgressBar StartProgress(Editor& editor) {
  ProgressBar bar;
  ProgressBarBegin(editor, bar.barColour);
  return bar;
}
inline void StepProgress(Editor& editor, ProgressBar& bar, uint16_t count, uint16_t total) {
  ProgressBarStep(editor, count, total, bar.barColour, bar.lastWidth);
}

}  // namespace mode13
