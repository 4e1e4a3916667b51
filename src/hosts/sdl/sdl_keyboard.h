#pragma once
// SDL keyboard events to BIOS key strings. Keys with a name come from key
// presses (by their position, whatever the layout); characters come from text
// input, so every layout types what it shows.
#include <SDL.h>

#include <vector>

#include "hosts/input/key_translation.h"

namespace mode13 {

class SdlKeyboard {
 public:
  std::vector<Key> OnKeyDown(const SDL_KeyboardEvent& event);
  std::vector<Key> OnText(const SDL_TextInputEvent& event);
  // A key press that the host used itself (Alt+Enter): its text is dropped.
  void Consumed() { stream_.OnPressUsed(); }

 private:
  KeyStream stream_;
};

}  // namespace mode13
