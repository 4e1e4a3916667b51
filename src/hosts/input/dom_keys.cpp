#include "hosts/input/dom_keys.h"

namespace mode13 {
namespace {

using key_caps::Function;
using key_caps::Keypad;
using key_caps::KeypadText;
using key_caps::Named;

struct CapEntry {
  std::string_view code;
  KeyCap cap;
};

// Keys by place. Browsers name the keypad's keys apart from the grey keys
// whatever the NumLock state, so the keypad rules apply here as in the window.
constexpr CapEntry kCaps[] = {
    {"F1", Function(1)},
    {"F2", Function(2)},
    {"F3", Function(3)},
    {"F4", Function(4)},
    {"F5", Function(5)},
    {"F6", Function(6)},
    {"F7", Function(7)},
    {"F8", Function(8)},
    {"F9", Function(9)},
    {"F10", Function(10)},
    {"F11", Function(11)},
    {"F12", Function(12)},
    {"Escape", Named("Esc")},
    {"Enter", Named("Enter")},
    {"Backspace", Named("Backspace")},
    {"Tab", Named("Tab")},
    {"ArrowUp", Named("Up")},
    {"ArrowDown", Named("Down")},
    {"ArrowLeft", Named("Left")},
    {"ArrowRight", Named("Right")},
    {"Home", Named("Home")},
    {"End", Named("End")},
    {"PageUp", Named("PgUp")},
    {"PageDown", Named("PgDn")},
    {"Insert", Named("Ins")},
    {"Delete", Named("Del")},
    {"Numpad7", Keypad(scan::kHome)},
    {"Numpad8", Keypad(scan::kUp)},
    {"Numpad9", Keypad(scan::kPgUp)},
    {"Numpad4", Keypad(scan::kLeft)},
    {"Numpad5", Keypad(scan::kKeypad5)},
    {"Numpad6", Keypad(scan::kRight)},
    {"Numpad1", Keypad(scan::kEnd)},
    {"Numpad2", Keypad(scan::kDown)},
    {"Numpad3", Keypad(scan::kPgDn)},
    {"Numpad0", Keypad(scan::kIns)},
    {"NumpadDecimal", Keypad(scan::kDel)},
    {"NumpadEnter", KeypadText(kEnter)},
    {"NumpadAdd", KeypadText('+')},
    {"NumpadSubtract", KeypadText('-')},
    {"NumpadMultiply", KeypadText('*')},
    {"NumpadDivide", KeypadText('/')},
};

// A code that is not in the table gives a cap of kind kNone, which the translation treats as a
// character key.
KeyCap CapOf(std::string_view code) {
  for (const CapEntry& entry : kCaps) {
    if (entry.code == code) return entry.cap;
  }
  return {};
}

}  // namespace

KeyPress PressFromDom(const DomKeyEvent& event) {
  KeyPress press;
  press.cap = CapOf(event.code);
  // Control codes and DEL leave the symbol 0, so they are never passed on as text.
  if (event.character >= U' ' && event.character != 0x7F) press.symbol = event.character;
  // Only "KeyA" to "KeyZ" match; "KeyC" gives 'c'. This letter lets Ctrl and Alt combinations work
  // on layouts whose characters are not Latin letters.
  if (event.code.size() == 4 && event.code.starts_with("Key") && event.code[3] >= 'A' &&
      event.code[3] <= 'Z') {
    press.physical_letter = static_cast<char>(event.code[3] - 'A' + 'a');
  }
  press.mods = event.mods;
  return press;
}

std::vector<Key> KeysFromDom(KeyStream& stream, const DomKeyEvent& event) {
  const KeyPress press = PressFromDom(event);
  std::vector<Key> keys = stream.OnPress(press);
  // A page gets the typed character with the press itself, not as a text
  // event of its own; the stream decides whether it still counts.
  if (press.symbol != 0) {
    std::string text;
    AppendUtf8(text, press.symbol);
    for (Key& key : stream.OnText(text)) keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace mode13
