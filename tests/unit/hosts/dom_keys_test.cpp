/*
 * Feeds browser key events to KeysFromDom and PressFromDom and checks the DOS-style keys that come
 * out. An event carries the key's place, the character its layout gives and the modifiers held;
 * the result is a list that is empty when the press means nothing. A KeyStream is passed along
 * with each event, so the table gives every case a new one, while the last test sends several
 * presses through the same stream.
 */
#include "hosts/input/dom_keys.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

// Each modifier has a letter, S, C, A or N, in any order, so "CS" means Ctrl with Shift and an
// empty string means none held.
KeyModifiers Held(const std::string& held) {
  KeyModifiers m;
  m.shift = held.find('S') != std::string::npos;
  m.ctrl = held.find('C') != std::string::npos;
  m.alt = held.find('A') != std::string::npos;
  m.numlock = held.find('N') != std::string::npos;
  return m;
}

// Key events as a browser sends them: the place, the `key` character (0 for
// named values such as "ArrowUp" or "Enter") and the modifiers held.
TEST(DomKeys, EventsGiveTheKeysOfTheWindow) {
  const struct {
    const char* what;
    // Typed text follows the character, so KeyQ with 'a' types an a. A Ctrl letter can follow the
    // place instead, so KeyB with a Cyrillic character still gives Ctrl+B. With Ctrl and Alt
    // together, '@' is typed as a character.
    std::string_view code;
    char32_t character;
    const char* held;
    // Keypad keys depend on NumLock, and Shift reverses it: Numpad8 is the up arrow with NumLock
    // off and '8' with it on, and holding Shift swaps the two. Where an event has both a digit
    // place and a character, the list must still hold one key.
    std::vector<Key> keys;
  } cases[] = {
      {"a letter types itself", "KeyA", U'a', "", {CharKey('a')}},
      {"Shift types the capital", "KeyA", U'A', "S", {CharKey('A')}},
      {"a French layout's A key", "KeyQ", U'a', "", {CharKey('a')}},
      {"space", "Space", U' ', "", {CharKey(' ')}},
      {"a digit", "Digit7", U'7', "", {CharKey('7')}},
      {"a character of code page 437", "Quote", U'\u00e4', "", {CharKey('\x84')}},
      {"a character without a byte", "KeyE", U'\u20ac', "", {}},
      {"Ctrl+R", "KeyR", U'r', "C", {CharKey(kCtrlR)}},
      {"Ctrl+B with Shift", "KeyB", U'B', "CS", {CharKey(kCtrlB)}},
      {"Ctrl on a Cyrillic layout's B key", "KeyB", U'\u0438', "C", {CharKey(kCtrlB)}},
      {"Alt+X", "KeyX", U'x', "A", {ExtendedKey(45)}},
      {"AltGr reported as Ctrl+Alt types its character", "KeyQ", U'@', "CA", {CharKey('@')}},
      {"F1", "F1", 0, "", {ExtendedKey(scan::kF1)}},
      {"Shift+F3", "F3", 0, "S", {ExtendedKey(86)}},
      {"F12", "F12", 0, "", {ExtendedKey(scan::kF12)}},
      {"Esc", "Escape", 0, "", {CharKey(kEsc)}},
      {"Enter", "Enter", 0, "", {CharKey(kEnter)}},
      {"keypad Enter", "NumpadEnter", 0, "", {CharKey(kEnter)}},
      {"Backspace", "Backspace", 0, "", {CharKey(kBackspace)}},
      {"grey arrow", "ArrowLeft", 0, "", {ExtendedKey(scan::kLeft)}},
      {"grey arrow with Shift", "ArrowLeft", 0, "S", {ExtendedKey(scan::kLeft)}},
      {"Page Down", "PageDown", 0, "", {ExtendedKey(scan::kPgDn)}},
      {"Delete", "Delete", 0, "", {ExtendedKey(scan::kDel)}},
      {"keypad 8, NumLock off", "Numpad8", 0, "", {ExtendedKey(scan::kUp)}},
      {"Shift + keypad 8, NumLock off", "Numpad8", 0, "S", {CharKey('8')}},
      {"keypad 8, NumLock on: its digit once", "Numpad8", U'8', "N", {CharKey('8')}},
      {"Shift + keypad 8, NumLock on", "Numpad8", 0, "SN", {ExtendedKey(scan::kUp)}},
      {"keypad 5, NumLock off", "Numpad5", 0, "", {ExtendedKey(scan::kKeypad5)}},
      {"keypad 5, NumLock on", "Numpad5", U'5', "N", {CharKey('5')}},
      {"keypad plus once", "NumpadAdd", U'+', "", {CharKey('+')}},
      {"keypad minus", "NumpadSubtract", U'-', "N", {CharKey('-')}},
      {"a modifier alone", "ShiftLeft", 0, "S", {}},
      {"an unknown key", "LaunchMail", 0, "", {}},
  };
  for (const auto& c : cases) {
    // A new stream for every case, so that no state from one row can change the result of the
    // next.
    KeyStream stream;
    EXPECT_EQ(KeysFromDom(stream, {c.code, c.character, Held(c.held)}), c.keys) << c.what;
  }
}

TEST(DomKeys, LetterPlacesAreKnownByCode) {
  // The place gives the letter z although the layout types a Cyrillic character.
  EXPECT_EQ(PressFromDom({"KeyZ", U'\u044f', {}}).physical_letter, 'z');
  EXPECT_EQ(PressFromDom({"KeyA", U'a', {}}).physical_letter, 'a');
  // Exactly one letter must follow "Key". The bare prefix and a longer word such as "Keyboard"
  // give 0, which stands for no letter place.
  EXPECT_EQ(PressFromDom({"Key", 0, {}}).physical_letter, 0);
  EXPECT_EQ(PressFromDom({"Keyboard", 0, {}}).physical_letter, 0);
  EXPECT_EQ(PressFromDom({"Digit1", U'1', {}}).physical_letter, 0);
}

// Each press stands on its own: a swallowed character never reaches the next
// press, and a press that gave a key never lets its character through.
TEST(DomKeys, PressesInTurnNeverDoubleNorLose) {
  // Shared by all six presses on purpose. Ctrl+R gives its control key and drops the 'r', and the
  // 'e' pressed next must still come through; Numpad4 and NumpadAdd must give one key each, not
  // two. Six presses therefore yield six keys in the same order.
  KeyStream stream;
  std::vector<Key> typed;
  const DomKeyEvent events[] = {
      {"Numpad4", U'4', Held("N")}, {"KeyS", U's', {}},      {"KeyR", U'r', Held("C")},
      {"KeyE", U'e', {}},           {"NumpadAdd", U'+', {}}, {"Digit2", U'2', {}},
  };
  for (const DomKeyEvent& event : events) {
    for (const Key& key : KeysFromDom(stream, event)) typed.push_back(key);
  }
  EXPECT_EQ(typed, (std::vector<Key>{CharKey('4'), CharKey('s'), CharKey(kCtrlR), CharKey('e'),
                                     CharKey('+'), CharKey('2')}));
}

}  // namespace
}  // namespace mode13
