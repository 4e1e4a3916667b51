#include "platform/text_console.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

// 70 + 20 passes column 80, but 20 fits a row by itself, so the second string moves down whole.
TEST(TextConsole, AStringThatFitsAnEmptyRowStartsOnANewRow) {
  TextConsole console;
  console.Write(std::string(70, 'a'));
  console.Write(std::string(20, 'b'));
  EXPECT_EQ(console.RowText(0), std::string(70, 'a'));
  EXPECT_EQ(console.RowText(1), std::string(20, 'b'));
  EXPECT_EQ(console.Row(), 1);
  EXPECT_EQ(console.Column(), 20);
}

// 100 characters fit no single row, so the string fills the 78 columns left after "xy" and carries
// 22 over.
TEST(TextConsole, ALongerStringWrapsFromTheOutputPosition) {
  TextConsole console;
  console.Write("xy");
  console.Write(std::string(100, 'c'));
  EXPECT_EQ(console.RowText(0), "xy" + std::string(78, 'c'));
  EXPECT_EQ(console.RowText(1), std::string(22, 'c'));
}

TEST(TextConsole, AFullRowThenALineBreakDoesNotLeaveAnEmptyRow) {
  TextConsole console;
  console.Write(std::string(80, 'f'));
  console.NewLine();
  console.Write("next");
  EXPECT_EQ(console.RowText(1), "next");
}

TEST(TextConsole, OutputPastTheLastRowScrollsAndClearKeepsThePosition) {
  TextConsole console;
  for (int i = 0; i < 26; ++i) {
    console.Write("line " + std::to_string(i));
    console.NewLine();
  }
  EXPECT_EQ(console.RowText(0), "line 2");
  EXPECT_EQ(console.RowText(23), "line 25");
  EXPECT_EQ(console.Row(), 24);
  console.Write("abc");
  console.Clear();
  EXPECT_EQ(console.RowText(24), "");
  EXPECT_EQ(console.Row(), 24);
  EXPECT_EQ(console.Column(), 3);
}

TEST(TextConsole, EraseBackStepsOverRowStarts) {
  TextConsole console;
  console.Write(std::string(81, 'e'));
  console.EraseBack();
  // The first erase removes the lone character on row 1; this one must cross back to column 79 of
  // row 0.
  console.EraseBack();
  EXPECT_EQ(console.RowText(0), std::string(79, 'e'));
  EXPECT_EQ(console.RowText(1), "");
}

}  // namespace
}  // namespace mode13
