/*
 * Builds the title in one pass over the status bytes, replacing control characters and copying
 * other UTF-8 bytes unchanged.
 */
#include "hosts/display/window_title.h"

namespace mode13 {
namespace {

constexpr std::string_view kProgram = "mode13";
constexpr std::string_view kSeparator = " \u2014 ";  // an em dash between blanks

// The C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8.
bool IsC1Control(std::string_view text, size_t at) {
  // C2 also leads printable characters such as U+00A9 (C2 A9), so the second byte decides; the
  // size test keeps a trailing C2 from reading past the end.
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

}  // namespace

std::string WindowTitle(std::string_view status_text) {
  std::string title(kProgram);
  if (status_text.empty()) return title;
  title += kSeparator;
  for (size_t i = 0; i < status_text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(status_text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      title += '?';
    } else if (IsC1Control(status_text, i)) {
      title += '?';
      // Skips the second byte, so the pair gives one '?'.
      ++i;
    } else {
      title += static_cast<char>(byte);
    }
  }
  return title;
}

}  // namespace mode13
