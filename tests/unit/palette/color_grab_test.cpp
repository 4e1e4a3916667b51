#include "palette/color_grab.h"

#include <gtest/gtest.h>

#include "palette_rig.h"

namespace mode13 {
namespace {

TEST(DrawSquareCursor, FillsSevenBySevenCutAtTheEdges) {
  const struct {
    int x, y;
    int left, top, right, bottom;
  } cases[] = {
      {100, 100, 97, 97, 103, 103}, {0, 0, 0, 0, 3, 3},       {319, 199, 316, 196, 319, 199},
      {1, 198, 0, 195, 4, 199},     {318, 2, 315, 0, 319, 5},
  };
  for (const auto& c : cases) {
    PaletteRig rig;
    rig.LoadPicture();
    DrawSquareCursor(rig.editor(), c.x, c.y, ColourPen(250));
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        ASSERT_EQ(GetPixel(x, y, rig.editor().ScreenBuffer),
                  inside ? 250 : PaletteRig::PicturePixel(x, y))
            << "square at " << c.x << "," << c.y << ", pixel " << x << "," << y;
      }
    }
    // The copy pen puts the picture back from ScratchBuffer.
    rig.editor().ScratchBuffer = rig.editor().ScreenBuffer;
    for (int y = c.top; y <= c.bottom; ++y)
      for (int x = c.left; x <= c.right; ++x) rig.editor().ScratchBuffer[FrameOffset(x, y)] = 7;
    DrawSquareCursor(rig.editor(), c.x, c.y, CopyMode(rig.editor().ScratchBuffer));
    EXPECT_EQ(rig.editor().ScreenBuffer, rig.editor().ScratchBuffer);
  }
}

// The screen is black while ScratchBuffer holds the picture, so a grab that
// looked at the screen, or at its own cursor, would return 0 or the light 15.
TEST(GrabScreenColor, ReturnsTheScratchPixelUnderTheMouseNeverTheCursor) {
  const struct {
    const char* script;
    int x, y;
  } cases[] = {
      {"mouse 10 20 wait 1200 press left", 10, 20},  // the cursor is light here
      {"mouse 10 20 wait 300 press left", 10, 20},
      {"mouse 10 20 wait 300 x", 10, 20},
      {"wait 100 press left", 160, 100},
      {"mouse 5 5 wait 30 mouse 319 199 wait 700 Enter", 319, 199},
      {"mouse 0 0 wait 30 press left", 0, 0},
  };
  for (const auto& c : cases) {
    PaletteRig rig(c.script);
    rig.LoadPicture();
    rig.editor().ScratchBuffer = rig.editor().ScreenBuffer;
    ClearBuffer(rig.editor().ScreenBuffer);
    EXPECT_EQ(GrabScreenColor(rig.editor()), PaletteRig::PicturePixel(c.x, c.y)) << c.script;
    // The cursor is erased from ScratchBuffer and the key that ended the grab is gone.
    for (int y = std::max(0, c.y - 3); y <= std::min(199, c.y + 3); ++y) {
      for (int x = std::max(0, c.x - 3); x <= std::min(319, c.x + 3); ++x) {
        EXPECT_EQ(GetPixel(x, y, rig.editor().ScreenBuffer), PaletteRig::PicturePixel(x, y))
            << c.script << ", pixel " << x << "," << y;
      }
    }
    EXPECT_FALSE(rig.machine().KeyAvailable()) << c.script;
  }
}

TEST(GrabScreenColor, ErasesTheCursorWhereItWasWhenTheMouseMoves) {
  PaletteRig rig("mouse 50 60 wait 200 mouse 52 61 wait 200 mouse 200 150 wait 200 Esc");
  rig.LoadPicture();
  rig.editor().ScratchBuffer = rig.editor().ScreenBuffer;
  GrabScreenColor(rig.editor());
  const auto& shots = rig.host().at_keys;
  ASSERT_FALSE(shots.empty());
  // When Esc arrived only the square at (200, 150) differed from the picture.
  const Frame& screen = *shots.back().screen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool in_square = std::abs(x - 200) <= 3 && std::abs(y - 150) <= 3;
      const int expected =
          in_square ? PaletteRig::PicturePixel(200, 150) : PaletteRig::PicturePixel(x, y);
      ASSERT_EQ(GetPixel(x, y, screen), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(rig.editor().ScreenBuffer, rig.editor().ScratchBuffer);
}

// The cursor shows the picture's colour for 1 s after a move, then the light
// colour for 0.4 s and the picture's colour for 0.5 s in turn.
TEST(GrabScreenColor, BlinksInItsHalfPeriodsAlsoAcrossMidnight) {
  const int64_t starts[] = {10LL * 3600 * 1000000, kMicrosPerDay - 1500000};
  for (int64_t start : starts) {
    ScriptHostOptions options;
    options.start_micros = start;
    PaletteRig rig("mouse 10 20 wait 3600 press left", options);
    rig.LoadPicture();
    rig.editor().ScratchBuffer = rig.editor().ScreenBuffer;
    // A pixel of the square beside its centre: the centre's colour or the light 15.
    rig.host().watch = [](const Machine& m) {
      return static_cast<uint32_t>(GetPixel(11, 20, m.Screen()));
    };
    GrabScreenColor(rig.editor());
    const auto& seen = rig.host().watched;
    const int centre = PaletteRig::PicturePixel(10, 20);
    // seen[0] is the picture before the first poll moved the mouse there.
    ASSERT_GE(seen.size(), 8u) << start;
    EXPECT_EQ(seen[0].value, static_cast<uint32_t>(PaletteRig::PicturePixel(11, 20)));
    const double expected[] = {1.0, 0.4, 0.5, 0.4, 0.5, 0.4};
    for (size_t i = 1; i + 1 < seen.size() && i <= std::size(expected); ++i) {
      EXPECT_EQ(seen[i].value, i % 2 ? static_cast<uint32_t>(centre) : 15u) << start << ", " << i;
      const double length = static_cast<double>(seen[i + 1].micros - seen[i].micros) / 1e6;
      EXPECT_NEAR(length, expected[i - 1], 0.06) << start << ", half-period " << i;
    }
  }
}

}  // namespace
}  // namespace mode13
