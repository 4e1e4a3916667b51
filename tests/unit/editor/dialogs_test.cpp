/*
 * Runs the editor's prompts, pauses, quit question, banner and sound cues on a test rig fed by a
 * key script, then checks return values, console, transcript, clock and recorded tones. A "wait"
 * at the head of a script makes its keys arrive after the prompt has begun, which matters wherever
 * earlier keys are thrown away. Time is the host's own clock in microseconds, so a pause is
 * measured as the difference of two readings. The end of the program arrives as a thrown
 * ProgramEnd, which lets a test go on to look at the screen mode and the text left behind.
 */
#include "editor/dialogs.h"

#include <gtest/gtest.h>

#include "editor/messages.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

TEST(FileExtension, TakesTheTextAfterTheLastDotUpperCased) {
  // Only the last dot counts, even one in a directory name: "dir.v2\PIC" gives "V2\PIC", because a
  // backslash does not end the search. Blanks around the name are dropped, and a name with no dot
  // or with nothing after it gives an empty string.
  const struct {
    const char* name;
    const char* extension;
  } cases[] = {
      {"  photo.gif  ", "GIF"},   {"PIC", ""}, {"a.b.c", "C"}, {"pic.", ""},
      {"dir.v2\\PIC", "V2\\PIC"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
}

TEST(AskYesNo, DiscardsEarlierKeysAndAnswersOnlyToYNOrEsc) {
  const struct {
    const char* script;
    bool answer;
  } cases[] = {
      {"wait 5 y", true},      {"wait 5 x Y", true},     {"wait 5 n", false},
      {"wait 5 Esc y", false}, {"wait 5 F3 F6 y", true},
  };
  for (const auto& c : cases) {
    TestRig rig(c.script);
    EXPECT_EQ(AskYesNo(rig.editor()), c.answer) << c.script;
  }
  // A key typed before the question is discarded, not taken as the answer.
  TestRig rig("wait 5 n");
  // This key is in the buffer before the call, while the scripted "n" comes after it. Were the
  // buffer not emptied first, the answer would be true.
  rig.machine().PushKey(CharKey('y'));
  EXPECT_FALSE(AskYesNo(rig.editor()));
}

TEST(InputLine, EditsEchoesAndEndsOnEnter) {
  // Left erases just as Backspace does: "abc" becomes "ab", then "a", and typing "xy" gives "axy".
  // A cursor that only moved would have given "axyb".
  TestRig rig("\"abc\" Backspace Left \"xy\" Enter");
  rig.machine().SetMode(kTextMode);
  EXPECT_EQ(InputLine(rig.editor(), "Enter filename: "), "axy");
  EXPECT_EQ(rig.machine().Console().RowText(0), "Enter filename: axy");
  EXPECT_EQ(rig.machine().Console().Row(), 1);
  EXPECT_EQ(rig.machine().Console().Column(), 0);
}

TEST(InputLine, EscClearsTheLineAndTheLengthStopsAt255) {
  TestRig rig("\"junk\" Esc \"ok\" Enter");
  EXPECT_EQ(InputLine(rig.editor(), "? "), "ok");
  // 300 characters are typed and the last 45 are dropped; Enter must still end the line when it is
  // full.
  std::string long_text(300, 'q');
  TestRig rig2("\"" + long_text + "\" Enter");
  EXPECT_EQ(InputLine(rig2.editor(), "").size(), 255u);
}

TEST(WaitKeyOrTimeout, AWaitingKeyEndsThePauseAtOnceAndIsConsumed) {
  TestRig rig("x");
  const int64_t start = rig.host().Now();
  WaitKeyOrTimeout(rig.editor(), 4);
  EXPECT_LT(rig.host().Now() - start, 100000);
  EXPECT_TRUE(rig.machine().KeyBufferEmpty());
}

TEST(WaitKeyOrTimeout, EndsAfterTheTimeAndAtMidnight) {
  // The key is scripted long after the 4 seconds asked for, so here the clock ends the pause, not
  // the key.
  TestRig rig("wait 60000 x");
  const int64_t start = rig.host().Now();
  WaitKeyOrTimeout(rig.editor(), 4);
  const int64_t waited = rig.host().Now() - start;
  EXPECT_GE(waited, 4000000 - 55000);  // the clock moves in 55 ms ticks
  EXPECT_LT(waited, 4200000);

  ScriptHostOptions near_midnight;
  // The clock starts one second before midnight, so the pause runs across the day's wrap. Only an
  // upper bound is checked, which lets the pause end early at midnight but not hang.
  near_midnight.start_micros = kMicrosPerDay - 1000000;
  TestRig late("wait 60000 x", near_midnight);
  const int64_t late_start = late.host().Now();
  WaitKeyOrTimeout(late.editor(), 4);
  EXPECT_LT(late.host().Now() - late_start, 4200000);
}

TEST(QuitPrompt, DeclinedLeavesPictureColoursAndModeAsBefore) {
  TestRig rig("wait 5 n");
  Editor& editor = rig.editor();
  editor.ImageLoaded = true;
  // 13 is odd, so the pattern runs through all 256 byte values and a pixel lost or shifted by the
  // text screen shows up in the comparison.
  for (int i = 0; i < kFrameSize; ++i) editor.ScreenBuffer[i] = static_cast<uint8_t>(i * 13);
  SetDacEntry(rig.machine().GetDac(), 200, 1, 2, 3);
  const Frame before = editor.ScreenBuffer;
  const DacTable colours = rig.machine().GetDac().Table();
  QuitPrompt(editor);
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
  EXPECT_EQ(editor.ScreenBuffer, before);
  EXPECT_EQ(rig.machine().GetDac().Table(), colours);
  // Proves that the question was really put on the screen; without it the checks above would also
  // pass for a prompt that did nothing.
  EXPECT_NE(rig.machine().Transcript().find(msg::kQuitQuestion), std::string::npos);
}

TEST(QuitPrompt, WithoutAPictureEndsAtOnceWithTheBanner) {
  TestRig rig("y");
  EXPECT_THROW(QuitPrompt(rig.editor()), ProgramEnd);
  EXPECT_EQ(rig.machine().Transcript().find(msg::kQuitQuestion), std::string::npos);
  EXPECT_NE(rig.machine().Transcript().find(msg::kBannerIntro), std::string::npos);
  EXPECT_EQ(rig.machine().Mode(), kTextMode);
}

TEST(Banner, HasFourArtLinesOfTheFixedLengths) {
  TestRig rig;
  EXPECT_THROW(ShowBanner(rig.editor()), ProgramEnd);
  const std::string& text = rig.machine().Transcript();
  std::vector<size_t> lengths;
  size_t start = text.find(msg::kBannerIntro);
  ASSERT_NE(start, std::string::npos);
  // Skips the rest of the intro's line, so that the lengths start with the first line of art and
  // leave out the newlines.
  start = text.find('\n', start) + 1;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lengths.push_back(end - start);
    start = end + 1;
  }
  EXPECT_EQ(lengths, (std::vector<size_t>{22, 38, 52, 53}));
}

TEST(SoundCues, PlayTheirTonesUnlessSilenced) {
  TestRig rig;
  BeepDone(rig.editor());
  BeepError(rig.editor());
  rig.editor().SoundEnabled = false;
  BeepDone(rig.editor());
  BeepError(rig.editor());
  const auto& tones = rig.host().Tones();
  // The three tones come from the first two calls; the two made with sound disabled add nothing.
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].frequency, 1000);
  EXPECT_EQ(tones[1].frequency, 1600);
  EXPECT_DOUBLE_EQ(tones[1].ticks, 0.3);
  EXPECT_EQ(tones[2].frequency, 40);
  EXPECT_EQ(tones[2].ticks, 2);
}

}  // namespace
}  // namespace mode13
