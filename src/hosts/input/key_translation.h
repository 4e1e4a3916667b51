#pragma once
// From what a window or a web page reports about a key press to the BIOS key
// string, in pure functions the tests can reach without either.
//
// BIOS facts used here: Ctrl+letter gives the control code 1..26; Alt+letter
// and Alt+digit give a zero byte and a scan code; F1..F10 give 59..68 plain,
// 84..93 with Shift, 94..103 with Ctrl, 104..113 with Alt, and F11/F12 133/134,
// 135/136, 137/138, 139/140. The keypad's digit keys are cursor keys when
// NumLock and Shift agree (both off or both on) and digits otherwise; keypad 5
// as a cursor key gives 0, 76.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace mode13 {

// What is printed on a non-character key.
struct KeyCap {
  enum class Kind : uint8_t {
    kNone,      // a character key (or a key the editor never sees)
    kNamed,     // a key of kNamedKeys, by name
    kFunction,  // F1..F12
    kKeypad,    // a keypad digit or point key, by its cursor-key scan code
    kKeypadText,
  };
  Kind kind = Kind::kNone;
  std::string_view name;  // kNamed
  int number = 0;         // kFunction: 1..12
  uint8_t scan = 0;       // kKeypad
  char text = 0;          // kKeypadText: '+', '-', '*', '/' or Enter
};

// The caps of the hosts' key tables.
namespace key_caps {
constexpr KeyCap Named(std::string_view name) {
  return {KeyCap::Kind::kNamed, name};
}
constexpr KeyCap Function(int number) {
  return {KeyCap::Kind::kFunction, {}, number};
}
constexpr KeyCap Keypad(uint8_t scan) {
  return {KeyCap::Kind::kKeypad, {}, 0, scan};
}
constexpr KeyCap KeypadText(char text) {
  return {KeyCap::Kind::kKeypadText, {}, 0, 0, text};
}
}  // namespace key_caps

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // Alt proper; AltGr is not Alt
  bool numlock = false;
};

// One key press as the window reports it.
struct KeyPress {
  KeyCap cap;
  char32_t symbol = 0;       // the layout's character on a character key
  char physical_letter = 0;  // 'a'..'z' for keys in the letter positions
  KeyModifiers mods;
  bool repeat = false;  // made by the keyboard's auto-repeat while the key is held
};

struct KeyTranslation {
  std::optional<Key> key;
  // The text event of this press, if any, must not type a second key.
  bool swallow_text = false;
};

namespace key_translation_detail {

struct FunctionCodes {
  uint8_t plain, shift, ctrl, alt;
};
inline constexpr FunctionCodes kFunctionCodes[12] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};

// Scan codes of the letter keys a..z.
inline constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

constexpr char Letter(const KeyPress& press) {
  if (press.symbol >= U'a' && press.symbol <= U'z') return static_cast<char>(press.symbol);
  if (press.symbol >= U'A' && press.symbol <= U'Z') return static_cast<char>(press.symbol + 32);
  return press.physical_letter;  // layouts without Latin letters
}

inline Key FunctionKey(int number, const KeyModifiers& m) {
  const FunctionCodes& c = kFunctionCodes[number - 1];
  return ExtendedKey(m.alt ? c.alt : m.ctrl ? c.ctrl : m.shift ? c.shift : c.plain);
}

inline Key KeypadKey(uint8_t scan_code, const KeyModifiers& m) {
  if (m.numlock == m.shift) return ExtendedKey(scan_code);
  return CharKey(ShiftedKeypadDigit(scan_code));
}

// Ctrl and Alt with a character key; text typed with them is never a key.
inline KeyTranslation ModifiedCharacter(const KeyPress& press) {
  const char letter = Letter(press);
  if (press.mods.ctrl && letter) return {CharKey(static_cast<char>(letter - 'a' + 1)), true};
  if (press.mods.alt && letter) return {ExtendedKey(kLetterScan[letter - 'a']), true};
  if (press.mods.alt && press.symbol >= U'0' && press.symbol <= U'9') {
    return {ExtendedKey(static_cast<uint8_t>(120 + (press.symbol - U'1' + 10) % 10)), true};
  }
  return {std::nullopt, true};
}

}  // namespace key_translation_detail

// The key of a key press. Character keys give nothing here unless Ctrl or Alt
// is held: their characters arrive as text, typed by the keyboard layout.
inline KeyTranslation TranslateKeyPress(const KeyPress& press) {
  namespace d = key_translation_detail;
  switch (press.cap.kind) {
    case KeyCap::Kind::kNamed:
      return {KeyFromName(press.cap.name), true};
    case KeyCap::Kind::kFunction:
      return {d::FunctionKey(press.cap.number, press.mods), true};
    case KeyCap::Kind::kKeypad:
      return {d::KeypadKey(press.cap.scan, press.mods), true};
    case KeyCap::Kind::kKeypadText:
      return {CharKey(press.cap.text), true};
    case KeyCap::Kind::kNone:
      break;
  }
  if (press.symbol == 0) return {};
  // Ctrl together with Alt is how some systems report AltGr: its text counts.
  if (press.mods.ctrl == press.mods.alt) return {};
  return d::ModifiedCharacter(press);
}

// The keys typed by a piece of UTF-8 text; characters without a code page 437
// byte and malformed sequences are dropped.
inline std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  for (const char byte : TypedTextToCp437(utf8)) keys.push_back(CharKey(byte));
  return keys;
}

// Key presses and text events in the order the window reports them. A press
// that gives a key (or that the host used itself) swallows the text event the
// window sends for the same press, so no key arrives twice; the next press
// ends the swallowing, so a press without text cannot eat someone else's.
// The text that follows a press comes from auto-repeat when the press did.
class KeyStream {
 public:
  std::vector<Key> OnPress(const KeyPress& press) {
    const KeyTranslation translation = TranslateKeyPress(press);
    swallow_text_ = translation.swallow_text;
    repeating_ = repeat_text_ = press.repeat;
    if (!translation.key) return {};
    return {*translation.key};
  }
  std::vector<Key> OnText(std::string_view utf8) {
    repeating_ = repeat_text_;
    repeat_text_ = false;
    if (swallow_text_) {
      swallow_text_ = false;
      return {};
    }
    return KeysFromText(utf8);
  }
  void OnPressUsed() { swallow_text_ = true; }
  // Whether the keys of the last press, and of its text, are auto-repeats.
  bool Repeating() const { return repeating_; }

 private:
  bool swallow_text_ = false;
  bool repeating_ = false;
  bool repeat_text_ = false;  // the next text belongs to a repeated press
};

}  // namespace mode13
