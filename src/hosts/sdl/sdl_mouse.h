#pragma once
// The mouse driver fed from SDL mouse events: the position in driver units
// through the letterbox, three buttons as levels. A click shorter than the
// program's polls is kept for its next read, for a moment only: a program
// that does not watch the mouse then must not find it long after. The
// program's own moves of the position warp the pointer, but only while the
// window has the focus.
#include <SDL.h>

#include "hosts/sdl/sdl_window.h"
#include "platform/machine.h"

namespace mode13 {

class SdlMouse {
 public:
  explicit SdlMouse(bool enabled) : enabled_(enabled) {}

  int ButtonCount() const { return enabled_ ? 3 : 0; }
  void OnEvent(const SDL_Event& event, const SdlWindow& window, MouseState& mouse);
  // Drops the clicks nobody read in time; called before each batch of events.
  void ForgetStaleClicks(MouseState& mouse) const;
  void OnProgramMove(SdlWindow& window, int x, int y) const;

 private:
  bool enabled_;
  Uint32 press_ticks_[3] = {};  // SDL's milliseconds of each button's last press
};

}  // namespace mode13
