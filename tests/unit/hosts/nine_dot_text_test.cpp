#include <gtest/gtest.h>

#include "hosts/display/render.h"
#include "platform/cp437.h"

namespace mode13 {
namespace {

// A PSF1 font of 256 glyphs 8 x 16 in code page 437 order, with its Unicode
// table. Every glyph but the blank has only its eighth column set.
PsfFont EighthColumnFont() {
  std::vector<uint8_t> bytes = {0x36, 0x04, 0x02, 16};  // magic, mode: table, height
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int row = 0; row < 16; ++row) bytes.push_back(glyph == ' ' ? 0x00 : 0x01);
  }
  for (int glyph = 0; glyph < 256; ++glyph) {
    const char32_t code = kCp437ToUnicode[glyph];
    for (uint16_t value : {static_cast<uint16_t>(code), uint16_t{0xFFFF}}) {
      bytes.push_back(static_cast<uint8_t>(value & 0xFF));
      bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
  }
  return *PsfFont::Parse(bytes);
}

bool Lit(const RgbImage& image, int x, int y) {
  return image.rgb[(static_cast<size_t>(y) * image.width + x) * 3] != 0;
}

TEST(NineDotText, NinthColumnRepeatsOnlyForLineDrawing) {
  const PsfFont font = EighthColumnFont();
  TextConsole console;
  console.Write("A\xC4\xB3\xDF\xE0");  // a letter, two box-drawing bytes, a block, alpha
  const RgbImage image = RenderText(console, &font, false, true);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  const struct {
    int column;
    bool ninth_lit;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, false}};
  for (const auto& c : cases) {
    for (int y = 0; y < 16; ++y) {
      ASSERT_TRUE(Lit(image, c.column * 9 + 7, y)) << c.column;
      ASSERT_EQ(Lit(image, c.column * 9 + 8, y), c.ninth_lit) << c.column << " row " << y;
    }
  }
}

TEST(NineDotText, DumpsKeepEightDotCells) {
  const PsfFont font = EighthColumnFont();
  TextConsole console;
  console.Write("\xC4\xC4");
  const RgbImage image = RenderText(console, &font, false);
  ASSERT_EQ(image.width, 640);
  EXPECT_TRUE(Lit(image, 7, 0));
  EXPECT_FALSE(Lit(image, 8, 0)) << "the second cell starts with its blank first column";
  EXPECT_TRUE(Lit(image, 15, 0));
}

}  // namespace
}  // namespace mode13
