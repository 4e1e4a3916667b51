#include "ops/rect_select.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "editor/dialogs.h"
#include "ops/rect_outline.h"

namespace mode13 {
namespace {

// Corner coordinates in the order x1, y1, x2, y2.
using Corners = std::array<int, 4>;
constexpr int kX1 = 0, kY1 = 1, kX2 = 2, kY2 = 3;
constexpr int kRightEdge = kScreenWidth - 1;
constexpr int kBottomEdge = kScreenHeight - 1;

// A key that moves one corner coordinate by one pixel. Plain arrows move the
// top-left corner; the digits that Shift gives on the keypad arrows move the
// lower-right one.
struct CornerKey {
  uint8_t scan;  // extended key when non-zero
  char character;
  int coordinate;
  int step;
};
constexpr CornerKey kCornerKeys[] = {
    {scan::kUp, 0, kY1, -1},    {scan::kDown, 0, kY1, +1}, {scan::kLeft, 0, kX1, -1},
    {scan::kRight, 0, kX1, +1}, {0, '8', kY2, -1},         {0, '2', kY2, +1},
    {0, '4', kX2, -1},          {0, '6', kX2, +1},
};

bool Matches(const CornerKey& entry, const Key& key) {
  return key == (entry.scan != 0 ? ExtendedKey(entry.scan) : CharKey(entry.character));
}

// A top-left coordinate moves within 0 .. partner - 1, a lower-right one within
// partner + 1 .. the screen edge; a step that would leave that range is dropped.
void StepCorner(Corners& r, int coordinate, int step) {
  const int partner = r[(coordinate + 2) % 4];
  const int edge = coordinate % 2 == 0 ? kRightEdge : kBottomEdge;
  const bool top_left = coordinate < 2;
  const int low = top_left ? 0 : partner + 1;
  const int high = top_left ? partner - 1 : edge;
  if (step < 0 ? r[coordinate] > low : r[coordinate] < high) r[coordinate] += step;
}

// A click puts one corner on the pointer and pushes the other one away when
// they meet, keeping the rectangle at least 2 x 2 and on the screen.
void PlaceLow(int& low, int& high, int value, int edge) {
  low = value;
  if (low < high) return;
  high = low + 1;
  if (high > edge) {
    high = edge;
    low = edge - 1;
  }
}

void PlaceHigh(int& low, int& high, int value) {
  high = value;
  if (high > low) return;
  low = high - 1;
  if (low < 0) {
    low = 0;
    high = 1;
  }
}

// Whether erasing the cursor at (x, y) may have cut into the outline of r.
bool NearOutline(const Corners& r, int x, int y) {
  const bool near_rows =
      x > r[kX1] - 2 && x < r[kX2] + 2 && (std::abs(y - r[kY1]) < 3 || std::abs(y - r[kY2]) < 3);
  const bool near_columns =
      y > r[kY1] - 2 && y < r[kY2] + 2 && (std::abs(x - r[kX1]) < 3 || std::abs(x - r[kX2]) < 3);
  return near_rows || near_columns;
}

class Selection {
 public:
  Selection(Editor& editor, const Corners& start)
      : editor_(editor),
        machine_(editor.machine),
        colours_(ComputeOutlineColours(editor)),
        erase_(CopyMode(editor.ScratchBuffer)),
        r_(start) {}

  bool Run();
  const Corners& corners() const { return r_; }

 private:
  void DrawOutline(const Corners& r, Pen pen) {
    DrawRect(editor_.ScreenBuffer, r[kX1], r[kY1], r[kX2], r[kY2], pen);
  }
  void WaitWithMouse(int colour);
  void WaitWithoutMouse(int colour);
  Key ApplyButton(Key key);
  void ApplyKey(const Key& key);

