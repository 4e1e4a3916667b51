#pragma once
// BIOS key strings: empty (no key), one byte (a character or control code) or
// two bytes (a zero byte and the scan code of an extended key). The grey cursor
// keys give the same strings as the keypad keys with NumLock off.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mode13 {

using Key = std::string;

inline Key ExtendedKey(uint8_t scan_code) {
  return Key{'\0', static_cast<char>(scan_code)};
}
inline Key CharKey(char c) {
  return Key(1, c);
}

namespace scan {
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kKeypad5 = 76, kRight = 77,
                  kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kCtrlB = 2;
constexpr char kCtrlR = 18;

// Names of the non-printing keys, shared by the script language and the window
// host's key table.
struct NamedKey {
  std::string_view name;
  char code;     // one-byte key when scan is 0
  uint8_t scan;  // extended key when non-zero
};
inline constexpr NamedKey kNamedKeys[] = {
    {"F1", 0, scan::kF1},     {"F2", 0, scan::kF2},       {"F3", 0, scan::kF3},
    {"F4", 0, scan::kF4},     {"F5", 0, scan::kF5},       {"F6", 0, scan::kF6},
    {"F7", 0, scan::kF7},     {"F8", 0, scan::kF8},       {"F9", 0, scan::kF9},
    {"F10", 0, scan::kF10},   {"F11", 0, scan::kF11},     {"F12", 0, scan::kF12},
    {"Esc", kEsc, 0},         {"Enter", kEnter, 0},       {"Backspace", kBackspace, 0},
    {"Tab", kTab, 0},         {"Up", 0, scan::kUp},       {"Down", 0, scan::kDown},
    {"Left", 0, scan::kLeft}, {"Right", 0, scan::kRight}, {"Home", 0, scan::kHome},
    {"End", 0, scan::kEnd},   {"PgUp", 0, scan::kPgUp},   {"PgDn", 0, scan::kPgDn},
    {"Ins", 0, scan::kIns},   {"Del", 0, scan::kDel},     {"KP5", 0, scan::kKeypad5},
};

// Shift with a keypad arrow (NumLock off) gives the digit printed on that key.
char ShiftedKeypadDigit(uint8_t scan_code);

// The key named by `name` ("F3", "Esc", "Shift+Up", "Ctrl+B", ...), if any.
std::optional<Key> KeyFromName(std::string_view name);

// Upper-cases a one-byte letter key; other keys are returned unchanged.
Key UpperKey(const Key& key);

}  // namespace mode13
