#include "hosts/display/display_snapshot.h"

#include <gtest/gtest.h>

#include "test_rig.h"

namespace mode13 {
namespace {

TEST(DisplaySnapshot, TellsPictureChangesFromTheBlinkingCursor) {
  TestRig rig;
  Machine& m = rig.machine();
  DisplaySnapshot shown;
  constexpr DisplayChange kNone = DisplayChange::kNone;
  constexpr DisplayChange kCursor = DisplayChange::kCursor;
  constexpr DisplayChange kPicture = DisplayChange::kPicture;
  // Each step changes the machine (or the blink phase), then looks.
  const struct {
    const char* what;
    void (*step)(Machine&);
    bool lit;
    DisplayChange change;
  } steps[] = {
      {"the first look", [](Machine&) {}, true, kPicture},
      {"nothing changed", [](Machine&) {}, true, kNone},
      {"a pixel", [](Machine& m) { m.Screen()[FrameOffset(319, 199)] = 5; }, true, kPicture},
      {"a colour", [](Machine& m) { SetDacEntry(m.GetDac(), 200, 1, 2, 3); }, true, kPicture},
      {"no cursor in graphics mode", [](Machine&) {}, false, kNone},
      {"the mode", [](Machine& m) { m.SetMode(kTextMode); }, false, kPicture},
      {"a character", [](Machine& m) { m.Print("x"); }, false, kPicture},
      {"a hidden cursor does not blink", [](Machine&) {}, true, kNone},
      {"the cursor shown", [](Machine& m) { m.Console().SetCursorVisible(true); }, true, kPicture},
      {"the cursor blinks off", [](Machine&) {}, false, kCursor},
      {"and stays off", [](Machine&) {}, false, kNone},
      {"and on again", [](Machine&) {}, true, kCursor},
      {"the cursor moves (a blank over a blank)", [](Machine& m) { m.Print(" "); }, true, kPicture},
      {"the cursor hidden", [](Machine& m) { m.Console().SetCursorVisible(false); }, true,
       kPicture},
  };
  m.SetMode(kGraphicsMode);
  for (const auto& s : steps) {
    s.step(m);
    EXPECT_EQ(shown.Update(m, s.lit), s.change) << s.what;
  }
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
