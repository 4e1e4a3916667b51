#pragma once
// Key presses as a web page reports them (the key's place as a DOM `code`
// name, the character the layout gives it as the `key` value) to BIOS key
// strings, through the same translation as the window host's.
#include <string_view>
#include <vector>

#include "hosts/input/key_translation.h"

namespace mode13 {

struct DomKeyEvent {
  std::string_view code;   // "KeyA", "F1", "Numpad8", "ArrowUp", ...
  char32_t character = 0;  // the `key` value when it is a single character
  KeyModifiers mods;
};

// The key press of a DOM key event: its cap by place, its character and the
// letter position it sits in.
KeyPress PressFromDom(const DomKeyEvent& event);

// The keys a DOM key event types: the key of the press, or the character as
// typed text when the press gives none.
std::vector<Key> KeysFromDom(KeyStream& stream, const DomKeyEvent& event);

}  // namespace mode13
