// Console fonts from arbitrary bytes: parsing must never read past the input,
// and a font it accepts must stay within the sizes the renderer can draw and
// answer for every glyph it names without reading past its glyphs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "hosts/display/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<mode13::PsfFont> font =
      mode13::PsfFont::Parse(std::vector<uint8_t>(data, data + size));
  if (!font) return 0;
  if (font->Width() < 1 || font->Width() > 64 || font->Height() < 1 || font->Height() > 128)
    std::abort();
  // The code points of code page 437 and a few beyond, as the renderer asks.
  for (char32_t code_point : {U'\0', U'A', U'?', U'\u00E9', U'\u2588', U'\u2592', U'\uFFFD'}) {
    const int glyph = font->GlyphFor(code_point);
    for (int y = 0; y < font->Height(); ++y) {
      for (int x = 0; x < font->Width(); ++x) font->GlyphPixel(glyph, x, y);
    }
  }
  for (char32_t code_point = 0; code_point < 0x600; code_point += 7) {
    font->GlyphPixel(font->GlyphFor(code_point), font->Width() - 1, font->Height() - 1);
  }
  return 0;
}
