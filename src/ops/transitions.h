#pragma once
// The eight reveal effects that bring a new picture onto the screen piece by
// piece, with calibrated pauses between the pieces. Each copies from `source`
// to `destination` (lines through the copy pen, or single pixels) and ends
// with the destination equal to the source.
#include "editor/editor.h"

namespace mode13 {

// Waits `units` x SpeedFactor empty loop passes' worth of time; the host keeps
// the display up to date meanwhile, so every step of an effect is seen.
void Delay(Editor& editor, int units);

using RevealEffect = void (*)(Editor& editor, const Frame& source, Frame& destination);

// Lines from the centre to every border point, clockwise from the top-left.
void RevealRadarSweep(Editor& editor, const Frame& source, Frame& destination);
// Rectangular frames from the border inwards.
void RevealClosingFrames(Editor& editor, const Frame& source, Frame& destination);
// Rows every fourth down, the rows between up, then the odd rows down.
void RevealInterlacedRows(Editor& editor, const Frame& source, Frame& destination);
// Columns in four passes of halving distance, alternating direction.
void RevealInterlacedColumns(Editor& editor, const Frame& source, Frame& destination);
// 45-degree diagonals from the bottom-left corner to the top-right one.
void RevealDiagonalSweep(Editor& editor, const Frame& source, Frame& destination);
// Single pixels in the seven passes of the Adam7 interlace scheme.
void RevealInterlacedPixels(Editor& editor, const Frame& source, Frame& destination);
// Two fans turning about the bottom-left and the top-right corner.
void RevealCornerFans(Editor& editor, const Frame& source, Frame& destination);
// A line from the bottom row to the top row whose two ends advance in turns.
void RevealSwingingLine(Editor& editor, const Frame& source, Frame& destination);

// Effect n (1..8) is kRevealEffects[n - 1].
inline constexpr RevealEffect kRevealEffects[] = {
    RevealRadarSweep,    RevealClosingFrames,    RevealInterlacedRows, RevealInterlacedColumns,
    RevealDiagonalSweep, RevealInterlacedPixels, RevealCornerFans,     RevealSwingingLine,
};

// The effect number (1..8) for a draw n = 0..99; effect 1 has 13 of the 100
// draws, effect 8 has 15, the others 12 each.
int EffectForDraw(int n);
// Draws n from the editor's generator and runs that effect.
void RevealWithRandomEffect(Editor& editor, const Frame& source, Frame& destination);

}  // namespace mode13
