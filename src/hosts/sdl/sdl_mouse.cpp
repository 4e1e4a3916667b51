#include "hosts/sdl/sdl_mouse.h"

#include <iterator>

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

// Far longer than the polls of a loop that watches the buttons, shorter than a
// user takes to press a key after a click that nothing took.
constexpr Uint32 kClickMemoryMs = 250;

}  // namespace

void SdlMouse::OnEvent(const SDL_Event& event, const SdlWindow& window, MouseState& mouse) {
  if (!enabled_) return;
  if (event.type == SDL_MOUSEMOTION) {
    MovePointer(mouse, DriverFromWindow(window.Placement(), event.motion.x, event.motion.y));
  } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      if (kButtons[i].sdl_button != event.button.button) continue;
      mouse.*kButtons[i].held = down;
      if (!down) continue;
      mouse.unread_presses |= kButtons[i].bit;
      press_ticks_[i] = event.button.timestamp;
    }
  }
}

void SdlMouse::ForgetStaleClicks(MouseState& mouse) const {
  const Uint32 now = SDL_GetTicks();
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    if (now - press_ticks_[i] > kClickMemoryMs) {
      mouse.unread_presses &= static_cast<uint8_t>(~kButtons[i].bit);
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
