#include "hosts/sdl/x11_title.h"

#include <gtest/gtest.h>

namespace mode13 {
namespace {

// WM_NAME holds Latin-1 text: every character beyond ASCII becomes one '?'.
TEST(X11Title, TheAsciiTitleShowsEachOtherCharacterAsOneQuestionMark) {
  const struct {
    const char* utf8;
    const char* ascii;
  } cases[] = {
      {"mode13 \u2014 palette 0", "mode13 ? palette 0"},
      {"caf\u00e9.bmp", "caf?.bmp"},
      {"\U0001F600 x", "? x"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(AsciiTitle(c.utf8), c.ascii) << c.utf8;
}

}  // namespace
}  // namespace mode13
