#include "hosts/input/key_translation.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

KeyModifiers Mods(const std::string& held) {
  KeyModifiers m;
  m.shift = held.find('S') != std::string::npos;
  m.ctrl = held.find('C') != std::string::npos;
  m.alt = held.find('A') != std::string::npos;
  m.numlock = held.find('N') != std::string::npos;
  return m;
}

KeyPress Cap(KeyCap cap, const std::string& held = "") {
  return {cap, 0, 0, Mods(held)};
}
KeyPress Named(std::string_view name, const std::string& held = "") {
  return Cap({KeyCap::Kind::kNamed, name}, held);
}
KeyPress Function(int number, const std::string& held = "") {
  return Cap({KeyCap::Kind::kFunction, {}, number}, held);
}
KeyPress Keypad(uint8_t scan, const std::string& held = "") {
  return Cap({KeyCap::Kind::kKeypad, {}, 0, scan}, held);
}
KeyPress Character(char32_t symbol, const std::string& held = "", char physical = 0) {
  return {{}, symbol, physical, Mods(held)};
}

TEST(KeyTranslation, PressesGiveTheirBiosKeys) {
  const struct {
    const char* what;
    KeyPress press;
    Key key;
  } cases[] = {
      {"Esc", Named("Esc"), CharKey(kEsc)},
      {"Enter", Named("Enter"), CharKey(kEnter)},
      {"Backspace", Named("Backspace"), CharKey(kBackspace)},
      {"grey Up", Named("Up"), ExtendedKey(scan::kUp)},
      {"Shift + grey Up stays an arrow", Named("Up", "S"), ExtendedKey(scan::kUp)},
      {"F1", Function(1), ExtendedKey(59)},
      {"F10", Function(10), ExtendedKey(68)},
      {"F11", Function(11), ExtendedKey(133)},
      {"Shift+F6", Function(6, "S"), ExtendedKey(89)},
      {"Ctrl+F1", Function(1, "C"), ExtendedKey(94)},
      {"Alt+F4", Function(4, "A"), ExtendedKey(107)},
      {"Shift+F12", Function(12, "S"), ExtendedKey(136)},
      {"Alt+F12", Function(12, "A"), ExtendedKey(140)},
      {"keypad 8", Keypad(scan::kUp), ExtendedKey(scan::kUp)},
      {"Shift + keypad 8", Keypad(scan::kUp, "S"), CharKey('8')},
      {"Shift + keypad 2", Keypad(scan::kDown, "S"), CharKey('2')},
      {"Shift + keypad 4", Keypad(scan::kLeft, "S"), CharKey('4')},
      {"Shift + keypad 6", Keypad(scan::kRight, "S"), CharKey('6')},
      {"keypad 5", Keypad(scan::kKeypad5), ExtendedKey(76)},
      {"keypad 8, NumLock", Keypad(scan::kUp, "N"), CharKey('8')},
      {"keypad 5, NumLock", Keypad(scan::kKeypad5, "N"), CharKey('5')},
      {"Shift + keypad 8, NumLock", Keypad(scan::kUp, "SN"), ExtendedKey(scan::kUp)},
      {"keypad 7", Keypad(scan::kHome), ExtendedKey(scan::kHome)},
      {"keypad 3, NumLock", Keypad(scan::kPgDn, "N"), CharKey('3')},
      {"keypad 0", Keypad(scan::kIns), ExtendedKey(scan::kIns)},
      {"keypad point, NumLock", Keypad(scan::kDel, "N"), CharKey('.')},
      {"keypad +", Cap({KeyCap::Kind::kKeypadText, {}, 0, 0, '+'}), CharKey('+')},
      {"keypad Enter", Cap({KeyCap::Kind::kKeypadText, {}, 0, 0, kEnter}), CharKey(kEnter)},
      {"Ctrl+B", Character(U'b', "C"), CharKey(kCtrlB)},
      {"Ctrl+Shift+R", Character(U'R', "CS"), CharKey(kCtrlR)},
      {"Ctrl+A", Character(U'a', "C"), CharKey(1)},
      {"Ctrl+Z", Character(U'z', "C"), CharKey(26)},
      {"Ctrl + the B position of a Cyrillic layout", Character(U'и', "C", 'b'), CharKey(kCtrlB)},
      {"Alt+S", Character(U's', "A"), ExtendedKey(31)},
      {"Alt+Q", Character(U'q', "A"), ExtendedKey(16)},
      {"Alt+1", Character(U'1', "A"), ExtendedKey(120)},
      {"Alt+0", Character(U'0', "A"), ExtendedKey(129)},
  };
  for (const auto& c : cases) {
    const KeyTranslation t = TranslateKeyPress(c.press);
    EXPECT_EQ(t.key, c.key) << c.what;
    EXPECT_TRUE(t.swallow_text) << c.what;
  }
}

