/*
 * Shows the whole colour table and lets the keys move a choice through it. The cells and the strip
 * are drawn once; after that only the outline and the marker change, drawn before each wait for a
 * key and wiped after it. The caller's entry is updated with each move, so it is already right
 * when the loop ends.
 */
#include "palette/palette_map.h"

#include "editor/dialogs.h"
#include "palette/palette_builders.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

// Geometry of the map: cells of 13 x 9 pixels on a pitch of 15 x 11 from
// (40, 20); the strip spans rows 2..15 from column 33, its marker row is 17.
constexpr int kCellLeft = 40, kCellTop = 20, kCellWidth = 13, kCellHeight = 9;
// The pitch leaves gaps of two pixels between cells, so the outlines of neighbours never share a
// pixel and wiping one harms no cell.
constexpr int kCellPitchX = 15, kCellPitchY = 11;
constexpr int kStripLeft = 33, kStripTop = 2, kStripBottom = 15, kMarkerRow = 17;

void DrawCells(Editor& editor) {
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      FillRect(kCellLeft + kCellPitchX * column, kCellTop + kCellPitchY * row, kCellWidth,
               kCellHeight, 16 * row + column, editor.ScreenBuffer);
    }
  }
  for (int i = 0; i < 256; ++i) {
    DrawLine(kStripLeft + i, kStripTop, kStripLeft + i, kStripBottom, ColourPen(i),
             editor.ScreenBuffer);
  }
}

// The outline one pixel around the entry's cell and the marker under the strip.
void DrawSelection(Editor& editor, int entry, int colour) {
  // Entry 37 is column 5, row 2: the outline runs from (114, 41) to (128, 51), and its marker is
  // at column 70.
  const int left = kCellLeft - 1 + kCellPitchX * (entry % 16);
  const int top = kCellTop - 1 + kCellPitchY * (entry / 16);
  DrawRect(editor.ScreenBuffer, left, top, left + kCellWidth + 1, top + kCellHeight + 1,
           ColourPen(colour));
  PutPixel(kStripLeft + entry, kMarkerRow, colour, editor.ScreenBuffer);
}

// Left and Right run on across row ends (15 to 16), while Up and Down keep the column and stop at
// the edge: 16 goes to 0, but 15 stays. The result stays within 0..255 if the entry was.
int MovedEntry(int entry, const Key& key) {
  if (key.size() != 2 || key[0] != '\0') return entry;
  switch (static_cast<uint8_t>(key[1])) {
    case scan::kLeft:
      return entry > 0 ? entry - 1 : entry;
    case scan::kRight:
      return entry < 255 ? entry + 1 : entry;
    case scan::kUp:
      return entry > 15 ? entry - 16 : entry;
    case scan::kDown:
      return entry < 240 ? entry + 16 : entry;
    case scan::kHome:
      return 0;
    case scan::kEnd:
      return 255;
    default:
      return entry;
  }
}

bool LeavesMap(const Key& key) {
  return key == CharKey(kEsc) || key == CharKey(kEnter);
}

}  // namespace

void ShowPaletteMap(Editor& editor, int& entry) {
  ClearBuffer(editor.ScreenBuffer);
  // The outline uses the entry nearest to full white, as a user palette need not have a light
  // colour at any fixed place.
  const int light = NearestColor(editor.Bank, kScratchPalette, 63, 63, 63);
  DrawCells(editor);
  for (;;) {
    DrawSelection(editor, entry, light);
    const Key key = WaitKey(editor);
    // Wiping must use the old entry, so it comes before the move; done before the exit test, it
    // also leaves the map without an outline.
    DrawSelection(editor, entry, 0);
    if (LeavesMap(key)) return;
    entry = MovedEntry(entry, key);
  }
}

}  // namespace mode13
