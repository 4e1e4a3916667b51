/*
 * Turns SDL key-down and text events into keys for the machine. A key press is first reduced to a
 * KeyPress, which holds the key's position, the character it has in the current layout, the
 * modifiers and the repeat flag; typed text is handed on as it came. Both go to the one KeyStream,
 * which decides what keys result, and Deliver then pushes those into the machine.
 */
#include "hosts/sdl/sdl_keyboard.h"

#include "platform/machine.h"

namespace mode13 {
namespace {

struct CapEntry {
  SDL_Scancode scancode;
  KeyCap cap;
};

using key_caps::Function;
using key_caps::Keypad;
using key_caps::KeypadText;
using key_caps::Named;

// Keys by position. The keypad is told apart from the grey keys here: SDL
// reports its keys by their own codes whatever the NumLock state.
constexpr CapEntry kCaps[] = {
    {SDL_SCANCODE_F1, Function(1)},
    {SDL_SCANCODE_F2, Function(2)},
    {SDL_SCANCODE_F3, Function(3)},
    {SDL_SCANCODE_F4, Function(4)},
    {SDL_SCANCODE_F5, Function(5)},
    {SDL_SCANCODE_F6, Function(6)},
    {SDL_SCANCODE_F7, Function(7)},
    {SDL_SCANCODE_F8, Function(8)},
    {SDL_SCANCODE_F9, Function(9)},
    {SDL_SCANCODE_F10, Function(10)},
    {SDL_SCANCODE_F11, Function(11)},
    {SDL_SCANCODE_F12, Function(12)},
    {SDL_SCANCODE_ESCAPE, Named("Esc")},
    {SDL_SCANCODE_RETURN, Named("Enter")},
    {SDL_SCANCODE_RETURN2, Named("Enter")},
    {SDL_SCANCODE_BACKSPACE, Named("Backspace")},
    {SDL_SCANCODE_TAB, Named("Tab")},
    {SDL_SCANCODE_UP, Named("Up")},
    {SDL_SCANCODE_DOWN, Named("Down")},
    {SDL_SCANCODE_LEFT, Named("Left")},
    {SDL_SCANCODE_RIGHT, Named("Right")},
    {SDL_SCANCODE_HOME, Named("Home")},
    {SDL_SCANCODE_END, Named("End")},
    {SDL_SCANCODE_PAGEUP, Named("PgUp")},
    {SDL_SCANCODE_PAGEDOWN, Named("PgDn")},
    {SDL_SCANCODE_INSERT, Named("Ins")},
    {SDL_SCANCODE_DELETE, Named("Del")},
    {SDL_SCANCODE_KP_7, Keypad(scan::kHome)},
    {SDL_SCANCODE_KP_8, Keypad(scan::kUp)},
    {SDL_SCANCODE_KP_9, Keypad(scan::kPgUp)},
    {SDL_SCANCODE_KP_4, Keypad(scan::kLeft)},
    {SDL_SCANCODE_KP_5, Keypad(scan::kKeypad5)},
    {SDL_SCANCODE_KP_6, Keypad(scan::kRight)},
    {SDL_SCANCODE_KP_1, Keypad(scan::kEnd)},
    {SDL_SCANCODE_KP_2, Keypad(scan::kDown)},
    {SDL_SCANCODE_KP_3, Keypad(scan::kPgDn)},
    {SDL_SCANCODE_KP_0, Keypad(scan::kIns)},
    {SDL_SCANCODE_KP_PERIOD, Keypad(scan::kDel)},
    {SDL_SCANCODE_KP_ENTER, KeypadText(kEnter)},
    {SDL_SCANCODE_KP_PLUS, KeypadText('+')},
    {SDL_SCANCODE_KP_MINUS, KeypadText('-')},
    {SDL_SCANCODE_KP_MULTIPLY, KeypadText('*')},
    {SDL_SCANCODE_KP_DIVIDE, KeypadText('/')},
};

// Searches the table from the top and returns the first match. A key that isn't listed, such as a
// letter, gets a default KeyCap.
KeyCap CapOf(SDL_Scancode scancode) {
  for (const CapEntry& entry : kCaps) {
    if (entry.scancode == scancode) return entry.cap;
  }
  return {};
}

KeyPress PressOf(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& keysym = event.keysym;
  KeyPress press;
  press.cap = CapOf(keysym.scancode);
  // Character keys have the character they type as their key code.
  if (!(keysym.sym & SDLK_SCANCODE_MASK) && keysym.sym >= ' ' && keysym.sym != SDLK_DELETE) {
    // The 'a' key arrives here as 0x61. F1 has the scancode mask bit set and Enter is 13, below
    // the space, so both leave the symbol at its default.
    press.symbol = static_cast<char32_t>(keysym.sym);
  }
  // SDL numbers the letter scancodes without gaps, by their place on a US keyboard: SDL_SCANCODE_D
  // is three past A and gives 'd'. On a French layout the key in the US Q position has the symbol
  // 'a' but the physical letter 'q'.
  if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
    press.physical_letter = static_cast<char>('a' + (keysym.scancode - SDL_SCANCODE_A));
  }
  // The shift, ctrl and alt masks each cover the left and the right key.
  press.mods.shift = keysym.mod & KMOD_SHIFT;
  press.mods.ctrl = keysym.mod & KMOD_CTRL;
  press.mods.alt = keysym.mod & KMOD_ALT;
  press.mods.numlock = keysym.mod & KMOD_NUM;
  press.repeat = event.repeat != 0;
  return press;
}

}  // namespace

void SdlKeyboard::OnKeyDown(const SDL_KeyboardEvent& event, Machine& machine) {
  Deliver(stream_.OnPress(PressOf(event)), machine);
}

void SdlKeyboard::OnText(const SDL_TextInputEvent& event, Machine& machine) {
  Deliver(stream_.OnText(event.text), machine);
}

void SdlKeyboard::Deliver(const std::vector<Key>& keys, Machine& machine) const {
  for (const Key& key : keys) {
    // A text event carries no repeat flag of its own, so the stream is asked, whichever event the
    // keys came from.
    if (stream_.Repeating()) {
      machine.PushRepeatedKey(key);
    } else {
      machine.PushKey(key);
    }
  }
}

}  // namespace mode13
