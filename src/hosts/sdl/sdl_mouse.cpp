/*
 * Feeds SDL mouse events into the emulated mouse and carries the program's own moves back to the
 * real pointer. Both directions convert through the window's placement at that moment, so a resize
 * needs no notice here.
 */
#include "hosts/sdl/sdl_mouse.h"

#include <iterator>

#include "hosts/input/pointer.h"

namespace mode13 {
namespace {

// SDL's button numbers in the order of MouseButtons.
constexpr Uint8 kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};

}  // namespace

void SdlMouse::OnEvent(const SDL_Event& event, const SdlWindow& window, MouseState& mouse) {
  if (!enabled_) return;
  if (event.type == SDL_MOUSEMOTION) {
    MovePointer(mouse, DriverFromWindow(window.Placement(), event.motion.x, event.motion.y));
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    for (int i = 0; i < static_cast<int>(std::size(kSdlButtons)); ++i) {
      if (kSdlButtons[i] != event.button.button) continue;
      // The event's timestamp counts the same milliseconds as SDL_GetTicks, which
      // ForgetStaleClicks passes as the present time.
      buttons_.Set(mouse, i, event.type == SDL_MOUSEBUTTONDOWN, event.button.timestamp);
    }
  }
}

void SdlMouse::ForgetStaleClicks(MouseState& mouse) const {
  buttons_.ForgetStale(mouse, SDL_GetTicks());
}

void SdlMouse::OnProgramMove(SdlWindow& window, int x, int y) const {
  if (!enabled_ || !window.HasFocus()) return;
  // Motion already queued predates the move and must not undo it.
  SDL_PumpEvents();
  // Flushing reaches only SDL's own queue, so the pump has to come first.
  SDL_FlushEvent(SDL_MOUSEMOTION);
  window.WarpPointer(WindowFromDriver(window.Placement(), x, y));
}

}  // namespace mode13
