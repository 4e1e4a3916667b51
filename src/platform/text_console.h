#pragma once
// The 80 x 25 text console of mode 3: character and attribute cells, an output
// position that only output moves, scrolling at the bottom, and a cursor.
// Strings are code page 437 bytes; every byte is shown as its glyph.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mode13 {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr uint8_t kDefaultAttribute = 0x07;  // light grey on black

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = kDefaultAttribute;
};

class TextConsole {
 public:
  // Writes the bytes at the output position. A string that does not fit in the
  // rest of the row but fits in an empty one starts on a new row; a longer one
  // wraps.
  void Write(std::string_view text);
  void NewLine();
  // Steps the output position back one cell and blanks it (line input editing).
  void EraseBack();
  // Blanks every cell; the output position stays where it is.
  void Clear();

  int Row() const { return row_; }
  int Column() const { return column_; }
  bool CursorVisible() const { return cursor_visible_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  const TextCell& Cell(int row, int column) const { return cells_[row][column]; }

  // The text of one row as code page 437 bytes, trailing blanks cut.
  std::string RowText(int row) const;

 private:
  void PutByte(uint8_t byte);
  void Scroll();

  std::array<std::array<TextCell, kTextColumns>, kTextRows> cells_{};
  int row_ = 0;
  int column_ = 0;  // may be kTextColumns: the row is full and the next byte wraps
  bool cursor_visible_ = true;
};

}  // namespace mode13
