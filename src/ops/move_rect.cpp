// The fixed-size rectangle of Paste, Double and Half, and the paste preview.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "editor/dialogs.h"
#include "ops/rect_outline.h"
#include "ops/rect_select.h"

namespace mode13 {
namespace {

// The arrow keys move the rectangle by one pixel while it stays on the screen.
struct ArrowStep {
  uint8_t scan;
  bool vertical;
  int step;
};
constexpr ArrowStep kArrowSteps[] = {{scan::kUp, true, -1},
                                     {scan::kDown, true, +1},
                                     {scan::kLeft, false, -1},
                                     {scan::kRight, false, +1}};

// One placement session. Run draws the outline, waits for a key, a button or a movement, applies
// it, and erases the old outline once the corner has moved or the session ends.
class Placement {
 public:
  Placement(Editor& editor, int x, int y, int w, int h, bool preview_allowed)
      : editor_(editor),
        machine_(editor.machine),
        colours_(ComputeOutlineColours(editor)),
        erase_(CopyMode(editor.ScratchBuffer)),
        x_(x),
        y_(y),
        w_(w),
        h_(h),
        preview_allowed_(preview_allowed) {}

  bool Run();
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  void FollowPointer(int sx, int sy);
  void ApplyKey(Key key, bool key_mode, int sx, int sy);
  void DrawOutline(int x, int y, Pen pen) {
    DrawRect(editor_.ScreenBuffer, x, y, x + w_ - 1, y + h_ - 1, pen);
  }
  // Pointer x counts two per pixel column, so column 100 is 200; FollowPointer halves it again.
  void PointerToCorner() { machine_.MouseMoveTo(2 * x_, y_); }

  Editor& editor_;
  Machine& machine_;
  const OutlineColours colours_;
  const Pen erase_;
  int x_, y_;
  const int w_, h_;
  const bool preview_allowed_;
  ButtonFlags buttons_;
  bool done_ = false;
  bool accepted_ = false;
};

bool Placement::Run() {
  while (!done_) {
    int colour = colours_.light;
    // The corner the outline is drawn at. FollowPointer and ApplyKey change x_ and y_ while it is
    // still on the screen, so erasing needs the old values.
    const int sx = x_;
    const int sy = y_;
    do {
      DrawOutline(sx, sy, ColourPen(colour));
      if (editor_.MousePresent) {
        FollowPointer(sx, sy);
      } else {
        BlinkCycle cycle(machine_);
        while (cycle.Running() && !machine_.KeyAvailable()) {
        }
      }
      colour = colours_.Toggled(colour);
    } while (!buttons_.Any() && x_ == sx && y_ == sy && !machine_.KeyAvailable());
    Key key = UpperKey(machine_.ReadKey());
    bool key_mode = true;
    if (buttons_.left) {
      key = CharKey(kEnter);
    } else if (buttons_.right) {
      key = CharKey(kEsc);
    } else if (buttons_.middle) {
      key = CharKey('P');
      key_mode = false;
      // A preview does not end the loop. Left set, the flag would stop FollowPointer from reading
      // the buttons again and the preview would repeat.
      buttons_.middle = false;
    }
    ApplyKey(key, key_mode, sx, sy);
    DiscardKeys(editor_);
    if (x_ != sx || y_ != sy || done_) {
      // After an arrow key the pointer has to go along, or the next poll would pull the rectangle
      // back.
      if (editor_.MousePresent) PointerToCorner();
      DrawOutline(sx, sy, erase_);
    }
  }
  return accepted_;
}

// The top-left corner sits on the pointer's pixel; the pointer is held back at
// the right and bottom edges so that the rectangle stays on the screen.
void Placement::FollowPointer(int sx, int sy) {
  BlinkCycle cycle(machine_);
  while (cycle.Running() && !buttons_.Any() && !machine_.KeyAvailable() && x_ == sx && y_ == sy) {
    x_ = machine_.MouseX() / 2;
    y_ = machine_.MouseY();
    // With w_ = 100 the last column is 220: a pointer at column 250 is put back to 220, pointer x
    // 440.
    if (x_ + w_ > kScreenWidth) {
      x_ = kScreenWidth - w_;
      PointerToCorner();
    }
    if (y_ + h_ > kScreenHeight) {
      y_ = kScreenHeight - h_;
      PointerToCorner();
    }
    buttons_ = ReadButtons(machine_);
  }
}

void Placement::ApplyKey(Key key, bool key_mode, int sx, int sy) {
  if (key == CharKey(kEnter) || key == CharKey(kEsc)) {
    done_ = true;
    accepted_ = key[0] == kEnter;
  } else if (key == CharKey('P')) {
    if (!preview_allowed_) return;
    // The outline is still at the old corner, which differs from x_ and y_ when the pointer moved
    // in the same poll that caught the button.
    DrawOutline(sx, sy, erase_);
    PreviewPaste(editor_, x_, y_, w_, h_, key_mode);
  } else {
    const auto* arrow =
        std::find_if(std::begin(kArrowSteps), std::end(kArrowSteps),
                     [&](const ArrowStep& a) { return key == ExtendedKey(a.scan); });
    if (arrow == std::end(kArrowSteps)) return;
    int& position = arrow->vertical ? y_ : x_;
    // The last position that fits: a height of 50 lets y_ go up to 150.
    const int high = arrow->vertical ? kScreenHeight - h_ : kScreenWidth - w_;
    if (arrow->step < 0 ? position > 0 : position < high) position += arrow->step;
  }
}

}  // namespace

bool MoveRectangle(Editor& editor, int& x, int& y, int w, int h, bool previewAllowed) {
  // Must precede the first outline, since erasing copies the picture back from here.
  CopyBuffer(editor.ScreenBuffer, editor.ScratchBuffer);
  // Otherwise the first poll would move the rectangle to wherever the pointer was.
  if (editor.MousePresent) editor.machine.MouseMoveTo(2 * x, y);
  Placement placement(editor, x, y, w, h, previewAllowed);
  const bool accepted = placement.Run();
  x = placement.x();
  y = placement.y();
  return accepted;
}

void PreviewPaste(Editor& editor, int x, int y, int w, int h, bool keyMode) {
  PutRect(editor.ScreenBuffer, x, y, w, h, editor.ClipboardBuffer);
  for (;;) {
    // In key mode this stays true and only a key ends the loop; otherwise the button's release or
    // a key does.
    const bool held = keyMode || editor.machine.MiddleButton();
    const Key key = editor.machine.ReadKey();
    if (!held || !key.empty()) break;
  }
  // Relies on ScratchBuffer still holding the picture that MoveRectangle copied.
  for (int row = y; row < y + h; ++row) {
    DrawLine(x, row, x + w - 1, row, CopyMode(editor.ScratchBuffer), editor.ScreenBuffer);
  }
}

}  // namespace mode13
