/*
 * Turns key names into BIOS key strings: a name is looked up whole in the shared name table, then
 * tried with a Shift+ or Ctrl+ prefix, and an unmatched name gives nullopt.
 */
#include "platform/keys.h"

#include "platform/cp437.h"

namespace mode13 {
namespace {

struct KeypadDigit {
  uint8_t scan;
  char digit;
};
constexpr KeypadDigit kKeypadDigits[] = {
    {scan::kHome, '7'},    {scan::kUp, '8'},    {scan::kPgUp, '9'}, {scan::kLeft, '4'},
    {scan::kKeypad5, '5'}, {scan::kRight, '6'}, {scan::kEnd, '1'},  {scan::kDown, '2'},
    {scan::kPgDn, '3'},    {scan::kIns, '0'},   {scan::kDel, '.'},
};

std::optional<Key> PlainNamedKey(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    // The scan code is tested first because a named extended key carries a zero code byte.
    if (k.name == name) return k.scan ? ExtendedKey(k.scan) : CharKey(k.code);
  }
  return std::nullopt;
}

}  // namespace

char ShiftedKeypadDigit(uint8_t scan_code) {
  for (const KeypadDigit& k : kKeypadDigits) {
    if (k.scan == scan_code) return k.digit;
  }
  return 0;
}

std::optional<Key> KeyFromName(std::string_view name) {
  if (auto key = PlainNamedKey(name)) return key;
  constexpr std::string_view kShift = "Shift+";
  constexpr std::string_view kCtrl = "Ctrl+";
  if (name.starts_with(kShift)) {
    auto key = PlainNamedKey(name.substr(kShift.size()));
    // Only extended keys have two bytes, the second being the scan code. Shift+Up finds scan 72
    // and gives '8'; Shift+F1 finds no digit and gives nullopt.
    if (key && key->size() == 2) {
      if (char digit = ShiftedKeypadDigit(static_cast<uint8_t>((*key)[1]))) return CharKey(digit);
    }
    return std::nullopt;
  }
  if (name.starts_with(kCtrl) && name.size() == kCtrl.size() + 1) {
    const char letter = AsciiUpper(name.back());
    // Control codes count letters from 1, so Ctrl+B or Ctrl+b gives 2, which is kCtrlB.
    if (letter >= 'A' && letter <= 'Z') return CharKey(static_cast<char>(letter - 'A' + 1));
  }
  return std::nullopt;
}

Key UpperKey(const Key& key) {
  if (key.size() != 1) return key;
  return CharKey(AsciiUpper(key[0]));
}

}  // namespace mode13
