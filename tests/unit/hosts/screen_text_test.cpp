#include "hosts/display/screen_text.h"

#include <gtest/gtest.h>

#include "hosts/script/script_host.h"

namespace mode13 {
namespace {

// The rows of the text screen as lines, code page 437 letters in UTF-8, a
// line-feed glyph kept on its row; nothing while graphics are shown.
TEST(ScreenText, IsTheTextScreenRowByRowAndNothingInGraphics) {
  ScriptHost host({});
  Machine machine(host, DosFiles("/nonexistent"));
  machine.SetMode(kTextMode);
  machine.Console().Write("Name: \x84\x94");
  machine.Console().NewLine();
  machine.Console().Write("a\nb");
  const std::string text = ScreenText(machine);
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)), "Name: \xC3\xA4\xC3\xB6\na b");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kTextRows - 1);
  machine.SetMode(kGraphicsMode);
  EXPECT_EQ(ScreenText(machine), "");
}

}  // namespace
}  // namespace mode13