TEST(KeyTranslation, CharacterKeysWaitForTheirText) {
  const struct {
    const char* what;
    KeyPress press;
    bool swallow;
  } cases[] = {
      {"a", Character(U'a'), false},
      {"Shift+a", Character(U'a', "S"), false},
      {"7", Character(U'7'), false},
      {"a Cyrillic letter", Character(U'и', "", 'b'), false},
      {"AltGr reported as Ctrl+Alt", Character(U'q', "CA"), false},
      {"a modifier key alone", Character(0, "S"), false},
      {"Ctrl+7 types nothing", Character(U'7', "C"), true},
      {"Alt+- types nothing", Character(U'-', "A"), true},
  };
  for (const auto& c : cases) {
    const KeyTranslation t = TranslateKeyPress(c.press);
    EXPECT_FALSE(t.key) << c.what;
    EXPECT_EQ(t.swallow_text, c.swallow) << c.what;
  }
}

TEST(KeyTranslation, TextBecomesCodePage437Keys) {
  const struct {
    const char* text;
    std::vector<Key> keys;
  } cases[] = {
      {"aZ 7", {"a", "Z", " ", "7"}},
      {"\xC3\xA9", {CharKey('\x82')}},                           // e acute
      {"\xC3\xBC\xC3\x9F", {CharKey('\x81'), CharKey('\xE1')}},  // u umlaut, sharp s
      {"\xC2\xA0", {CharKey('\xFF')}},                           // no-break space
      {"\xE2\x82\xAC", {}},                                      // the euro sign has no byte
      {"\xC2\xA7", {}},              // the section sign's byte is a control code
      {"\xC3(", {"("}},              // a broken sequence is skipped
      {"x\xE2\x82", {"x"}},          // cut short at the end
      {"\xF0\x9F\x98\x80!", {"!"}},  // outside the plane of code page 437
      {"\xC0\xAF\xED\xA0\x80", {}},    // an overlong "/" and a surrogate are no UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(KeysFromText(c.text), c.keys) << c.text;
}

TEST(KeyStream, NoKeyArrivesTwice) {
  KeyStream stream;
  // Shift + keypad 8: the press gives "8"; the text "8" that follows is the same press.
  EXPECT_EQ(stream.OnPress(Keypad(scan::kUp, "S")), std::vector<Key>{"8"});
  EXPECT_TRUE(stream.OnText("8").empty());
  // A character key types through its text.
  EXPECT_TRUE(stream.OnPress(Character(U'a')).empty());
  EXPECT_EQ(stream.OnText("a"), std::vector<Key>{"a"});
  // A press without text (keypad 8 as an arrow) must not eat the next key's text.
  EXPECT_EQ(stream.OnPress(Keypad(scan::kUp)), std::vector<Key>{ExtendedKey(scan::kUp)});
  EXPECT_TRUE(stream.OnPress(Character(U'x')).empty());
  EXPECT_EQ(stream.OnText("x"), std::vector<Key>{"x"});
  // Text without any press (an input method) types.
  EXPECT_EQ(stream.OnText("y"), std::vector<Key>{"y"});
  // A press the host used itself types nothing.
  stream.OnPressUsed();
  EXPECT_TRUE(stream.OnText("\r").empty());
  EXPECT_EQ(stream.OnText("z"), std::vector<Key>{"z"});
}

// Keys of the keyboard's auto-repeat are marked, so that the host queues
// them only into an empty buffer: a repeated press and its text are repeats;
// a fresh press, and text that no press sent, are not.
TEST(KeyStream, RepeatsAreMarkedUpToTheNextPress) {
  KeyStream stream;
  KeyPress held = Character(U'x');
  held.repeat = true;
  const struct {
    const char* step;
    bool press;  // else the text "x"
    bool repeat;
    bool marked;
  } steps[] = {
      {"first press", true, false, false},           {"its text", false, false, false},
      {"repeated press", true, true, true},          {"its text", false, false, true},
      {"text without a press", false, false, false}, {"repeated press", true, true, true},
      {"fresh press", true, false, false},           {"its text", false, false, false},
  };
  for (const auto& s : steps) {
    if (s.press) {
      stream.OnPress(s.repeat ? held : Character(U'x'));
    } else {
      EXPECT_EQ(stream.OnText("x"), std::vector<Key>{"x"}) << s.step;
    }
    EXPECT_EQ(stream.Repeating(), s.marked) << s.step;
  }
}

}  // namespace
}  // namespace mode13
