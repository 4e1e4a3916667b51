#pragma once
// SDL keyboard events to BIOS key strings. Keys with a name come from key
// presses (by their position, whatever the layout); characters come from text
// input, so every layout types what it shows.
#include <SDL.h>

#include <vector>

#include "hosts/input/key_translation.h"

namespace mode13 {

class Machine;

// Keys go into the machine's buffer; those of the keyboard's auto-repeat only
// into an empty one.
class SdlKeyboard {
 public:
  void OnKeyDown(const SDL_KeyboardEvent& event, Machine& machine);
  void OnText(const SDL_TextInputEvent& event, Machine& machine);
  // A key press that the host used itself (Alt+Enter): its text is dropped.
  void Consumed() { stream_.OnPressUsed(); }

 private:
  void Deliver(const std::vector<Key>& keys, Machine& machine) const;

  KeyStream stream_;
};

}  // namespace mode13
