/*
 * Draws a new picture over the old one in steps made of lines or single pixels, pausing between
 * steps so that each is seen. The effects put every source pixel at its own position, so drawing a
 * pixel twice does no harm and what matters is that the whole screen gets covered. Tables drive
 * the interlaced effects, while the others work out their line ends as they go. A random draw is
 * turned into an effect number, which selects a function from the header's table.
 */
#include "ops/transitions.h"

#include "platform/draw.h"

namespace mode13 {
namespace {

constexpr int kRight = kScreenWidth - 1;
constexpr int kBottom = kScreenHeight - 1;

void CopyLine(const Frame& source, Frame& destination, int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2, CopyMode(source), destination);
}

// first, first + step, ... up to and including last.
struct Sweep {
  int first;
  int last;
  int step;
};

template <typename Visit>
void ForEachIn(const Sweep& sweep, Visit&& visit) {
  // The sign of step picks the end test, so {198, 2, -4} visits 198, 194 and so on down to 2. A
  // step of 0 could loop forever.
  for (int v = sweep.first; sweep.step > 0 ? v <= sweep.last : v >= sweep.last; v += sweep.step) {
    visit(v);
  }
}

constexpr Sweep kRowSweeps[] = {{0, 196, 4}, {198, 2, -4}, {1, 199, 2}};
// The passes visit 40 + 40 + 80 + 160 = 320 columns, each once; a wrong bound would leave stripes
// of the old picture.
constexpr Sweep kColumnSweeps[] = {{0, 312, 8}, {316, 4, -8}, {2, 318, 4}, {319, 1, -2}};

struct InterlacePass {
  int first_column;
  int first_row;
  int column_step;
  int row_step;
};
constexpr InterlacePass kAdam7[] = {
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
};

// The last draw of each effect's range, effects 1..8 in order.
constexpr int kLastDrawOfEffect[] = {12, 24, 36, 48, 60, 72, 84, 99};

}  // namespace

void Delay(Editor& editor, int units) {
  editor.machine.Delay(units, editor.SpeedFactor);
}

void RevealRadarSweep(Editor& editor, const Frame& source, Frame& destination) {
  const auto ray = [&](int x, int y) {
    CopyLine(source, destination, 160, 100, x, y);
    Delay(editor, 1);
  };
  // Each side stops one short of its far corner, which the next side draws as its first point.
  ForEachIn({0, kRight - 1, 1}, [&](int x) { ray(x, 0); });
  ForEachIn({0, kBottom - 1, 1}, [&](int y) { ray(kRight, y); });
  ForEachIn({kRight, 1, -1}, [&](int x) { ray(x, kBottom); });
  ForEachIn({kBottom, 1, -1}, [&](int y) { ray(0, y); });
}

void RevealClosingFrames(Editor& editor, const Frame& source, Frame& destination) {
  // At i = 99 the frame is rows 99 and 100; at i = 100 top and bottom have crossed, and the same
  // pixels are copied again.
  for (int i = 0; i <= 100; ++i) {
    const int left = i, top = i, right = kRight - i, bottom = kBottom - i;
    CopyLine(source, destination, left, top, right, top);
    CopyLine(source, destination, right, top, right, bottom);
    CopyLine(source, destination, right, bottom, left, bottom);
    CopyLine(source, destination, left, bottom, left, top);
    Delay(editor, 4);
  }
}

void RevealInterlacedRows(Editor& editor, const Frame& source, Frame& destination) {
  for (const Sweep& sweep : kRowSweeps) {
    ForEachIn(sweep, [&](int y) {
      CopyLine(source, destination, 0, y, kRight, y);
      Delay(editor, 3);
    });
  }
}

void RevealInterlacedColumns(Editor& editor, const Frame& source, Frame& destination) {
  for (const Sweep& sweep : kColumnSweeps) {
    ForEachIn(sweep, [&](int x) {
      CopyLine(source, destination, x, 0, x, kBottom);
      Delay(editor, 3);
    });
  }
}

void RevealDiagonalSweep(Editor& editor, const Frame& source, Frame& destination) {
  // A climbs the left column, then runs along the top row; B runs along the
  // bottom row, then climbs the right column, one step ahead of leaving it.
  int ax = 0, ay = kBottom, bx = 0, by = kBottom;
  do {
    CopyLine(source, destination, ax, ay, bx, by);
    if (ay > 0) {
      --ay;
    } else {
      ++ax;
    }
    if (bx < kRight) {
      ++bx;
    } else {
      --by;
    }
    Delay(editor, 2);
  } while (by != -1);
}

void RevealInterlacedPixels(Editor& editor, const Frame& source, Frame& destination) {
  for (const InterlacePass& pass : kAdam7) {
    for (int y = pass.first_row; y <= kBottom; y += pass.row_step) {
      for (int x = pass.first_column; x <= kRight; x += pass.column_step) {
        PutPixel(x, y, GetPixel(x, y, source), destination);
      }
    }
    // The pause follows a whole pass, not a pixel, so there are seven in all.
    Delay(editor, 28);
  }
}

void RevealCornerFans(Editor& editor, const Frame& source, Frame& destination) {
  // Both fans start on the same diagonal; the first then covers the area above it and the second
  // the area below.
  for (int x = kRight; x >= 0; --x) {
    CopyLine(source, destination, 0, kBottom, x, 0);
    CopyLine(source, destination, kRight, 0, kRight - x, kBottom);
    Delay(editor, 3);
  }
}

void RevealSwingingLine(Editor& editor, const Frame& source, Frame& destination) {
  // a: column on the bottom row, b: column on the top row. The ends take
  // turns: the top one first for 30 steps, then each for 60. A turn counts its
  // steps even when its end already stands at the right edge.
  int a = 0, b = 0, top_steps = 30, bottom_steps = 0;
  do {
    CopyLine(source, destination, a, kBottom, b, 0);
    if (top_steps != 0) {
      if (b < kRight) ++b;
      --top_steps;
      // The last top turn starts at b = 270, reaches 319 after 49 steps and spends its other 11
      // without moving.
      if (top_steps == 0 || b == kRight) bottom_steps = 60;
    } else {
      if (a < kRight) ++a;
      --bottom_steps;
      if (bottom_steps == 0 || a == kRight) top_steps = 60;
    }
    Delay(editor, 4);
  } while (a != kRight || b != kRight);
  // The loop ends as soon as both ends arrive, before that position is drawn.
  CopyLine(source, destination, kRight, kBottom, kRight, 0);
}

int EffectForDraw(int n) {
  for (int effect = 1; effect < 8; ++effect) {
    if (n <= kLastDrawOfEffect[effect - 1]) return effect;
  }
  return 8;
}

void RevealWithRandomEffect(Editor& editor, const Frame& source, Frame& destination) {
  // A fraction of 0.25 gives n = 25, which is above 24 but not above 36, so effect 3 runs.
  const int n = static_cast<int>(100 * RandomFraction(editor));
  kRevealEffects[EffectForDraw(n) - 1](editor, source, destination);
}

}  // namespace mode13