  Editor& editor_;
  Machine& machine_;
  const OutlineColours colours_;
  const Pen erase_;
  Corners r_;
  int ox_ = 0, oy_ = 0;  // where the cursor was drawn last
  int mx_ = 0, my_ = 0;  // the pointer's pixel
  ButtonFlags buttons_;
  bool done_ = false;
  bool accepted_ = false;
};

bool Selection::Run() {
  while (!done_) {
    int colour = colours_.light;
    const Corners drawn = r_;
    DrawOutline(drawn, ColourPen(colour));
    do {
      if (editor_.MousePresent) {
        WaitWithMouse(colour);
      } else {
        WaitWithoutMouse(colour);
      }
      colour = colours_.Toggled(colour);
    } while (!buttons_.Any() && !machine_.KeyAvailable());
    ApplyKey(ApplyButton(machine_.ReadKey()));
    if (done_ || r_ != drawn) {
      DrawOutline(drawn, erase_);
      if (editor_.MousePresent) DrawCrossCursor(editor_, ox_, oy_, erase_);
    }
    DiscardKeys(editor_);
  }
  return accepted_;
}

// The outline stays light; the cursor follows the pointer and blinks.
void Selection::WaitWithMouse(int colour) {
  BlinkCycle cycle(machine_);
  while (cycle.Running() && !buttons_.Any() && !machine_.KeyAvailable()) {
    mx_ = machine_.MouseX() / 2;
    my_ = machine_.MouseY();
    if (mx_ != ox_ || my_ != oy_) {
      DrawCrossCursor(editor_, ox_, oy_, erase_);
      if (NearOutline(r_, ox_, oy_)) DrawOutline(r_, ColourPen(colours_.light));
      ox_ = mx_;
      oy_ = my_;
    }
    DrawCrossCursor(editor_, mx_, my_, ColourPen(colour));
    buttons_ = ReadButtons(machine_);
  }
}

// Without a pointer to show, the outline itself blinks.
void Selection::WaitWithoutMouse(int colour) {
  DrawOutline(r_, ColourPen(colour));
  BlinkCycle cycle(machine_);
  while (cycle.Running() && !machine_.KeyAvailable()) {
  }
}

// Only the first pressed button counts in one pass; the middle one accepts.
Key Selection::ApplyButton(Key key) {
  if (buttons_.left) {
    PlaceLow(r_[kX1], r_[kX2], mx_, kRightEdge);
    PlaceLow(r_[kY1], r_[kY2], my_, kBottomEdge);
    buttons_.left = false;
  } else if (buttons_.right) {
    PlaceHigh(r_[kX1], r_[kX2], mx_);
    PlaceHigh(r_[kY1], r_[kY2], my_);
    buttons_.right = false;
  } else if (buttons_.middle) {
    key = CharKey(kEnter);
    buttons_.middle = false;
  }
  return key;
}

void Selection::ApplyKey(const Key& key) {
  if (key == CharKey(kEnter) || key == CharKey(kEsc)) {
    done_ = true;
    accepted_ = key[0] == kEnter;
    return;
  }
  const auto* entry = std::find_if(std::begin(kCornerKeys), std::end(kCornerKeys),
                                   [&](const CornerKey& k) { return Matches(k, key); });
  if (entry != std::end(kCornerKeys)) StepCorner(r_, entry->coordinate, entry->step);
}

}  // namespace

bool SelectRectangle(Editor& editor, int& x1, int& y1, int& x2, int& y2) {
  CopyBuffer(editor.ScreenBuffer, editor.ScratchBuffer);
  if (editor.MousePresent) editor.machine.MouseMoveTo(320, 100);
  Selection selection(editor, {x1, y1, x2, y2});
  const bool accepted = selection.Run();
  const Corners& r = selection.corners();
  x1 = r[kX1];
  y1 = r[kY1];
  x2 = r[kX2];
  y2 = r[kY2];
  return accepted;
}

void DrawCrossCursor(Editor& editor, int x, int y, Pen colour) {
  DrawLine(std::max(x - 2, 0), y, std::min(x + 2, kRightEdge), y, colour, editor.ScreenBuffer);
  DrawLine(x, std::max(y - 2, 0), x, std::min(y + 2, kBottomEdge), colour, editor.ScreenBuffer);
}

}  // namespace mode13
