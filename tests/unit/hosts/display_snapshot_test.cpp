#include "hosts/display/display_snapshot.h"

#include <gtest/gtest.h>

#include "test_rig.h"

namespace mode13 {
namespace {

// Each step changes the machine (or the blink phase), then looks: what
// changed, where (graphics pixels or text cells), and whether the display
// went back to what it showed before its last change.
TEST(DisplaySnapshot, TellsWhatChangedWhereAndWhatOnlyBlinks) {
  TestRig rig;
  Machine& m = rig.machine();
  DisplaySnapshot shown;
  constexpr DisplayChange kNone = DisplayChange::kNone;
  constexpr DisplayChange kCursor = DisplayChange::kCursor;
  constexpr DisplayChange kPicture = DisplayChange::kPicture;
  constexpr PixelRegion kNowhere{};
  const struct {
    const char* what;
    void (*step)(Machine&);
    bool lit;
    DisplayChange change;
    PixelRegion region;
    bool repeat;
  } steps[] = {
      {"the first look", [](Machine&) {}, true, kPicture, {0, 0, 320, 200}, false},
      {"nothing changed", [](Machine&) {}, true, kNone, kNowhere, false},
      {"a pixel",
       [](Machine& m) { m.Screen()[FrameOffset(319, 199)] = 5; },
       true,
       kPicture,
       {319, 199, 320, 200},
       false},
      {"a colour no pixel shows", [](Machine& m) { SetDacEntry(m.GetDac(), 200, 1, 2, 3); }, true,
       kNone, kNowhere, false},
      {"the pixel's colour",
       [](Machine& m) { SetDacEntry(m.GetDac(), 5, 10, 10, 10); },
       true,
       kPicture,
       {319, 199, 320, 200},
       false},
      {"the colour marked",
       [](Machine& m) { SetDacEntry(m.GetDac(), 5, 63, 63, 63); },
       true,
       kPicture,
       {319, 199, 320, 200},
       false},
      {"the colour back: a blink",
       [](Machine& m) { SetDacEntry(m.GetDac(), 5, 10, 10, 10); },
       true,
       kPicture,
       {319, 199, 320, 200},
       true},
      {"and marked again",
       [](Machine& m) { SetDacEntry(m.GetDac(), 5, 63, 63, 63); },
       true,
       kPicture,
       {319, 199, 320, 200},
       true},
      {"another pixel",
       [](Machine& m) { m.Screen()[FrameOffset(3, 0)] = 9; },
       true,
       kPicture,
       {3, 0, 4, 1},
       false},
      {"two pixels",
       [](Machine& m) { m.Screen()[FrameOffset(0, 7)] = m.Screen()[FrameOffset(9, 2)] = 1; },
       true,
       kPicture,
       {0, 2, 10, 8},
       false},
      {"no cursor in graphics mode", [](Machine&) {}, false, kNone, kNowhere, false},
      {"the mode",
       [](Machine& m) { m.SetMode(kTextMode); },
       false,
       kPicture,
       {0, 0, 80, 25},
       false},
      {"a character", [](Machine& m) { m.Print("x"); }, false, kPicture, {0, 0, 1, 1}, false},
      {"a hidden cursor does not blink", [](Machine&) {}, true, kNone, kNowhere, false},
      {"the cursor shown",
       [](Machine& m) { m.Console().SetCursorVisible(true); },
       true,
       kPicture,
       {1, 0, 2, 1},
       false},
      {"the cursor blinks off", [](Machine&) {}, false, kCursor, {1, 0, 2, 1}, false},
      {"and stays off", [](Machine&) {}, false, kNone, kNowhere, false},
      {"and on again", [](Machine&) {}, true, kCursor, {1, 0, 2, 1}, false},
      {"the cursor moves (a blank over a blank)",
       [](Machine& m) { m.Print(" "); },
       true,
       kPicture,
       {1, 0, 3, 1},
       false},
      {"the cursor hidden",
       [](Machine& m) { m.Console().SetCursorVisible(false); },
       true,
       kPicture,
       {2, 0, 3, 1},
       false},
      {"and shown again in its place",
       [](Machine& m) { m.Console().SetCursorVisible(true); },
       true,
       kPicture,
       {2, 0, 3, 1},
       true},
      {"a character and a blink at once",
       [](Machine& m) { m.Print("ab"); },
       false,
       kPicture,
       {2, 0, 5, 1},
       false},
  };
  m.SetMode(kGraphicsMode);
  for (const auto& s : steps) {
    s.step(m);
    const DisplayUpdate update = shown.Update(m, s.lit);
    EXPECT_EQ(update.change, s.change) << s.what;
    EXPECT_EQ(update.region, s.region) << s.what;
    EXPECT_EQ(update.repeat, s.repeat) << s.what;
  }
}

// The console keeps its cursor while the graphics screen is shown (a prompt
// leaves it on), but only a text screen shows it: the blink phase changing must
// not count as a change of the picture, however often the snapshot has turned
// over in text mode before.
TEST(DisplaySnapshot, TheTextCursorDoesNotBlinkOnTheGraphicsScreen) {
  TestRig rig;
  Machine& m = rig.machine();
  DisplaySnapshot shown;
  m.SetMode(kTextMode);
  m.Console().SetCursorVisible(true);
  for (const char* text : {"a", "b", "c"}) {
    m.Print(text);
    shown.Update(m, true);
  }
  m.SetMode(kGraphicsMode);
  ASSERT_TRUE(m.Console().CursorVisible());
  EXPECT_EQ(shown.Update(m, true).change, DisplayChange::kPicture);
  for (const bool lit : {false, true, false, true}) {
    const DisplayUpdate update = shown.Update(m, lit);
    EXPECT_EQ(update.change, DisplayChange::kNone) << "lit " << lit;
    EXPECT_EQ(update.region, PixelRegion{}) << "lit " << lit;
  }
  // A pixel drawn while the phase changes is that pixel alone.
  m.Screen()[FrameOffset(100, 50)] = 7;
  EXPECT_EQ(shown.Update(m, false).region, (PixelRegion{100, 50, 101, 51}));
}

TEST(DisplaySnapshot, CursorBlinksWithTheVgaPeriod) {
  // On for 8 frames at 70 Hz, off for 8.
  EXPECT_TRUE(CursorBlinkOn(0));
  EXPECT_TRUE(CursorBlinkOn(114'000));
  EXPECT_FALSE(CursorBlinkOn(115'000));
  EXPECT_FALSE(CursorBlinkOn(228'000));
  EXPECT_TRUE(CursorBlinkOn(229'000));
}

}  // namespace
}  // namespace mode13
