#pragma once
// The mouse driver fed from SDL mouse events: the position in driver units
// through the letterbox, three buttons as levels (short clicks kept for a
// moment, see MouseButtons). The program's own moves of the position warp the
// pointer, but only while the window has the focus.
#include <SDL.h>

#include "hosts/input/mouse_buttons.h"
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
  MouseButtons buttons_;  // on SDL's milliseconds
};

}  // namespace mode13
