/*
 * Runs PaletteEditor on scripted keys and checks the colour table, the palette bank, the tones and
 * the picture afterwards. Three copies of the colours matter: the table on show, which edits
 * change at once; the working copy in kScratchPalette, from which single components are restored;
 * and the bank's current palette, which changes only when Enter leaves the editor. The blinking
 * mark is itself written to the colour table, so tests of it read the host's snapshots at key
 * presses or its watched values, not the table after the return.
 */
#include "palette/palette_editor.h"

#include <gtest/gtest.h>

#include <array>

#include "app/main_loop.h"
#include "palette/palette_builders.h"
#include "editor/palette_ports.h"
#include "palette_rig.h"

namespace mode13 {
namespace {

// Packed colours hold red, green and blue in a byte each, red highest. 0x3F is the top intensity
// of 63, and adding 0x10000 is one step of red.
constexpr uint32_t kWhite = 0x3F3F3F;

struct Rgb {
  int red, green, blue;
};

void SetEntry(PaletteRig& rig, int entry, Rgb colour) {
  SetDacEntry(rig.machine().GetDac(), entry, colour.red, colour.green, colour.blue);
}

uint32_t Shown(PaletteRig& rig, int entry) {
  return PackedColour(rig.machine().GetDac().Table(), entry);
}

TEST(PaletteEditor, OpensOnlyForAUserPaletteOverAPicture) {
  // Palettes 0 to 5 are refused even with a picture, and palette 6 is refused without one. A
  // refusal sounds the error tone and reads no key, so the script is left unfinished.
  const struct {
    int palette;
    bool loaded;
    bool opens;
  } cases[] = {
      {0, true, false}, {1, true, false},  {2, true, false}, {3, true, false}, {4, true, false},
      {5, true, false}, {6, false, false}, {6, true, true},  {7, true, true},  {9, true, true},
  };
  for (const auto& c : cases) {
    PaletteRig rig("Home Esc");
    rig.LoadPicture(c.palette);
    rig.editor().ImageLoaded = c.loaded;
    const DacTable before = rig.machine().GetDac().Table();
    const Frame picture = rig.editor().ScreenBuffer;
    PaletteEditor(rig.editor());
    const std::string where = "palette " + std::to_string(c.palette);
    EXPECT_EQ(rig.Tones(), c.opens ? "" : "40 2\n") << where;
    EXPECT_EQ(rig.host().ScriptDone(), c.opens) << where;
    // Opened, the editor took the Home key: entry 0 is one step redder.
    EXPECT_EQ(Shown(rig, 0), PackedColour(before, 0) + (c.opens ? 0x10000u : 0u)) << where;
    EXPECT_EQ(rig.editor().ScreenBuffer, picture) << where;
  }
}

TEST(PaletteEditor, IntensityKeysStepWithinTheirLimitsAndRestoreFromTheWorkingCopy) {
  // Home and End step red, Up and Down green, PgUp and PgDn blue. Left, KP5 and Right restore red,
  // green and blue singly: after "Home Home Up PgDn Left" red is back at 10 while green 21 and
  // blue 29 stay. Steps stop at 0 and 63 without wrapping.
  const struct {
    Rgb start;
    const char* keys;
    Rgb expected;
  } cases[] = {
      {{63, 63, 63}, "Home Up PgUp", {63, 63, 63}},
      {{0, 0, 0}, "End Down PgDn", {0, 0, 0}},
      {{10, 20, 30}, "Home", {11, 20, 30}},
      {{10, 20, 30}, "Up", {10, 21, 30}},
      {{10, 20, 30}, "PgUp", {10, 20, 31}},
      {{10, 20, 30}, "End", {9, 20, 30}},
      {{10, 20, 30}, "Down", {10, 19, 30}},
      {{10, 20, 30}, "PgDn", {10, 20, 29}},
      {{62, 1, 62}, "Home Home Down Down PgUp PgUp", {63, 0, 63}},
      {{10, 20, 30}, "Home Home Up PgDn Left", {10, 21, 29}},
      {{10, 20, 30}, "Up Up End KP5", {9, 20, 30}},
      {{10, 20, 30}, "PgUp Home Right", {11, 20, 30}},
  };
  for (const auto& c : cases) {
    PaletteRig rig(std::string(c.keys) + " Esc");
    rig.LoadPicture();
    // Set in the colour table alone and before the editor opens. The restore cases get these
    // values back, so the working copy is taken from the colours on show, not from the bank.
    SetEntry(rig, 0, c.start);
    PaletteEditor(rig.editor());
    EXPECT_EQ(Shown(rig, 0), PackedColour(c.expected.red, c.expected.green, c.expected.blue))
        << c.keys;
  }
}

// The display when the last key (Esc, 300 ms after the one before) arrives:
// the first half-period after a key shows the mark only when the key set the
// blink phase.
TEST(PaletteEditor, EntryKeysAtTheEndsChangeNeitherEntryNorBlinkPhase) {
  // At entry 255 the plus key has nowhere to go, and at entry 0 the minus key has not. A key that
  // does move, as from 255 to 254, starts the new entry's blink with the mark on.
  const struct {
    const char* script;
    int entry;
    bool mark_shown;
  } cases[] = {
      {"M End Enter + wait 300 Esc", 255, false},
      {"M End Enter - wait 300 Esc", 254, true},
      {"Q - wait 300 Esc", 0, false},
      {"Q + wait 300 Esc", 1, true},
  };
  for (const auto& c : cases) {
    PaletteRig rig(c.script);
    rig.LoadPicture();
    const DacTable picture_colours = rig.machine().GetDac().Table();
    PaletteEditor(rig.editor());
    // The snapshot is needed because leaving the editor puts the entry's own colour back. Checking
    // the whole table also catches a mark left behind on the previous entry.
    const DacTable& shown = rig.host().at_keys.back().dac;
    for (int entry = 0; entry < 256; ++entry) {
      const bool marked = c.mark_shown && entry == c.entry;
      EXPECT_EQ(PackedColour(shown, entry), marked ? kWhite : PackedColour(picture_colours, entry))
          << c.script << ", entry " << entry;
    }
  }
}

TEST(PaletteEditor, EntriesAboveOneHundredBlinkBlackOthersWhite) {
  // The limit applies to the sum of the components: 33 + 33 + 34 = 100 still blinks white, and 101
  // blinks black.
  const struct {
    Rgb colour;
    uint32_t mark;
  } cases[] = {
      {{33, 33, 34}, kWhite},
      {{33, 34, 34}, 0},
      {{0, 0, 0}, kWhite},
      {{63, 63, 63}, 0},
  };
  for (const auto& c : cases) {
    PaletteRig rig("wait 300 Esc");
    rig.LoadPicture();
    SetEntry(rig, 0, c.colour);
    PaletteEditor(rig.editor());
    EXPECT_EQ(PackedColour(rig.host().at_keys.back().dac, 0), c.mark)
        << c.colour.red + c.colour.green + c.colour.blue;
    EXPECT_EQ(Shown(rig, 0), PackedColour(c.colour.red, c.colour.green, c.colour.blue));
  }
}

// The times at which the watched entry changed, in seconds from its first showing.
std::vector<double> BlinkIntervals(const ProbeHost& host) {
  // Interval i is how long watched value i stayed on show, so there is one interval fewer than
  // there are values.
  std::vector<double> intervals;
  for (size_t i = 1; i < host.watched.size(); ++i) {
    intervals.push_back(static_cast<double>(host.watched[i].micros - host.watched[i - 1].micros) /
                        1e6);
  }
  return intervals;
}

TEST(PaletteEditor, BlinksInHalfSecondsAlsoAcrossMidnight) {
  // The second start lies 1.2 s before midnight, so the time of day wraps to zero in the middle of
  // the 3.2 s run.
  const int64_t starts[] = {10LL * 3600 * 1000000, kMicrosPerDay - 1200000};
  for (int64_t start : starts) {
    ScriptHostOptions options;
    options.start_micros = start;
    PaletteRig rig("wait 3200 Esc", options);
    rig.LoadPicture();
    SetEntry(rig, 0, {10, 20, 30});
    rig.host().watch = [](const Machine& m) { return PackedColour(m.GetDac().Table(), 0); };
    PaletteEditor(rig.editor());
    const std::vector<double> intervals = BlinkIntervals(rig.host());
    // The colour, then mark and colour in turn; the last change is the restore on Esc.
    ASSERT_GE(intervals.size(), 6u) << start;
    for (size_t i = 0; i < rig.host().watched.size(); ++i) {
      EXPECT_EQ(rig.host().watched[i].value, i % 2 ? kWhite : PackedColour(10, 20, 30)) << i;
    }
    // A half-period ends on the first clock tick more than 0.5 s after its start.
    for (size_t i = 1; i + 1 < intervals.size(); ++i) {
      // The first interval ends with the opening and the last is cut off by Esc, so neither is a
      // full half-period. With ticks of 55 ms a full one can last up to about 0.555 s.
      EXPECT_GT(intervals[i], 0.49) << start << ", half-period " << i;
      EXPECT_LT(intervals[i], 0.56) << start << ", half-period " << i;
    }
  }
}

TEST(PaletteEditor, ReturnStoresTheColourTableIntoTheBank) {
  PaletteRig rig("Home + Up Enter");
  rig.LoadPicture();
  CopyPalette(rig.editor().Bank, 0, 7);
  // Differs from the palette that LoadPicture selects, so the test shows that Enter stores into
  // the current palette. Palette 8 is kept to catch a write past its end.
  rig.editor().CurrentPalette = 7;
  const DacTable before = rig.machine().GetDac().Table();
  const DacTable palette8 = BankPalette(rig.editor().Bank, 8);
  PaletteEditor(rig.editor());
  DacTable expected = before;
  ++expected[0][0];
  ++expected[1][1];
  EXPECT_EQ(rig.machine().GetDac().Table(), expected);
  EXPECT_EQ(BankPalette(rig.editor().Bank, 7), expected);
  EXPECT_EQ(BankPalette(rig.editor().Bank, 8), palette8);
  EXPECT_EQ(rig.Tones(), "");
}

TEST(PaletteEditor, EscapeLeavesTheEditOnlyOnShow) {
  PaletteRig rig("Home Esc");
  rig.LoadPicture();
  const DacTable unedited = rig.machine().GetDac().Table();
  PaletteEditor(rig.editor());
  EXPECT_EQ(Shown(rig, 0), PackedColour(unedited, 0) + 0x10000u);
  EXPECT_EQ(BankPalette(rig.editor().Bank, 6), unedited);
  // Choosing palette 6 again reloads it from the bank, which drops the edit that Esc left on show.
  DispatchKey(rig.editor(), CharKey('6'));
  EXPECT_EQ(rig.machine().GetDac().Table(), unedited);
}

TEST(PaletteEditor, CopyTakesADigitAndRefusesAnythingElse) {
  const struct {
    const char* script;
    int source;  // -1: the picture's colours stay
    const char* tones;
  } cases[] = {
      {"C x Esc", -1, "40 2\n"},
      {"C Enter Esc", -1, "40 2\n"},
      {"C 5 Esc", 5, "1000 0.3\n1600 0.3\n"},
      {"c 7 Esc", 7, "1000 0.3\n1600 0.3\n"},  // never filled: the bank's start-up black
  };
  for (const auto& c : cases) {
    PaletteRig rig(c.script);
    // Worked out before the editor runs, because a successful copy replaces the colours on show.
    rig.LoadPicture();
    const DacTable expected =
        c.source < 0 ? rig.machine().GetDac().Table() : BankPalette(rig.editor().Bank, c.source);
    PaletteEditor(rig.editor());
    EXPECT_EQ(rig.machine().GetDac().Table(), expected) << c.script;
    // The copy reaches the working copy too, so a later restore key returns to the copied colours.
    EXPECT_EQ(BankPalette(rig.editor().Bank, kScratchPalette), expected) << c.script;
    EXPECT_EQ(rig.Tones(), c.tones) << c.script;
  }
}

TEST(PaletteEditor, BuilderKeysWorkOnTheColoursAsShownEditsIncluded) {
  const struct {
    const char* script;
    void (*build)(PaletteBank&, int, int);
  } cases[] = {
      {"Home B Esc", MakeBlackWhitePalette},
      {"Home i Esc", MakeInvertedPalette},
      {"Home f Esc", MakeFireyPalette},
  };
  for (const auto& c : cases) {
    PaletteRig rig(c.script);
    rig.LoadPicture();
    SetEntry(rig, 0, {40, 40, 40});
    // What the builder makes of the colours with the edit of entry 0.
    auto bank = std::make_unique<PaletteBank>();
    // Rebuilds the expected result in a separate bank, where components count from 1 and not from
    // 0 as in the colour table. Red of entry 0 is then raised from 40 to 41 for the Home key. dac
    // refers to the live table, so it has to be read before the editor runs.
    const DacTable& dac = rig.machine().GetDac().Table();
    for (int entry = 0; entry < 256; ++entry) {
      for (int component = 1; component <= 3; ++component)
        (*bank)(0, component, entry) = dac[entry][component - 1];
    }
    (*bank)(0, 1, 0) = 41;
    c.build(*bank, 0, 0);
    PaletteEditor(rig.editor());
    EXPECT_EQ(rig.machine().GetDac().Table(), BankPalette(*bank, 0)) << c.script;
    EXPECT_EQ(rig.Tones(), "1000 0.3\n1600 0.3\n") << c.script;
    EXPECT_EQ(BankPalette(rig.editor().Bank, 6), BankPalette(rig.editor().Bank, 0)) << c.script;
  }
}

TEST(PaletteEditor, GrabPicksTheEntryUnderTheMouseAndIsIgnoredWithoutOne) {
  const int grabbed = PaletteRig::PicturePixel(10, 20);
  for (bool mouse : {true, false}) {
    ScriptHostOptions options;
    options.mouse = mouse;
    PaletteRig rig("G mouse 10 20 wait 1200 press left wait 20 release left Home Esc", options);
    rig.LoadPicture();
    const DacTable before = rig.machine().GetDac().Table();
    // Home must have room for a step, or the grabbed entry would look unchanged.
    ASSERT_LT(before[grabbed][0], 63);
    const Frame picture = rig.editor().ScreenBuffer;
    PaletteEditor(rig.editor());
    DacTable expected = before;
    ++expected[mouse ? grabbed : 0][0];
    EXPECT_EQ(rig.machine().GetDac().Table(), expected) << "mouse " << mouse;
    EXPECT_EQ(rig.editor().ScreenBuffer, picture) << "mouse " << mouse;
  }
}

TEST(PaletteEditor, TheMapChoosesTheEntryAndThePictureComesBack) {
  // The map has 16 entries to a row: two Rights and a Down lead from 0 to 18, where Home raises
  // red. The second visit starts at 18 and moves Left to 17. Esc closes the map but keeps that
  // choice, so Up raises green of 17, and only the last Esc leaves the editor.
  PaletteRig rig("M Right Right Down Enter Home m Left Esc Up Esc");
  rig.LoadPicture();
  const DacTable before = rig.machine().GetDac().Table();
  const Frame picture = rig.editor().ScreenBuffer;
  PaletteEditor(rig.editor());
  DacTable expected = before;
  ++expected[18][0];
  ++expected[17][1];
  EXPECT_EQ(rig.machine().GetDac().Table(), expected);
  EXPECT_EQ(rig.editor().ScreenBuffer, picture);
}

}  // namespace
}  // namespace mode13
