#include "hosts/sdl/sdl_mouse.h"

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
    const DriverPosition p = DriverFromWindow(window.Placement(), event.motion.x, event.motion.y);
    // Within the same pixel the driver keeps the finer position the program set.
    if (p.x / 2 != mouse.x / 2 || p.y != mouse.y) {
      mouse.x = p.x;
      mouse.y = p.y;
    }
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
