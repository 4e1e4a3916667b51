#include "hosts/sdl/sdl_mouse.h"

#include "hosts/input/pointer.h"

namespace mode13 {
namespace {

bool* ButtonFlag(MouseState& mouse, Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return &mouse.left;
    case SDL_BUTTON_RIGHT:
      return &mouse.right;
    case SDL_BUTTON_MIDDLE:
      return &mouse.middle;
    default:
      return nullptr;
  }
}

}  // namespace

void SdlMouse::OnEvent(const SDL_Event& event, const SdlWindow& window, MouseState& mouse) const {
  if (!enabled_) return;
  if (event.type == SDL_MOUSEMOTION) {
    MovePointer(mouse, DriverFromWindow(window.Placement(), event.motion.x, event.motion.y));
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    if (bool* flag = ButtonFlag(mouse, event.button.button)) {
      *flag = event.type == SDL_MOUSEBUTTONDOWN;
    }
  }
}

void SdlMouse::OnProgramMove(SdlWindow& window, int x, int y) const {
  if (!enabled_ || !window.HasFocus()) return;
  // Motion already queued predates the move and must not undo it.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  window.WarpPointer(WindowFromDriver(window.Placement(), x, y));
}

}  // namespace mode13
