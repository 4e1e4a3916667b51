/*
 * Keeps an output position over a grid of cells: Write passes bytes to PutByte, which wraps
 * through NewLine, and that scrolls once the bottom row is reached. Wrapping waits for the next
 * byte, so text that exactly fills the bottom row does not scroll it.
 */
#include "platform/text_console.h"

#include "platform/cp437.h"

namespace mode13 {

void TextConsole::Write(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // At column 75, 10 bytes move to a new row, while 85 bytes start here and wrap.
  if (column_ > 0 && column_ + length > kTextColumns && length <= kTextColumns) NewLine();
  for (char c : text) PutByte(static_cast<uint8_t>(c));
}

void TextConsole::PutByte(uint8_t byte) {
  if (column_ >= kTextColumns) NewLine();
  cells_[row_][column_] = TextCell{byte, kDefaultAttribute};
  ++column_;
}

void TextConsole::NewLine() {
  column_ = 0;
  if (row_ == kTextRows - 1) {
    Scroll();
  } else {
    ++row_;
  }
}

void TextConsole::Scroll() {
  // Runs downwards so that each row is copied before it is overwritten.
  for (int r = 1; r < kTextRows; ++r) cells_[r - 1] = cells_[r];
  cells_[kTextRows - 1].fill(TextCell{});
}

void TextConsole::EraseBack() {
  if (column_ == 0) {
    if (row_ == 0) return;
    --row_;
    // One past the last cell; the decrement below makes it 79.
    column_ = kTextColumns;
  }
  --column_;
  cells_[row_][column_] = TextCell{};
}

void TextConsole::Clear() {
  for (auto& row : cells_) row.fill(TextCell{});
}

std::string TextConsole::RowText(int row) const {
  std::string text;
  for (const TextCell& cell : cells_[row]) text.push_back(static_cast<char>(cell.character));
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace mode13
