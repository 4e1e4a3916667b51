#include "hosts/sdl/sdl_mouse.h"

#include "hosts/input/pointer.h"

namespace mode13 {
namespace {

struct ButtonEntry {
  Uint8 sdl_button;
  bool MouseState::*held;
  uint8_t bit;
};

constexpr ButtonEntry kButtons[] = {
    {SDL_BUTTON_LEFT, &MouseState::left, kLeftButtonBit},
    {SDL_BUTTON_RIGHT, &MouseState::right, kRightButtonBit},
    {SDL_BUTTON_MIDDLE, &MouseState::middle, kMiddleButtonBit},
};

}  // namespace

void SdlMouse::OnEvent(const SDL_Event& event, const SdlWindow& window, MouseState& mouse) const {
  if (!enabled_) return;
  if (event.type == SDL_MOUSEMOTION) {
    MovePointer(mouse, DriverFromWindow(window.Placement(), event.motion.x, event.motion.y));
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    for (const ButtonEntry& entry : kButtons) {
      if (entry.sdl_button != event.button.button) continue;
      mouse.*entry.held = down;
      if (down) mouse.unread_presses |= entry.bit;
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
