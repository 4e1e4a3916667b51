/*
 * Checks the program's start and its key dispatch on a virtual clock and console, so the results
 * do not depend on the real machine's speed. SpeedCalibration turns clock reads into SpeedFactor
 * and looks for the sound switch in the command line. FatalErrorScreen must end the program by
 * exception, and DispatchKey is called directly, without running the main loop.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "platform/program_end.h"
#include "test_rig.h"

namespace mode13 {
namespace {

TEST(SpeedCalibration, CountsClockReadsForOneSecond) {
  ScriptHostOptions options;
  options.clock_read_micros = 10;  // 100,000 reads a virtual second
  TestRig rig("", options);
  SpeedCalibration(rig.editor(), "");
  // The clock must pass t_end = start + 1 s in 55 ms steps: 1.0 to 1.06 s of reads.
  EXPECT_GE(rig.editor().SpeedFactor, 100000 / 400);
  EXPECT_LE(rig.editor().SpeedFactor, 106000 / 400 + 1);
  EXPECT_EQ(rig.machine().Mode(), kGraphicsMode);
}

TEST(SpeedCalibration, ThePassLimitHoldsWhenTheClockPassesMidnight) {
  ScriptHostOptions options;
  options.clock_read_micros = 10;
  // Starts half a second before midnight, so the end time one second later lies beyond the clock's
  // wrap to zero and only the limit on passes ends the count. At 400 reads a unit, 2500 stands for
  // 1,000,000 passes.
  options.start_micros = kMicrosPerDay - 500000;
  TestRig rig("", options);
  SpeedCalibration(rig.editor(), "");
  EXPECT_EQ(rig.editor().SpeedFactor, 2500);
}

TEST(SpeedCalibration, SlashQAnywhereInAnyCaseSilencesTones) {
  const struct {
    const char* command_line;
    bool sound;
  } cases[] = {{"", true}, {"/Q", false}, {"x/qy", false}, {"--scale 2", true}, {"/ Q", true}};
  for (const auto& c : cases) {
    TestRig rig;
    SpeedCalibration(rig.editor(), c.command_line);
    EXPECT_EQ(rig.editor().SoundEnabled, c.sound) << c.command_line;
  }
}

TEST(FatalErrorScreen, ShowsTheNumberAndEnds) {
  TestRig rig;
  try {
    // A try block rather than EXPECT_THROW, because the exit status inside the exception is
    // checked too.
    FatalErrorScreen(rig.editor(), 57);
    FAIL() << "must not return";
  } catch (const ProgramEnd& end) {
    EXPECT_NE(end.exit_status, 0);
  }
  EXPECT_EQ(rig.machine().Console().RowText(0), "An error occurred: 57");
  EXPECT_EQ(rig.machine().Console().RowText(1), "");
  EXPECT_EQ(rig.machine().Console().RowText(2),
            "Please report this errornumber and when it occurred (!) to the author.");
  EXPECT_EQ(rig.machine().Mode(), kTextMode);
}

TEST(MainLoop, UndoSwapsTwiceAndDigitsWorkWithoutAPicture) {
  TestRig rig;
  Editor& editor = rig.editor();
  editor.UndoBuffer.fill(9);
  editor.ScreenBuffer.fill(4);
  DispatchKey(editor, "U");
  EXPECT_EQ(editor.ScreenBuffer[123], 9);
  EXPECT_EQ(editor.UndoBuffer[123], 4);
  DispatchKey(editor, "U");
  EXPECT_EQ(editor.ScreenBuffer[123], 4);
  // Bank counts colour components from 1 while the DAC table counts from 0, so component 1 of
  // entry 7 turns up as Table()[7][0].
  editor.Bank(3, 1, 7) = 33;
  DispatchKey(editor, "3");
  EXPECT_EQ(editor.CurrentPalette, 3);
  EXPECT_EQ(rig.machine().GetDac().Table()[7][0], 33);
  // Three handled keys (U, U, 3) at two tones each.
  EXPECT_EQ(rig.host().Tones().size(), 6u);  // BeepDone after each
  DispatchKey(editor, ExtendedKey(60));      // F2: ignored
  EXPECT_EQ(rig.host().Tones().size(), 6u);
}

}  // namespace
}  // namespace mode13
