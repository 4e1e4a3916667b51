/*
 * Converts text between UTF-8 and code page 437. Towards the code page, DecodeUtf8 yields one code
 * point at a time and Cp437ByteFor looks up its byte; the other way, table entries go through
 * AppendUtf8. The converters differ in how they treat a character without a byte: one fails, one
 * drops it, one hands back its input. Nothing is kept between calls.
 */
#include "platform/cp437.h"

#include <algorithm>

namespace mode13 {

std::optional<uint8_t> Cp437ByteFor(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  // The search covers just the upper half, so a table entry below 0x80 is not found by its code
  // point.
  for (int byte = 0x80; byte < 0x100; ++byte) {
    if (kCp437ToUnicode[byte] == c) return static_cast<uint8_t>(byte);
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could start only overlong forms, and leads
  // from 0xF5 on would pass 0x10FFFF. The caller must keep `at` inside the text.
  const size_t length = lead < 0x80   ? 1
                        : lead < 0xC2 ? 0
                        : lead < 0xE0 ? 2
                        : lead < 0xF0 ? 3
                        : lead < 0xF5 ? 4
                                      : 0;
  if (length == 0 || text.size() - at < length) {
    // A failure still moves on one byte, so a loop that skips bad input reaches the end.
    ++at;
    return std::nullopt;
  }
  // The mask keeps the lead's payload bits: for C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) | 0x29
  // gives 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode's end are not UTF-8.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
    ++at;
    return std::nullopt;
  }
  at += length;
  return c;
}

bool IsUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    if (!DecodeUtf8(text, at)) return false;
  }
  return true;
}

std::string Cp437TextToUtf8(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    const auto b = static_cast<uint8_t>(byte);
    AppendUtf8(out, b < 0x80 ? b : kCp437ToUnicode[b]);
  }
  return out;
}

std::string Cp437GlyphsToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Control bytes take their table entry here, where Cp437TextToUtf8 keeps them as they are; a
    // line feed stays a line break.
    const char32_t u = c == '\n' ? U'\n' : kCp437ToUnicode[static_cast<uint8_t>(c)];
    AppendUtf8(out, u == 0 ? U' ' : u);
  }
  return out;
}

std::optional<std::string> Utf8TextToCp437(std::string_view utf8) {
  std::string out;
  size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> c = DecodeUtf8(utf8, at);
    const std::optional<uint8_t> byte = c ? Cp437ByteFor(*c) : std::nullopt;
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::string HostNameToCp437(const std::string& name) {
  // One character without a byte leaves the whole name in its original bytes, never a mix of both
  // forms.
  return Utf8TextToCp437(name).value_or(name);
}

std::string TypedTextToCp437(std::string_view utf8) {
  std::string out;
  size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> c = DecodeUtf8(utf8, at);
    const std::optional<uint8_t> byte = c ? Cp437ByteFor(*c) : std::nullopt;
    // Control codes and DEL are dropped along with whatever has no byte, and the rest of the text
    // is kept.
    if (byte && *byte >= 0x20 && *byte != 0x7F) out.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::string AsciiUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return AsciiUpper(c); });
  return text;
}

}  // namespace mode13
