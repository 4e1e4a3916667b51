/*
 * Runs the copy and paste commands from start to end, with scripted keys and mouse in place of a
 * user. Prepare sets up the picture, the undo marker and the clip state, and returns a copy of the
 * picture; afterwards the tests look at the clip, the screen, the undo image and the tones played.
 * Copy changes only the clip, while paste saves the screen as the undo image and overwrites the
 * placed rectangle. Where one script serves both commands, copy has to run first, because the keys
 * are used up in order.
 */
#include "ops/clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ops/placement_fixture.h"
#include "ops/undo.h"
#include "platform/draw.h"
#include "test_rig.h"

namespace mode13 {
namespace {

constexpr uint8_t kUndoMarker = 77;
constexpr uint8_t kOldClipColour = 99;

std::vector<double> Frequencies(TestRig& rig) {
  std::vector<double> out;
  for (const Tone& tone : rig.host().Tones()) out.push_back(tone.frequency);
  return out;
}
// Cue frequencies in playing order: two tones when a command has done its work, a single low one
// when it refuses.
const std::vector<double> kDone = {1000, 1600};
const std::vector<double> kError = {40};

// The test palette with a picture that repeats nowhere, so that an area taken
// from the wrong place never matches by chance; a marked undo image; and, when
// asked, an old 3 x 2 clip of one colour.
std::unique_ptr<Frame> Prepare(Editor& editor, bool loaded, bool old_clip) {
  ShowTestPicture(editor);
  // The unsigned products wrap in a defined way, and % 250 plus 1 gives colours 1 to 250, so
  // colour 0 never occurs unless a test draws it.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      PutPixel(x, y, 1 + static_cast<int>((x * 73856093u ^ y * 19349663u) % 250),
               editor.ScreenBuffer);
  }
  editor.ImageLoaded = loaded;
  editor.UndoBuffer.fill(kUndoMarker);
  if (old_clip) {
    editor.ClipboardBuffer.fill(kOldClipColour);
    editor.ClipboardFull = true;
    editor.ClipWidth = 3;
    editor.ClipHeight = 2;
  }
  return CopyOf(editor.ScreenBuffer);
}

bool UndoUntouched(const Editor& editor) {
  for (uint8_t value : editor.UndoBuffer) {
    if (value != kUndoMarker) return false;
  }
  return true;
}

