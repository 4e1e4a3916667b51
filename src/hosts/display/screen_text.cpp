#include "hosts/display/screen_text.h"

#include "platform/cp437.h"
#include "platform/text_console.h"

namespace mode13 {

std::string ScreenText(Machine& machine) {
  if (machine.Mode() != kTextMode) return {};
  // Row by row: a cell may hold the glyph of the line-feed byte.
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    if (row > 0) text += '\n';
    std::string bytes = machine.Console().RowText(row);
    for (char& c : bytes) {
      if (c == '\n') c = ' ';
    }
    text += Cp437GlyphsToUtf8(bytes);
  }
  return text;
}

}  // namespace mode13
