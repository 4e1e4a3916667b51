#include "hosts/display/window_title.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

// The title is one line of text whatever bytes a file name holds: control
// characters (C0, DEL and C1) are shown as '?', everything else as it is.
TEST(WindowTitle, NamesTheProgramAndShowsControlCharactersAsQuestionMarks) {
  const struct {
    std::string text;
    const char* title;
  } cases[] = {
      {"", "mode13"},
      {"palette 0", "mode13 \u2014 palette 0"},
      {"caf\u00e9.bmp \u2014 palette 9", "mode13 \u2014 caf\u00e9.bmp \u2014 palette 9"},
      {"two\nlines.bmp \u2014 palette 0", "mode13 \u2014 two?lines.bmp \u2014 palette 0"},
      {"\t\r\x1b[31m\x7f.gif", "mode13 \u2014 ???[31m?.gif"},
      {"next\u0085line\u009f.pcx", "mode13 \u2014 next?line?.pcx"},
      {"\u00a0\u00c2.bmp", "mode13 \u2014 \u00a0\u00c2.bmp"},  // C2 A0 and C3 82 are no controls
      {std::string("end\xc2", 4), "mode13 \u2014 end\xc2"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitle(c.text), c.title) << c.text;
}

}  // namespace
}  // namespace mode13