// The packed clip holds exactly the w x h screen area at (x, y) of `picture`.
::testing::AssertionResult ClipIs(const Editor& editor, const Frame& picture, int x, int y, int w,
                                  int h) {
  // An empty or wrongly sized clip fails here, before `w` is used as the row length.
  if (!editor.ClipboardFull || editor.ClipWidth != w || editor.ClipHeight != h) {
    return ::testing::AssertionFailure() << "clip " << editor.ClipWidth << " x "
                                         << editor.ClipHeight << " full " << editor.ClipboardFull;
  }
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      // Rows follow each other without a gap at the clip's own width: with w = 221, column 3 of
      // row 2 is at 2 * 221 + 3 = 445.
      if (editor.ClipboardBuffer[row * w + column] != GetPixel(x + column, y + row, picture))
        return ::testing::AssertionFailure() << "clip pixel " << column << ", " << row;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(CopyCommand, TakesTheSelectedAreaIntoThePackedClip) {
  struct Case {
    const char* script;
    int x, y, w, h;
  };
  // Both corners are included, so 50 to 270 is 221 columns. Right moves the top left corner and
  // Shift+Up the bottom right one, which takes one column and one row off in the second script. In
  // the third the left mouse button sets the first corner and the right button the other.
  const Case cases[] = {
      {"wait 700 Enter", 50, 50, 221, 101},
      {"wait 700 Right wait 700 Shift+Up wait 700 Enter", 51, 50, 220, 100},
      {"wait 700 mouse 0 0 press left wait 100 release left wait 700 mouse 319 199 press right "
       "wait 100 release right wait 700 Enter",
       0, 0, 320, 200},
  };
  for (const Case& c : cases) {
    TestRig rig(c.script);
    Editor& editor = rig.editor();
    const auto picture = Prepare(editor, true, true);
    CopyCommand(editor);
    EXPECT_TRUE(ClipIs(editor, *picture, c.x, c.y, c.w, c.h)) << c.script;
    EXPECT_TRUE(editor.ScreenBuffer == *picture) << c.script;
    EXPECT_TRUE(UndoUntouched(editor)) << c.script;
    EXPECT_EQ(Frequencies(rig), kDone) << c.script;
  }
}

TEST(CopyCommand, RefusesWithoutAPictureAndKeepsTheOldClipWhenCancelled) {
  struct Case {
    const char* script;
    bool loaded;
  };
  const Case cases[] = {{"wait 700 Enter", false}, {"wait 700 Esc", true}};
  for (const Case& c : cases) {
    TestRig rig(c.script);
    Editor& editor = rig.editor();
    const auto picture = Prepare(editor, c.loaded, true);
    CopyCommand(editor);
    EXPECT_TRUE(editor.ClipboardFull) << c.script;
    EXPECT_EQ(editor.ClipWidth, 3) << c.script;
    EXPECT_EQ(editor.ClipHeight, 2) << c.script;
    EXPECT_EQ(editor.ClipboardBuffer[0], kOldClipColour) << c.script;
    EXPECT_TRUE(editor.ScreenBuffer == *picture) << c.script;
    EXPECT_TRUE(UndoUntouched(editor)) << c.script;
    // A cancelled copy sounds the error cue, unlike a cancelled paste, which is silent.
    EXPECT_EQ(Frequencies(rig), kError) << c.script;
  }
}

TEST(PasteCommand, BeforeAnyCopySoundsTheErrorCueAndChangesNothing) {
  TestRig rig("wait 700 Enter");
  Editor& editor = rig.editor();
  const auto picture = Prepare(editor, true, false);
  PasteCommand(editor);
  EXPECT_TRUE(editor.ScreenBuffer == *picture);
  EXPECT_TRUE(UndoUntouched(editor));
  EXPECT_EQ(Frequencies(rig), kError);
}

TEST(PasteCommand, CancelledPlacementChangesNothingAndSoundsNothing) {
  for (const char* script : {"wait 700 Esc", "wait 700 press right"}) {
    TestRig rig(script);
    Editor& editor = rig.editor();
    const auto picture = Prepare(editor, true, true);
    PasteCommand(editor);
    EXPECT_TRUE(editor.ScreenBuffer == *picture) << script;
    EXPECT_TRUE(UndoUntouched(editor)) << script;
    EXPECT_TRUE(rig.host().Tones().empty()) << script;
  }
}

TEST(PasteCommand, PutsTheClipWhereItWasPlacedWithoutTransparency) {
  // The clip is copied at (50, 50) and pasted at (2, 1): every pixel of its
  // rectangle, colour 0 included, comes from the clip.
  TestRig rig("wait 700 Enter wait 700 Right wait 700 Right wait 700 Down wait 700 Enter");
  Editor& editor = rig.editor();
  Prepare(editor, true, false);
  // Adds the colour the picture lacks, inside the area to be copied, so that a paste that skipped
  // 0 would show.
  FillRect(60, 60, 5, 5, 0, editor.ScreenBuffer);
  const auto source = CopyOf(editor.ScreenBuffer);
  CopyCommand(editor);
  PasteCommand(editor);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The clip starts at the top left and the script moves it two right and one down. Screen
      // pixel (12, 11) therefore shows source pixel (60, 60), the corner of the patch of 0.
      const bool inside = x >= 2 && x < 2 + 221 && y >= 1 && y < 1 + 101;
      const int expected =
          inside ? GetPixel(x - 2 + 50, y - 1 + 50, *source) : GetPixel(x, y, *source);
      ASSERT_EQ(GetPixel(x, y, editor.ScreenBuffer), expected) << x << ", " << y;
    }
  }
  EXPECT_TRUE(editor.UndoBuffer == *source);
  EXPECT_EQ(Frequencies(rig), (std::vector<double>{1000, 1600, 1000, 1600}));
}

TEST(PasteCommand, UndoSwapsThePasteOutAndInAgain) {
  TestRig rig("wait 700 Enter wait 700 Right wait 700 Enter");
  Editor& editor = rig.editor();
  const auto picture = Prepare(editor, true, false);
  CopyCommand(editor);
  PasteCommand(editor);
  const auto pasted = CopyOf(editor.ScreenBuffer);
  // Without a visible change the swaps below would prove nothing.
  ASSERT_FALSE(*pasted == *picture);
  UndoSwap(editor);
  EXPECT_TRUE(editor.ScreenBuffer == *picture);
  UndoSwap(editor);
  EXPECT_TRUE(editor.ScreenBuffer == *pasted);
}

TEST(PasteCommand, AWholeScreenClipCanOnlyGoToTheTopLeft) {
  TestRig rig(
      "wait 700 mouse 0 0 press left wait 100 release left wait 700 mouse 319 199 press right "
      "wait 100 release right wait 700 Enter "
      "wait 700 Right wait 700 Down wait 700 Enter");
  Editor& editor = rig.editor();
  const auto picture = Prepare(editor, true, false);
  CopyCommand(editor);
  ASSERT_TRUE(ClipIs(editor, *picture, 0, 0, 320, 200));
  // Wipes the screen so that only a full paste at (0, 0) brings the picture back. At 320 x 200 the
  // clip leaves the arrow keys no room to move it.
  editor.ScreenBuffer.fill(5);
  PasteCommand(editor);
  EXPECT_TRUE(editor.ScreenBuffer == *picture);
}

}  // namespace
}  // namespace mode13
